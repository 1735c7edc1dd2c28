# Fa girare PROGRAMMA con INGRESSO e confronta uscita e stato con ATTESO e STATO.
execute_process(COMMAND ${PROGRAMMA}
  INPUT_FILE ${INGRESSO}
  OUTPUT_FILE ${USCITA}
  RESULT_VARIABLE stato
  TIMEOUT 20)
if(NOT stato STREQUAL STATO)
  message(FATAL_ERROR "stato di uscita ${stato}, atteso ${STATO}")
endif()
file(READ ${USCITA} avuta HEX)
file(READ ${ATTESO} attesa HEX)
if(NOT avuta STREQUAL attesa)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u --text ${ATTESO} ${USCITA})
  endif()
  message(FATAL_ERROR "l'uscita differisce da quella attesa: ${USCITA}")
endif()
