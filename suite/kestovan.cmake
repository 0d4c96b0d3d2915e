# KESTOVAN: one of the suite's programs outside the receivables system.
kestovan_program(KESTOVAN SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kestovan/main.cpp LIBS kestovan_suite)
