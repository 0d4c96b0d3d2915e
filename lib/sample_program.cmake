# The frame's sample programs: SMPA and SMPB (one source, handing over to each other), SMPGO
# (starts one of them with a common block, in place of KESTOVAN) and the probes PRBA -> PRBB of
# the frame's exec test, and PRBL, the level probe of the multi-user tests.
foreach(pair "SMPA;SMPB" "SMPB;SMPA")
  list(GET pair 0 code)
  list(GET pair 1 next)
  kestovan_program(${code} ${CMAKE_CURRENT_SOURCE_DIR}/sample/sample_program.cpp)
  target_compile_definitions(${code} PRIVATE SAMPLE_CODE="${code}" SAMPLE_NEXT="${next}")
endforeach()
kestovan_program(SMPGO ${CMAKE_CURRENT_SOURCE_DIR}/sample/sample_start.cpp)
foreach(role PRBA PRBB)
  kestovan_program(${role} ${CMAKE_CURRENT_SOURCE_DIR}/sample/frame_probe.cpp)
  target_compile_definitions(${role} PRIVATE PROBE_CODE="${role}")
endforeach()
kestovan_program(PRBL ${CMAKE_CURRENT_SOURCE_DIR}/sample/level_probe.cpp)
