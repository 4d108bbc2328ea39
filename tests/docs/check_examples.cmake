# cmake -DNODE=<node> -DTSC=<tsc.js> -DREFERENCE=<script-api.md> -DDECLARATIONS=<corvane.d.ts>
#       -DPRELUDE=<examples_prelude.d.ts> -DOUT=<folder> -P check_examples.cmake
# Every ```js example of the reference, each as a module of its own, compiled
# with tsc against the declarations: an example that calls a member the
# declarations lack, or with the wrong types, fails.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(READ ${REFERENCE} text)
set(opening "```js\n")
set(files "\"${PRELUDE}\", \"${DECLARATIONS}\"")
set(count 0)
while(TRUE)
  string(FIND "${text}" "${opening}" start)
  if(start EQUAL -1)
    break()
  endif()
  string(LENGTH "${opening}" skip)
  math(EXPR start "${start} + ${skip}")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "```" end)
  string(SUBSTRING "${text}" 0 ${end} example)
  string(SUBSTRING "${text}" ${end} -1 text)
  math(EXPR count "${count} + 1")
  file(WRITE ${OUT}/example_${count}.ts "export {};\n${example}")
  string(APPEND files ", \"example_${count}.ts\"")
endwhile()
if(count EQUAL 0)
  message(FATAL_ERROR "${REFERENCE} has no js examples")
endif()
file(WRITE ${OUT}/tsconfig.json
"{\"compilerOptions\": {\"strict\": true, \"noEmit\": true, \"target\": \"ES2015\",
  \"lib\": [\"ES2015\", \"DOM\"], \"types\": []},
 \"files\": [${files}]}
")
execute_process(COMMAND ${NODE} ${TSC} -p ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tsc found faults in the reference's examples (${OUT}/example_N.ts)")
endif()
message(STATUS "${count} examples compiled")
