#!/usr/bin/env bash
# Prepara il .deb, lo installa con dpkg, fa girare una sessione sul programma installato,
# controlla la pagina di manuale e toglie di nuovo il pacchetto.
# Uso: strumenti/pacchetto-deb.sh [CARTELLA_DI_COMPILAZIONE]   (predefinita build)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cartella=$(cd "${1:-$radice/build}" && pwd)
(cd "$cartella" && cpack -G DEB > /dev/null)
deb=$(ls "$cartella"/registro_*.deb)
echo "pacchetto: $(basename "$deb")"
dpkg -i "$deb"
trap 'dpkg -r registro > /dev/null' EXIT

cmake -DPROGRAMMA=/usr/bin/registro \
  -DINGRESSO="$radice/tests/sessioni/sessione_intera.in" \
  -DATTESO="$radice/tests/sessioni/sessione_intera.out" \
  -DSTATO=0 -DUSCITA="$cartella/installato.uscita" \
  -P "$radice/tests/sessioni/confronta.cmake"
echo "la sessione intera gira uguale sul programma installato"

man -w registro
MANPAGER=cat MANWIDTH=80 man registro 2> /dev/null | grep -q "elenco degli alunni di una scuola"
echo "man registro mostra la pagina in italiano"
