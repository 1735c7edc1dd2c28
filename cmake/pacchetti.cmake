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
