# Installazione e pacchetti: il .deb per Linux, lo .zip con registro.exe per Windows.
# Versione, contatto e anno vengono da CMakeLists.txt; qui si scrivono una volta sola.
include(GNUInstallDirs)
# cpack installa solo questa parte: cosi' scrive install_manifest_registro.txt e lascia
# install_manifest.txt, con cui si toglie quello che ha messo cmake --install, com'era.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME registro)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};registro;registro;/")

if(WIN32)
  # Su Windows si copia una cartella sola: registro.exe accanto a LEGGIMI.txt, alla licenza e
  # agli avvisi di MinGW-w64, con gli a capo di Windows perche' il Blocco note di una volta
  # li vuole.
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  include(cmake/strumenti-windows.cmake)
  install(TARGETS registro RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LEGGIMI.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    ${REGISTRO_AVVISI_MINGW} DESTINATION .)
  # Il sorgente va nello .zip accanto al programma: chi lo passa ad altri passa anche il
  # sorgente, come chiede la GPL. E' git archive di HEAD, non la cartella di lavoro: lo
  # stesso commit da' gli stessi byte. Si rifa' a ogni compilazione, come commit.h.
  set(REGISTRO_SORGENTI registro-${PROJECT_VERSION}-sorgenti.tar.gz)
  set(cima "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
      OUTPUT_VARIABLE cima RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(esito EQUAL 0)
      file(REAL_PATH "${cima}" cima)
    endif()
  endif()
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" sorgente)
  if(cima STREQUAL sorgente)
    add_custom_target(sorgenti ALL
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
        --prefix=registro-${PROJECT_VERSION}/ -o ${CMAKE_CURRENT_BINARY_DIR}/${REGISTRO_SORGENTI} HEAD
      BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/${REGISTRO_SORGENTI}
      COMMENT "Il sorgente di HEAD per lo .zip"
      VERBATIM)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${REGISTRO_SORGENTI} DESTINATION .)
  else()
    # Senza il sorgente lo .zip non si puo' dare a nessuno: meglio nessuno .zip.
    message(WARNING "Il sorgente non e' un checkout di git: registro.exe si compila, ma lo .zip "
      "non si prepara, perche' non potrebbe portare il sorgente.")
    install(CODE "message(FATAL_ERROR \"Lo .zip deve portare ${REGISTRO_SORGENTI}, git archive "
      "di HEAD: serve un checkout di git.\")")
  endif()
