# DRIX: one of the suite's programs outside the receivables system.
kestovan_program(DRIX SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/drix/main.cpp LIBS kestovan_suite)
