# Runs the smoke scenario in a window on a virtual X server, then checks its screenshot.
# WINDOW_WIDTH and WINDOW_HEIGHT choose the window (default: portrait 540x1170).
if(NOT DEFINED WINDOW_WIDTH)
  set(WINDOW_WIDTH 540)
  set(WINDOW_HEIGHT 1170)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(COMMAND ${XVFB_RUN} -a -f "${WORK}/Xauthority" -s "-screen 0 1920x2400x24" ${LAGOON} --window ${WINDOW_WIDTH}x${WINDOW_HEIGHT} --fixed-step
                        --script ${SCENARIO} --data-dir ${WORK}/data
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "lagoon exited with ${code}\n${out}${err}")
endif()
if(NOT EXISTS "${WORK}/smoke.png")
  message(FATAL_ERROR "no screenshot was written\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} "${WORK}/smoke.png" ${WINDOW_WIDTH} ${WINDOW_HEIGHT} RESULT_VARIABLE check_code OUTPUT_VARIABLE check_out
                ERROR_VARIABLE check_err)
message("${check_out}${check_err}")
if(NOT check_code STREQUAL "0")
  message(FATAL_ERROR "the screenshot does not look like the game (${WORK}/smoke.png)")
endif()
