# Runs COMMAND (a list separated by "|") and passes only when it fails and its
# output contains the text EXPECTED.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "The page passed, but should have failed")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The page failed (status ${status}) without the expected text: ${EXPECTED}")
endif()