else()
  # Manuale e changelog vanno compressi con gzip -9n: senza nome ne' data dentro, il
  # pacchetto viene uguale a ogni compilazione.
  find_program(REGISTRO_GZIP gzip REQUIRED)
  set(compressi "")
  foreach(nome registro.1 changelog)
    configure_file(doc/${nome}.in ${nome} @ONLY)
    add_custom_command(OUTPUT ${nome}.gz
      COMMAND ${REGISTRO_GZIP} -9 -n -k -f ${nome}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${nome}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      VERBATIM)
    list(APPEND compressi ${CMAKE_CURRENT_BINARY_DIR}/${nome}.gz)
  endforeach()
  add_custom_target(documenti ALL DEPENDS ${compressi})
  # Readline (GPL-3) e la glibc (LGPL-2.1) stanno dentro il programma: il copyright dice da
  # quale pacchetto sorgente Debian, di quale versione, vengono e come averne il sorgente.
  set(REGISTRO_SORGENTE_READLINE " Readline non c'è: il programma è compilato senza.")
  set(librerie "")
  if(REGISTRO_READLINE)
    list(APPEND librerie READLINE "${REGISTRO_LIB_READLINE}")
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.a
    OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND librerie GLIBC "${libc}")
  while(librerie)
    list(POP_FRONT librerie nome file)
    file(REAL_PATH "${file}" vero)
    # Una libreria aggiornata rifa' la configurazione, e con lei il copyright.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vero}")
    execute_process(COMMAND dpkg-query -S "${vero}"
      OUTPUT_VARIABLE trovato RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(sorgente "")
    if(esito EQUAL 0 AND trovato MATCHES "^([^:,\n]+)")
      execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}"
          ${CMAKE_MATCH_1}
        OUTPUT_VARIABLE sorgente OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(sorgente MATCHES "^([^ ]+) ([^ ]+)$")
      string(REPLACE ":" "%3A" in_rete "${CMAKE_MATCH_2}")
      set(REGISTRO_SORGENTE_${nome}
        " Viene dal pacchetto sorgente Debian ${CMAKE_MATCH_1}, versione\n"
        " ${CMAKE_MATCH_2}. Il suo sorgente si scarica con\n"
        " \"apt-get source ${CMAKE_MATCH_1}=${CMAKE_MATCH_2}\" (con una riga deb-src fra le\n"
        " fonti di apt) o da https://snapshot.debian.org/package/${CMAKE_MATCH_1}/${in_rete}/")
    else()
      set(REGISTRO_SORGENTE_${nome}
        " Non viene da un pacchetto Debian: il sorgente è quello di ${vero}.")
    endif()
    string(CONCAT REGISTRO_SORGENTE_${nome} ${REGISTRO_SORGENTE_${nome}})
  endwhile()
  configure_file(doc/copyright.in copyright @ONLY)

  # lintian va zittito solo dove il collegamento statico e' voluto, ciascuno con il perche'.
  get_target_property(collegamento registro LINK_OPTIONS)
  set(sostituzioni "")
  if("-static-pie" IN_LIST collegamento)
    string(APPEND sostituzioni
      "# Collegato apposta con -static-pie: lintian lo scambia per una libreria condivisa.\n"
      "registro: shared-library-lacks-prerequisites [usr/bin/registro]\n")
  endif()
  if(REGISTRO_READLINE AND ("-static-pie" IN_LIST collegamento OR "-static" IN_LIST collegamento))
    string(APPEND sostituzioni
      "# libtinfo di ncurses e' dentro apposta, con Readline: il programma non vuole librerie condivise.\n"
      "registro: embedded-library ncurses [usr/bin/registro]\n")
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides "${sostituzioni}")

  install(TARGETS registro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/registro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(sostituzioni)
    # Servono solo al pacchetto, che installa in /usr: non a cmake --install in /usr/local.
    install(CODE "
      if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides\"
          DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\"
          RENAME registro)
      endif()")
  endif()
endif()

set(CPACK_PACKAGE_NAME registro)
set(CPACK_PACKAGE_VENDOR "${REGISTRO_AUTORI}")
set(CPACK_PACKAGE_CONTACT "${REGISTRO_MANUTENTORE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "elenco degli alunni di una scuola, da console")
set(CPACK_PACKAGE_FILE_NAME "registro-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Le date dei membri dei pacchetti: cpack legge cmake/cpack-ambiente.cmake prima di ogni
# pacchetto, che fissa SOURCE_DATE_EPOCH e il fuso UTC.
set(CPACK_REGISTRO_DATA_SORGENTE "${REGISTRO_DATA_SORGENTE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack-ambiente.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # Lo .zip di CPack cambia a ogni compilazione: lo riscrive Python, dove c'è.
  find_program(CPACK_REGISTRO_PYTHON NAMES python3)
  if(CPACK_REGISTRO_PYTHON)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/zip-riproducibile.cmake)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
registro tiene in memoria l'elenco degli alunni di una scuola: fino a 20
alunni, ciascuno con cognome, nome, classe e voto. Tiene l'elenco in ordine
di cognome e nome, lo mostra poche schede alla volta e trova gli alunni per
cognome o per nome. Si usa dalla tastiera, in una console di testo, con
schermate e menu in italiano; nulla viene salvato su disco.")
  if(NOT REGISTRO_STATICO)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    # CPack non sa scrivere Built-Using: lo aggiunge cmake/built-using.cmake al pacchetto
    # fatto, con le versioni installate delle librerie collegate staticamente.
    set(statiche libc.a libstdc++.a libgcc.a libgcc_eh.a)
    if(REGISTRO_READLINE)
      list(APPEND statiche libreadline.a libtinfo.a)
    endif()
    set(CPACK_REGISTRO_STATICHE "")
    foreach(libreria IN LISTS statiche)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${libreria}
        OUTPUT_VARIABLE percorso OUTPUT_STRIP_TRAILING_WHITESPACE)
      file(REAL_PATH "${percorso}" percorso)
      list(APPEND CPACK_REGISTRO_STATICHE "${percorso}")
    endforeach()
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/built-using.cmake)
  endif()
  list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/deb-riproducibile.cmake)
endif()
include(CPack)
