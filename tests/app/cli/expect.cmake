# Runs COMMAND (a list; "@WORK@" stands for a fresh work folder, "THEN" separates commands
# run one after another) and checks the last one's exit code and its combined output, which
# must match EXPECT_REGEX and, when EXPECT_NO_REGEX is given, must not match that.
# "@WORK@" must stay a literal for the replacement below, not an old-style variable reference.
cmake_policy(SET CMP0053 NEW)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "@WORK@" "${WORK}" COMMAND "${COMMAND}")
list(POP_FRONT COMMAND program)

function(run_one)
  execute_process(COMMAND ${program} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY "${WORK}")
  set(code "${code}" PARENT_SCOPE)
  set(all "${out}${err}" PARENT_SCOPE)
endfunction()

set(args "")
foreach(word IN LISTS COMMAND)
  if(word STREQUAL "THEN")
    run_one(${args})
    set(args "")
  else()
    list(APPEND args "${word}")
  endif()
endforeach()
run_one(${args})

if(NOT code STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\n--- output ---\n${all}")
endif()
if(NOT all MATCHES "${EXPECT_REGEX}")
  message(FATAL_ERROR "output does not match \"${EXPECT_REGEX}\"\n--- output ---\n${all}")
endif()
if(DEFINED EXPECT_NO_REGEX AND all MATCHES "${EXPECT_NO_REGEX}")
  message(FATAL_ERROR "output matches \"${EXPECT_NO_REGEX}\", which it must not\n--- output ---\n${all}")
endif()
