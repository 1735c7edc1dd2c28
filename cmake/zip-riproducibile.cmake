# Eseguito da cpack dopo lo .zip (CPACK_POST_BUILD_SCRIPTS): lo riscrive con gli stessi
# byte a ogni compilazione dello stesso commit (cmake/zip-riproducibile.py).
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  if(zip MATCHES "\\.zip$")
    execute_process(COMMAND ${CPACK_REGISTRO_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/zip-riproducibile.py
        ${zip} ${CPACK_REGISTRO_DATA_SORGENTE}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
