# TLBK: one of the suite's programs outside the receivables system.
kestovan_program(TLBK SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tlbk/main.cpp LIBS kestovan_suite)
