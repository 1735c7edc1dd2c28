#!/usr/bin/env bash
# Prepara i pacchetti di una cartella di compilazione con cpack: il .deb su Linux, lo .zip
# per Windows. umask, fuso e lingua li fissa qui, perché arrivano ai modi e alle date dei
# membri; le date vengono da SOURCE_DATE_EPOCH, che la configurazione ha scritto per cpack.
# Uso: strumenti/impacchetta.sh CARTELLA [OPZIONI DI CPACK]
set -euo pipefail
cartella=${1:?Uso: strumenti/impacchetta.sh CARTELLA [OPZIONI DI CPACK]}
shift
umask 022
export TZ=UTC0 LC_ALL=C.UTF-8
cd "$cartella"
exec cpack "$@"
