#!/usr/bin/env bash
# Controlla che il programma per Linux sia rinforzato: eseguibile indipendente dalla
# posizione, RELRO completo, protezione dello stack e _FORTIFY_SOURCE nel nostro codice.
# Uso: strumenti/rinforzo.sh [CARTELLA_DI_COMPILAZIONE]   (predefinita build)
set -euo pipefail
cartella=${1:-build}
programma=$cartella/registro
errori=0
controlla() {
  if eval "$2"; then echo "si'  $1"; else echo "NO   $1"; errori=1; fi
}
# Prima si legge tutto: con pipefail, grep -q chiuderebbe il tubo a readelf e nm.
intestazione=$(readelf -hW "$programma")
segmenti=$(readelf -lW "$programma")
dinamica=$(readelf -dW "$programma")
esterni=$(nm -u "$cartella/libregistro.a")
controlla "indipendente dalla posizione (PIE)" 'grep -q "Type: *DYN" <<< "$intestazione"'
controlla "RELRO" 'grep -q GNU_RELRO <<< "$segmenti"'
controlla "RELRO completo (BIND_NOW)" 'grep -q -E "BIND_NOW|FLAGS_1.*NOW" <<< "$dinamica"'
controlla "protezione dello stack" 'grep -q __stack_chk_fail <<< "$esterni"'
controlla "_FORTIFY_SOURCE" 'grep -q -E "__[a-z]+_chk$" <<< "$esterni"'
exit $errori
