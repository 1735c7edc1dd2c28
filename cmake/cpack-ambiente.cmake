# Letto da cpack prima di ogni pacchetto (CPACK_PROJECT_CONFIG_FILE): le date dei membri
# vengono da SOURCE_DATE_EPOCH, e ogni ora locale che cpack scrivesse (lo .zip la
# scrive) è in UTC.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_REGISTRO_DATA_SORGENTE}")
set(ENV{TZ} "UTC0")
