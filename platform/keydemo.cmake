# keydemo: draws a frame and shows each key pressed as its DOS text in hex; F10 leaves.
# Its source has a main routine of its own, so it leaves the platform library's glob.
get_target_property(keydemo_platform_sources platform SOURCES)
list(REMOVE_ITEM keydemo_platform_sources ${CMAKE_CURRENT_SOURCE_DIR}/keydemo.cpp)
set_property(TARGET platform PROPERTY SOURCES ${keydemo_platform_sources})
add_executable(keydemo ${CMAKE_CURRENT_SOURCE_DIR}/keydemo.cpp)
target_link_libraries(keydemo PRIVATE platform)
