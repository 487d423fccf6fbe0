# Runs the device scenario in a window with a phone's shape (-DDEVICE), then checks its
# screenshot: the game as usual, and black where the screen has its cut-out (-DBLACK).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(COMMAND ${XVFB_RUN} -a -f "${WORK}/Xauthority" -s "-screen 0 1280x2400x24" ${LAGOON} --device ${DEVICE}
                        --fixed-step --script ${SCENARIO} --data-dir ${WORK}/data
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "lagoon --device ${DEVICE} exited with ${code}\n${out}${err}")
endif()
if(NOT EXISTS "${WORK}/device.png")
  message(FATAL_ERROR "no screenshot was written\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} "${WORK}/device.png" ${WIDTH} ${HEIGHT} ${BLACK} RESULT_VARIABLE check_code
                OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
message("${check_out}${check_err}")
if(NOT check_code STREQUAL "0")
  message(FATAL_ERROR "the screenshot does not show the game on a ${DEVICE} screen (${WORK}/device.png)")
endif()
