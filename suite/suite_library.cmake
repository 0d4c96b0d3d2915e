# The suite's stand-in programs share one library (their main routines, the level table, the
# special accounts) so that their tests run in-process; each program folder holds only main().
kestovan_sources(suite_sources ${CMAKE_CURRENT_SOURCE_DIR})
add_library(kestovan_suite STATIC ${suite_sources})
target_link_libraries(kestovan_suite PUBLIC kestovan_lib kestovan_posting)

file(GLOB suite_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
if(suite_test_sources)
  add_executable(suite_tests ${suite_test_sources})
  target_link_libraries(suite_tests PRIVATE kestovan_suite kestovan_test_support GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(suite_tests PRIVATE SUITE_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(suite_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
