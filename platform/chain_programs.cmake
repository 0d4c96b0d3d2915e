# Two tiny programs that hand over to each other (CHNA -> CHNB -> CHNA), for the test of the
# program start across real processes. Both are built into one directory of their own, as the
# suite's programs stand beside each other.
set(chain_dir ${CMAKE_CURRENT_BINARY_DIR}/chain)
foreach(program chain_a chain_b)
  add_executable(${program} ${CMAKE_CURRENT_SOURCE_DIR}/chain/${program}.cpp)
  target_link_libraries(${program} PRIVATE platform)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${chain_dir})
endforeach()
set_target_properties(chain_a PROPERTIES OUTPUT_NAME CHNA)
set_target_properties(chain_b PROPERTIES OUTPUT_NAME CHNB)
if(TARGET platform_tests)
  add_dependencies(platform_tests chain_a chain_b)
  target_compile_definitions(platform_tests PRIVATE KESTOVAN_CHAIN_DIR="${chain_dir}")
endif()
