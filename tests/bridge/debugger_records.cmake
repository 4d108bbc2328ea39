# Runs scenarios that log, with Wine showing the debugger channel on standard
# error, and checks that each record reached the debugger in its form.
#   cmake -DEMULATOR=<wine-run.sh> -DPROGRAM=<bridge_npwendel_test.exe> -P debugger_records.cmake
set(filter "Bridge.EveryGetCommandIsRecordedAtTheDebugLevel")
string(APPEND filter ":Bridge.GetCommandErrorEndsTheThreadButNotTheOutcome")
string(APPEND filter ":Bridge.MissingRegistryValueLeavesThePathEmptyAndLogsBothLookUps")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all,+debugstr
          ${EMULATOR} ${PROGRAM} --gtest_filter=${filter}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scenarios failed (${status}):\n${out}\n${err}")
endif()

set(ids "\\([0-9]+, [0-9]+\\): ")
set(expected
  "OutputDebugStringA \"__loginf from ${ids}CorvaneSI: got command \\[hello\\] for client 4\""
  "OutputDebugStringA \"__loginf from ${ids}CorvaneSI: got command \\[\\(null\\)\\] for client 0\""
  "OutputDebugStringA \"__logerr from ${ids}Can not query command, error 77\""
  "OutputDebugStringA \"__logerr from ${ids}CorvanePlugin RegOpenKeyEx failed e=2\""
  "OutputDebugStringA \"__logerr from ${ids}CorvaneSI::initServer\\(\\) Can not find connector library! Path is \"")
foreach(record IN LISTS expected)
  if(NOT err MATCHES "${record}")
    message(FATAL_ERROR "no debugger record matching\n  ${record}\nin\n${err}")
  endif()
endforeach()
message(STATUS "every record reached the debugger")
