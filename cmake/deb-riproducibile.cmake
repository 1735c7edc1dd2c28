# Eseguito da cpack dopo il .deb, per ultimo (CPACK_POST_BUILD_SCRIPTS): rifà il pacchetto
# con gli stessi byte a ogni compilazione dello stesso commit. I modi dei file non
# dipendono dalla umask, ogni data è SOURCE_DATE_EPOCH (CPACK_REGISTRO_DATA_SORGENTE),
# dpkg-deb mette i file in ordine di nome e comprime con un filo solo, perché xz a più
# fili divide i dati secondo la macchina.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_REGISTRO_DATA_SORGENTE}")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(albero ${CPACK_TOPLEVEL_DIRECTORY}/riproducibile)
  file(REMOVE_RECURSE ${albero})
  execute_process(COMMAND dpkg-deb -R ${deb} ${albero} COMMAND_ERROR_IS_FATAL ANY)
  # Cartelle e programmi 755, il resto 644: come li vuole Debian, qualunque sia la umask.
  execute_process(COMMAND find ${albero} -type d -exec chmod 0755 {} +
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${albero} -type f -exec chmod 0644 {} +
    COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB programmi ${albero}/usr/bin/*)
  foreach(programma IN LISTS programmi)
    execute_process(COMMAND chmod 0755 ${programma} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  execute_process(COMMAND find ${albero} -exec touch -h -d @${CPACK_REGISTRO_DATA_SORGENTE} {} +
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --threads-max=1 -b ${albero} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${albero})
endforeach()
