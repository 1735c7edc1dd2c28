# I pacchetti Debian con cui si compila registro.exe, per LEGGIMI.txt: con le stesse versioni
# chiunque rifa' gli stessi byte. E MINGW-W64.txt, gli avvisi del runtime di MinGW-w64 che
# finisce dentro il programma, presi dal file di copyright del suo pacchetto. libgcc e
# libstdc++ non ne chiedono: l'eccezione per le librerie di runtime di GCC lo permette.

# In nome_var il pacchetto che ha installato il file, vuoto se dpkg non lo conosce.
function(pacchetto_del_file file nome_var)
  file(REAL_PATH "${file}" vero)
  execute_process(COMMAND dpkg-query -S "${vero}"
    OUTPUT_VARIABLE trovato RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(${nome_var} "" PARENT_SCOPE)
  if(esito EQUAL 0 AND trovato MATCHES "^([^:,\n]+)")
    set(${nome_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

# Il compilatore e le sue librerie, gli strumenti di binutils e l'avvio di MinGW-w64. Con
# un altro compilatore (Visual Studio) non c'e' nulla da cercare.
set(file_degli_strumenti "")
set(percorso "")
if(MINGW)
  find_program(REGISTRO_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres windres REQUIRED)
  set(file_degli_strumenti "${CMAKE_CXX_COMPILER}" "${REGISTRO_WINDRES}")
  foreach(libreria libgcc.a crt2.o)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${libreria}
      OUTPUT_VARIABLE percorso OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND file_degli_strumenti "${percorso}")
  endforeach()
endif()
set(pacchetti "")
set(pacchetto_runtime "")
foreach(file IN LISTS file_degli_strumenti)
  pacchetto_del_file("${file}" pacchetto)
  if(pacchetto STREQUAL "")
    set(pacchetti "")
    break()
  endif()
  list(APPEND pacchetti ${pacchetto})
endforeach()
if(pacchetti AND MINGW)
  pacchetto_del_file("${percorso}" pacchetto_runtime)  # crt2.o, l'ultimo
endif()
list(REMOVE_DUPLICATES pacchetti)
list(SORT pacchetti)

# Una riga per pacchetto, il nome in colonna; gli a capo di Windows li mette configure_file.
set(REGISTRO_STRUMENTI_WINDOWS "")
foreach(pacchetto IN LISTS pacchetti)
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${pacchetto}
    OUTPUT_VARIABLE versione COMMAND_ERROR_IS_FATAL ANY)
  set(riga "    ${pacchetto}")
  string(LENGTH "${riga}" lunghezza)
  while(lunghezza LESS 36)
    string(APPEND riga " ")
    math(EXPR lunghezza "${lunghezza} + 1")
  endwhile()
  list(APPEND REGISTRO_STRUMENTI_WINDOWS "${riga}${versione}")
endforeach()
if(REGISTRO_STRUMENTI_WINDOWS STREQUAL "")
  message(WARNING "Gli strumenti di MinGW-w64 non vengono da pacchetti Debian: "
    "LEGGIMI.txt non ne dice le versioni e lo .zip non ha gli avvisi di MinGW-w64.")
  set(REGISTRO_STRUMENTI_WINDOWS "    (strumenti non presi da pacchetti Debian)")
endif()
list(JOIN REGISTRO_STRUMENTI_WINDOWS "\r\n" REGISTRO_STRUMENTI_WINDOWS)
configure_file(doc/LEGGIMI.txt LEGGIMI.txt @ONLY NEWLINE_STYLE CRLF)

set(REGISTRO_AVVISI_MINGW "")
if(NOT pacchetto_runtime STREQUAL "")
  execute_process(COMMAND dpkg-query -L ${pacchetto_runtime}
    OUTPUT_VARIABLE installati COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "/usr/share/doc/[^\n]*/copyright" copyright "${installati}")
  if(copyright STREQUAL "")
    message(FATAL_ERROR "${pacchetto_runtime} non ha un file di copyright: mancano gli avvisi")
  endif()
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${pacchetto_runtime}
    OUTPUT_VARIABLE REGISTRO_VERSIONE_RUNTIME COMMAND_ERROR_IS_FATAL ANY)
  set(REGISTRO_PACCHETTO_RUNTIME ${pacchetto_runtime})
  file(READ "${copyright}" REGISTRO_COPYRIGHT_MINGW)
  string(REPLACE "\r\n" "\n" REGISTRO_COPYRIGHT_MINGW "${REGISTRO_COPYRIGHT_MINGW}")
  string(REPLACE "\n" "\r\n" REGISTRO_COPYRIGHT_MINGW "${REGISTRO_COPYRIGHT_MINGW}")
  string(STRIP "${REGISTRO_COPYRIGHT_MINGW}" REGISTRO_COPYRIGHT_MINGW)
  set(REGISTRO_AVVISI_MINGW ${CMAKE_CURRENT_BINARY_DIR}/MINGW-W64.txt)
  configure_file(doc/MINGW-W64.txt.in ${REGISTRO_AVVISI_MINGW} @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${copyright}")
endif()
