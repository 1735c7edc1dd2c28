#!/usr/bin/env bash
# Prepara il .deb e lo passa a lintian, lo installa con dpkg, fa girare una sessione sul
# programma installato, controlla versione e pagina di manuale e toglie di nuovo il pacchetto.
# Uso: strumenti/pacchetto-deb.sh [CARTELLA_DI_COMPILAZIONE]   (predefinita build)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cartella=$(cd "${1:-$radice/build}" && pwd)
rm -f "$cartella"/registro_*.deb
"$radice/strumenti/impacchetta.sh" "$cartella" -G DEB > /dev/null
deb=$(ls "$cartella"/registro_*.deb)
versione=$(dpkg-deb -f "$deb" Version)
echo "pacchetto: $(basename "$deb")"

# cpack non si ferma se lo script che aggiunge Built-Using fallisce: si guarda qui.
if grep -q CPACK_POST_BUILD_SCRIPTS "$cartella/CPackConfig.cmake"; then
  usati=$(dpkg-deb -f "$deb" Built-Using)
  [ -n "$usati" ] || { echo "manca Built-Using nel pacchetto collegato staticamente" >&2; exit 1; }
  echo "Built-Using: $usati"
  # Il copyright dice da quale sorgente vengono Readline e la glibc, e come averlo: lo
  # stesso pacchetto sorgente, della stessa versione, di Built-Using.
  copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./usr/share/doc/registro/copyright)
  for sorgente in glibc readline; do
    versione_sorgente=$(sed -n "s/.*\(^\|, \)$sorgente (= \([^)]*\)).*/\2/p" <<< "$usati")
    [ -n "$versione_sorgente" ] || continue  # senza Readline
    grep -q -F "apt-get source $sorgente=$versione_sorgente" <<< "$copyright" ||
      { echo "il copyright non dice come avere il sorgente di $sorgente $versione_sorgente" >&2; exit 1; }
    echo "copyright: il sorgente di $sorgente $versione_sorgente"
  done
fi

lintian --fail-on error,warning "$deb"
echo "lintian: nessun errore e nessun avviso"

dpkg -i "$deb"
trap 'dpkg -r registro > /dev/null' EXIT

cmake -DPROGRAMMA=/usr/bin/registro \
  -DINGRESSO="$radice/tests/sessioni/sessione_intera.in" \
  -DATTESO="$radice/tests/sessioni/sessione_intera.out" \
  -DSTATO=0 -DUSCITA="$cartella/installato.uscita" \
  -P "$radice/tests/sessioni/confronta.cmake"
echo "la sessione intera gira uguale sul programma installato"

# La prima riga e' "registro VERSIONE (commit ...)", o "(senza git)" fuori da un checkout.
[[ "$(/usr/bin/registro --version | head -n 1)" == "registro $versione ("*")" ]] ||
  { echo "registro --version non dice la versione del pacchetto, $versione" >&2; exit 1; }
echo "registro --version dice $versione, come il pacchetto"

man -w registro
pagina=$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man registro 2> /dev/null)
grep -q "elenco degli alunni di una scuola" <<< "$pagina"
grep -q "registro $versione" <<< "$pagina"
grep -q "perché" <<< "$pagina" || { echo "man registro non mostra le lettere accentate" >&2; exit 1; }
echo "man registro mostra la pagina in italiano, con le lettere accentate e la versione $versione"

# Le date dei membri vengono da SOURCE_DATE_EPOCH, quella scritta per cpack.
epoca=$(sed -n 's/^set(CPACK_REGISTRO_DATA_SORGENTE "\([0-9]*\)")$/\1/p' "$cartella/CPackConfig.cmake")
altre=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --full-time --utc | grep -v -F "$(date -u -d "@$epoca" '+%F %T')" || true)
[ -z "$altre" ] || { echo "membri del pacchetto con un'altra data:" >&2; echo "$altre" >&2; exit 1; }
echo "ogni membro del pacchetto ha la data di SOURCE_DATE_EPOCH, $(date -u -d "@$epoca" '+%F %T') UTC"
