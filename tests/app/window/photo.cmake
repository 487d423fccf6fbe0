# Takes a photo in a window on a virtual X server: exactly one PNG lands in the pictures
# folder, at the window's size, showing the scene and none of the UI.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(ENV{XDG_PICTURES_DIR} "${WORK}/pictures")
execute_process(COMMAND ${XVFB_RUN} -a -f "${WORK}/Xauthority" -s "-screen 0 1280x2400x24" ${LAGOON} --window 540x1170 --fixed-step
                        --script ${SCENARIO} --data-dir ${WORK}/data
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "lagoon exited with ${code}\n${out}${err}")
endif()
file(GLOB photos "${WORK}/pictures/Lagoon/Lagoon_*.png")
list(LENGTH photos count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one photo in ${WORK}/pictures/Lagoon, found ${count}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "photo: saved ${WORK}/pictures/Lagoon/Lagoon_")
  message(FATAL_ERROR "the log does not name the photo\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} ${photos} 540 1170 --no-ui RESULT_VARIABLE check_code OUTPUT_VARIABLE check_out
                ERROR_VARIABLE check_err)
message("${check_out}${check_err}")
if(NOT check_code STREQUAL "0")
  message(FATAL_ERROR "the photo does not show the scene without its UI (${photos})")
endif()
# The window itself still draws its UI while the thumbnail shows.
execute_process(COMMAND ${CHECK} "${WORK}/with_thumbnail.png" 540 1170 RESULT_VARIABLE check_code
                OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
message("${check_out}${check_err}")
if(NOT check_code STREQUAL "0")
  message(FATAL_ERROR "the window lost its UI after the photo (${WORK}/with_thumbnail.png)")
endif()
