# Runs Basemaker --program-folder on the folder of the programs. Status 3 says that some databases
# were there already and were left alone, which is what a rebuild expects.
execute_process(COMMAND "${BASEMAKER}" --program-folder "${FOLDER}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 AND NOT status EQUAL 3)
  message(FATAL_ERROR "Basemaker could not make the program folder databases in ${FOLDER} (status ${status}):\n${out}${err}")
endif()
