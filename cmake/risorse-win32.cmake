# Le risorse di registro.exe: versione, descrizione e licenza per Esplora file, il manifesto
# e l'icona, gia' fatta in doc/registro.ico: nessuno strumento per le immagini. Le compila windres a parte, senza le opzioni del C++, e l'oggetto entra nel
# programma come un altro.
find_program(REGISTRO_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres windres REQUIRED)
set(REGISTRO_MANIFESTO ${PROJECT_SOURCE_DIR}/src/registro.manifest)
set(REGISTRO_ICONA ${PROJECT_SOURCE_DIR}/doc/registro.ico)
configure_file(src/registro.rc.in generato/registro.rc @ONLY)
set(risorse ${CMAKE_CURRENT_BINARY_DIR}/generato/registro-rc.o)
add_custom_command(OUTPUT ${risorse}
  COMMAND ${REGISTRO_WINDRES} -O coff
    -I ${CMAKE_CURRENT_BINARY_DIR}/generato
    -i ${CMAKE_CURRENT_BINARY_DIR}/generato/registro.rc -o ${risorse}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/generato/registro.rc ${REGISTRO_MANIFESTO} ${REGISTRO_ICONA}
    ${REGISTRO_COMMIT_H} commit
  COMMENT "Le risorse di registro.exe"
  VERBATIM)
target_sources(registro PRIVATE ${risorse})
set_source_files_properties(${risorse} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
