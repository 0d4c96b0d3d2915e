# TORV: one of the suite's programs outside the receivables system.
kestovan_program(TORV SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/torv/main.cpp LIBS kestovan_suite)
