# MENU: one of the suite's programs outside the receivables system.
kestovan_program(MENU SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/main.cpp LIBS kestovan_suite)
