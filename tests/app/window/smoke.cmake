# Runs a scenario in a window on a virtual X server, then checks its screenshot: ARGS are the
# window's options, SHOT the picture the scenario takes, WIDTH x HEIGHT its size, and BLACK
# (if given) where a cut-out of the screen must show black.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
# LANG and TEXT_REGION (LEFT,TOP,RIGHT,BOTTOM) are optional: the device language, and the box
# the checker looks for text in, in place of the scene's regions.
set(lang_args)
if(LANG)
  set(lang_args --lang ${LANG})
endif()
set(check_args)
if(TEXT_REGION)
  string(REPLACE "," ";" check_args "--text,${TEXT_REGION}")
endif()
execute_process(COMMAND ${XVFB_RUN} -a -f "${WORK}/Xauthority" -s "-screen 0 1920x2400x24" ${LAGOON} ${ARGS} --fixed-step
                        --script ${SCENARIO} --data-dir ${WORK}/data ${lang_args}
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "lagoon ${ARGS} exited with ${code}\n${out}${err}")
endif()
if(NOT EXISTS "${WORK}/${SHOT}")
  message(FATAL_ERROR "no screenshot was written\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} "${WORK}/${SHOT}" ${WIDTH} ${HEIGHT} ${BLACK} ${check_args} RESULT_VARIABLE check_code
                OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
message("${check_out}${check_err}")
if(NOT check_code STREQUAL "0")
  message(FATAL_ERROR "the screenshot does not look like the game (${WORK}/${SHOT})")
endif()
