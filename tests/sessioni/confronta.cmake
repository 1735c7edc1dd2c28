# Fa girare PROGRAMMA con INGRESSO e confronta uscita e stato con ATTESO e STATO; se
# l'uscita differisce stampa le differenze con diff -u.
# EMULATORE, se c'e', e' il comando che lo fa girare (valgrind, wine), con i suoi argomenti.
separate_arguments(emulatore UNIX_COMMAND "${EMULATORE}")
execute_process(COMMAND ${emulatore} ${PROGRAMMA}
  INPUT_FILE ${INGRESSO}
  OUTPUT_FILE ${USCITA}
  RESULT_VARIABLE stato
  TIMEOUT 120)
if(NOT stato STREQUAL STATO)
  message(FATAL_ERROR "stato di uscita ${stato}, atteso ${STATO}")
endif()
if(CRLF)
  # Su Windows il modo testo scrive "\r\n": per il confronto vale "\n".
  file(READ ${USCITA} testo)
  string(REPLACE "\r\n" "\n" testo "${testo}")
  file(WRITE ${USCITA} "${testo}")
endif()
# Con AGGIORNA=1 nell'ambiente l'uscita avuta diventa quella attesa (aggiorna-sessioni).
if("$ENV{AGGIORNA}" STREQUAL "1")
  file(COPY_FILE ${USCITA} ${ATTESO})
  return()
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
