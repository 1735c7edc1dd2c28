# Prepara da capo il prefisso di Wine PREFISSO, per le prove di un giro di ctest.
set(ENV{WINEPREFIX} "${PREFISSO}")
# Niente Mono ne' Gecko: le prove non li usano e chiederli rallenta soltanto.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
if(EXISTS "${PREFISSO}")
  # Un wineserver rimasto dal giro prima lo terrebbe aperto.
  execute_process(COMMAND wineserver -k OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE_RECURSE "${PREFISSO}")
endif()
execute_process(COMMAND wineboot --init RESULT_VARIABLE esito OUTPUT_QUIET ERROR_QUIET)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "wineboot --init in ${PREFISSO}: ${esito}")
endif()
execute_process(COMMAND wineserver -w)
