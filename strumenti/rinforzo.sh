#!/usr/bin/env bash
# Controlla che il programma per Linux sia rinforzato: eseguibile indipendente dalla
# posizione, RELRO completo, protezione dello stack e _FORTIFY_SOURCE nel nostro codice,
# e che ogni file sia compilato con -fstack-clash-protection e -fcf-protection.
# Uso: strumenti/rinforzo.sh [CARTELLA_DI_COMPILAZIONE]   (predefinita build)
set -euo pipefail
cartella=${1:-build}
programma=$cartella/registro
errori=0
controlla() {
  if eval "$2"; then echo "sì   $1"; else echo "NO   $1"; errori=1; fi
}
# Prima si legge tutto: con pipefail, grep -q chiuderebbe il tubo a readelf e nm.
intestazione=$(readelf -hW "$programma")
segmenti=$(readelf -lW "$programma")
dinamica=$(readelf -dW "$programma")
esterni=$(nm -u "$cartella/libregistro.a")
note=$(readelf -nW "$programma")
# Una riga di compile_commands.json per ogni compilazione: le opzioni devono esserci in tutte.
compilazioni=$(grep '"command"' "$cartella/compile_commands.json")
in_ogni_compilazione() { [ -n "$compilazioni" ] && ! grep -q -v -e "$1" <<< "$compilazioni"; }
controlla "indipendente dalla posizione (PIE)" 'grep -q "Type: *DYN" <<< "$intestazione"'
controlla "RELRO" 'grep -q GNU_RELRO <<< "$segmenti"'
controlla "RELRO completo (BIND_NOW)" 'grep -q -E "BIND_NOW|FLAGS_1.*NOW" <<< "$dinamica"'
controlla "protezione dello stack" 'grep -q __stack_chk_fail <<< "$esterni"'
controlla "_FORTIFY_SOURCE" 'grep -q -E "__[a-z]+_chk$" <<< "$esterni"'
controlla "pila sondata (-fstack-clash-protection)" 'in_ogni_compilazione -fstack-clash-protection'
controlla "salti marcati (-fcf-protection)" 'in_ogni_compilazione -fcf-protection'
# La nota IBT/SHSTK il collegatore la mette solo se tutti gli oggetti la hanno: la glibc
# statica di Debian 12 (rcrt1.o, crti.o, crtn.o, libc.a) non la ha. Si dice, non si controlla.
if grep -q -E "x86 feature:.*(IBT|SHSTK)" <<< "$note"; then
  echo "nota  il programma porta la proprietà IBT/SHSTK"
else
  echo "nota  il programma non porta la proprietà IBT/SHSTK: qualche oggetto di sistema non la ha"
fi
exit $errori
