# Il commit da cui si compila, per registro --version e per ProductVersion di registro.exe:
# "commit " e git rev-parse --short=12 HEAD, con "-modificato" se un file tenuto da git e'
# cambiato, o "senza git" fuori da un checkout. Si ricalcola a ogni compilazione, ma
# generato/commit.h si riscrive solo se cambia: lo stesso commit da' gli stessi byte.
#
# Incluso da CMakeLists.txt prepara il passo; con cmake -P lo esegue (SORGENTE, GIT, FILE).
if(CMAKE_SCRIPT_MODE_FILE)
  set(origine "senza git")
  if(GIT)
    # Solo il checkout dei sorgenti stessi: non uno che li contiene per caso.
    execute_process(COMMAND "${GIT}" -C "${SORGENTE}" rev-parse --show-toplevel
      OUTPUT_VARIABLE cima RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(esito EQUAL 0)
      file(REAL_PATH "${cima}" cima)
      file(REAL_PATH "${SORGENTE}" sorgente)
    endif()
    if(esito EQUAL 0 AND cima STREQUAL sorgente)
      execute_process(COMMAND "${GIT}" -C "${SORGENTE}" rev-parse --short=12 HEAD
        OUTPUT_VARIABLE commit RESULT_VARIABLE esito OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(esito EQUAL 0 AND cima STREQUAL sorgente)
      # --no-optional-locks: la compilazione non tocca l'indice di chi lavora nel checkout.
      execute_process(COMMAND "${GIT}" --no-optional-locks -C "${SORGENTE}"
          status --porcelain --untracked-files=no
        OUTPUT_VARIABLE cambiati RESULT_VARIABLE esito ERROR_QUIET)
      if(esito EQUAL 0)
        set(origine "commit ${commit}")
        if(NOT cambiati STREQUAL "")
          string(APPEND origine "-modificato")
        endif()
      endif()
    endif()
  endif()
  string(CONCAT testo "// Generato da cmake/commit.cmake a ogni compilazione.\n#pragma once\n\n"
    "/// Da dove viene il programma: il commit dei sorgenti, o \"senza git\".\n"
    "#define REGISTRO_ORIGINE \"${origine}\"\n")
  if(EXISTS "${FILE}")
    file(READ "${FILE}" prima)
  endif()
  if(NOT prima STREQUAL testo)
    file(WRITE "${FILE}" "${testo}")
  endif()
  return()
endif()

find_package(Git QUIET)
set(REGISTRO_COMMIT_H ${CMAKE_CURRENT_BINARY_DIR}/generato/commit.h)
set(passo ${CMAKE_COMMAND} -DSORGENTE=${PROJECT_SOURCE_DIR} "-DGIT=${GIT_EXECUTABLE}"
  -DFILE=${REGISTRO_COMMIT_H} -P ${CMAKE_CURRENT_LIST_FILE})
# Gia' alla configurazione, per chi legge i sorgenti senza compilare (l'analisi statica).
execute_process(COMMAND ${passo} COMMAND_ERROR_IS_FATAL ANY)
add_custom_target(commit
  COMMAND ${passo}
  BYPRODUCTS ${REGISTRO_COMMIT_H}
  COMMENT "Il commit dei sorgenti"
  VERBATIM)
add_dependencies(libregistro commit)
