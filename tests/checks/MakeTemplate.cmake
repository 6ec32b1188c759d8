# The setup step of a test run: Basemaker makes the template data folder (FOLDER/data) and program
# folder (FOLDER/program) once, and every test copies them instead of making its own set per process.
# Made afresh each run beside the old one and then put in its place, so a test never sees half a set.
foreach(var BASEMAKER FOLDER)
  if(NOT ${var})
    message(FATAL_ERROR "MakeTemplate.cmake needs -D${var}=...")
  endif()
endforeach()
set(fresh "${FOLDER}.new")
file(REMOVE_RECURSE "${fresh}")
# Basemaker reads settings (the published index's password): an empty settings folder of its own gives
# it the defaults, as a test's settings folder does, whatever the user running the tests has set.
set(settings "${FOLDER}.settings")
file(REMOVE_RECURSE "${settings}")
file(MAKE_DIRECTORY "${settings}")
foreach(kind data program)
  if(kind STREQUAL "program")
    set(args --program-folder "${fresh}/${kind}")
  else()
    set(args "${fresh}/${kind}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "TALLYHOLD_SETTINGS_DIR=${settings}" "${BASEMAKER}" ${args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${fresh}" "${settings}")
    message(FATAL_ERROR "Basemaker could not make the template ${kind} folder (status ${status}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${FOLDER}" "${settings}")
file(RENAME "${fresh}" "${FOLDER}")
