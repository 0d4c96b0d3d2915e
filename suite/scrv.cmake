# SCRV: one of the suite's programs outside the receivables system.
kestovan_program(SCRV SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scrv/main.cpp LIBS kestovan_suite)
