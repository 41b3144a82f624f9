# Fails unless the static library LIBRARY carries the fuzzer's coverage
# instrumentation: its objects must name the counters or the trace hooks.
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status
                ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not list the symbols of ${LIBRARY}")
endif()
if(NOT symbols MATCHES "__sancov_|__sanitizer_cov_")
  message(FATAL_ERROR "${LIBRARY} carries no coverage instrumentation: "
                      "the fuzzers would not see the core's branches")
endif()
