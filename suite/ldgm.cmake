# LDGM: one of the suite's programs outside the receivables system.
kestovan_program(LDGM SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ldgm/main.cpp LIBS kestovan_suite)
