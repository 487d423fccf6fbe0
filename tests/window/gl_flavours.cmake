# Runs a scenario in a window on a virtual X server twice, on a desktop GL context and on an
# ES one, then compares every screenshot of the two runs: SHOTS pictures (the PNGs the
# scenario writes in its working folder or its docs/ folder), each channel within MAX and the
# picture's mean within MEAN. ARGS are more options for both runs.
file(REMOVE_RECURSE "${WORK}")
# Both runs at once (software GL draws on one core each), each in its own folder.
set(runs)
foreach(gl desktop es)
  file(MAKE_DIRECTORY "${WORK}/${gl}/data" "${WORK}/${gl}/docs")
  list(APPEND runs COMMAND ${CMAKE_COMMAND} -E chdir "${WORK}/${gl}" ${XVFB_RUN} -a -f "${WORK}/${gl}/Xauthority"
       -s "-screen 0 1920x2400x24" ${LAGOON} --window 540x1170 --fixed-step --gl ${gl} ${ARGS} --script ${SCENARIO}
       --data-dir ${WORK}/${gl}/data)
endforeach()
execute_process(${runs} RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT codes STREQUAL "0;0")
  message(FATAL_ERROR "lagoon --gl desktop, es exited with ${codes}\n${out}${err}")
endif()
foreach(gl desktop es)
  # The photos in data/ are named by the wall clock, so only the scenario's own pictures pair.
  file(GLOB shots_${gl} RELATIVE "${WORK}/${gl}" "${WORK}/${gl}/*.png" "${WORK}/${gl}/docs/*.png")
  list(SORT shots_${gl})
endforeach()
list(LENGTH shots_desktop count)
if(NOT count EQUAL SHOTS)
  message(FATAL_ERROR "the desktop run wrote ${count} pictures, not ${SHOTS}: ${shots_desktop}")
endif()
if(NOT shots_desktop STREQUAL shots_es)
  message(FATAL_ERROR "the runs wrote different pictures:\n desktop: ${shots_desktop}\n es: ${shots_es}")
endif()
set(pairs)
foreach(shot ${shots_desktop})
  list(APPEND pairs "${WORK}/desktop/${shot}" "${WORK}/es/${shot}")
endforeach()
execute_process(COMMAND ${COMPARE} ${MAX} ${MEAN} ${pairs} RESULT_VARIABLE compare_code OUTPUT_VARIABLE compare_out
                ERROR_VARIABLE compare_err)
message("${compare_out}${compare_err}")
if(NOT compare_code STREQUAL "0")
  message(FATAL_ERROR "the ES pictures differ from the desktop ones beyond max ${MAX}, mean ${MEAN}")
endif()
