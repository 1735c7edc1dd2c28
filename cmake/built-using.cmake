# Eseguito da cpack dopo il .deb (CPACK_POST_BUILD_SCRIPTS): aggiunge al controllo il campo
# Built-Using, che CPack non conosce. Per ogni libreria collegata staticamente
# (CPACK_REGISTRO_STATICHE, e utf8proc in CPACK_REGISTRO_UTF8PROC) si cerca il pacchetto
# sorgente e la versione installata ora, cosi' il campo dice proprio quello che e' finito
# dentro il programma.
set(usati "")
foreach(libreria IN LISTS CPACK_REGISTRO_STATICHE CPACK_REGISTRO_UTF8PROC)
  execute_process(COMMAND dpkg-query -S ${libreria}
    OUTPUT_VARIABLE trovato RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT esito EQUAL 0 OR NOT trovato MATCHES "^([^:,]+)")
    message(FATAL_ERROR "Built-Using: nessun pacchetto installato contiene ${libreria}")
  endif()
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})"
      ${CMAKE_MATCH_1}
    OUTPUT_VARIABLE sorgente COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND usati "${sorgente}")
endforeach()
list(REMOVE_DUPLICATES usati)
list(SORT usati)
list(JOIN usati ", " usati)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(albero ${CPACK_TOPLEVEL_DIRECTORY}/built-using)
  file(REMOVE_RECURSE ${albero})
  execute_process(COMMAND dpkg-deb -R ${deb} ${albero} COMMAND_ERROR_IS_FATAL ANY)
  # Il campo va nello stesso paragrafo: via la riga vuota con cui CPack chiude il file.
  file(READ ${albero}/DEBIAN/control controllo)
  string(STRIP "${controllo}" controllo)
  file(WRITE ${albero}/DEBIAN/control "${controllo}\nBuilt-Using: ${usati}\n")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${albero} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${albero})
  message(STATUS "Built-Using: ${usati}")
endforeach()
