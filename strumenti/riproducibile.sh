#!/usr/bin/env bash
# Due compilazioni dello stesso commit devono dare gli stessi byte: registro senza simboli,
# il .deb, registro.exe, il sorgente per lo .zip e lo .zip; il sorgente deve essere git
# archive del commit. Ciascuna parte da un git clone suo di HEAD, in un'altra
# cartella del sorgente e della compilazione (dentro e fuori dal sorgente), con un'altra
# umask, un altro fuso e un'altra lingua, e la seconda qualche minuto dopo la prima.
# Confronta con cmp; dove c'è diffoscope (pacchetto diffoscope-minimal) mostra le differenze.
# Uso: strumenti/riproducibile.sh
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$radice" rev-parse HEAD)
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
echo "commit $commit"

# compila NOME SORGENTE BUILD UMASK FUSO LINGUA: i cinque file in $lavoro/esiti/NOME/.
compila() {
  local nome=$1 sorgente=$2 build=$3
  mkdir -p "$lavoro/esiti/$nome"
  (
    umask "$4"
    export TZ=$5 LC_ALL=$6 LANG=$6
    unset SOURCE_DATE_EPOCH
    git clone -q "$radice" "$sorgente"
    git -C "$sorgente" checkout -q --detach "$commit"
    cd "$sorgente"
    cmake -S . -B "$build" -DREGISTRO_PROVE=OFF > "$lavoro/esiti/$nome/configura.txt"
    cmake --build "$build" --parallel 4 > "$lavoro/esiti/$nome/compila.txt"
    "$sorgente/strumenti/impacchetta.sh" "$build" -G DEB > /dev/null
    cmake -S . -B "$build-windows" --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
      -DREGISTRO_PROVE=OFF > "$lavoro/esiti/$nome/configura-windows.txt"
    cmake --build "$build-windows" --parallel 4 > "$lavoro/esiti/$nome/compila-windows.txt"
    "$sorgente/strumenti/impacchetta.sh" "$build-windows" > /dev/null
  )
  strip -o "$lavoro/esiti/$nome/registro" "$build/registro"
  cp "$build"/registro_*.deb "$lavoro/esiti/$nome/registro.deb"
  cp "$build-windows/registro.exe" "$lavoro/esiti/$nome/registro.exe"
  cp "$build-windows"/registro-*.zip "$lavoro/esiti/$nome/registro.zip"
  cp "$build-windows"/registro-*-sorgenti.tar.gz "$lavoro/esiti/$nome/sorgenti.tar.gz"
  echo "$nome: compilato in $build ($(date -u +%T) UTC)"
}

compila uno "$lavoro/uno/registro" "$lavoro/uno/registro/build" 022 UTC0 C.UTF-8
sleep 2  # almeno un'altra data dei file, anche su una macchina velocissima
compila due "$lavoro/altrove/sorgente-due" "$lavoro/compilazioni/fuori" 077 Pacific/Kiritimati C

diversi=0
for file in registro registro.deb registro.exe sorgenti.tar.gz registro.zip; do
  if cmp "$lavoro/esiti/uno/$file" "$lavoro/esiti/due/$file"; then
    echo "$file: uguale ($(sha256sum < "$lavoro/esiti/uno/$file" | cut -c1-16)...)"
  else
    diversi=1
    if command -v diffoscope > /dev/null; then
      diffoscope --text - "$lavoro/esiti/uno/$file" "$lavoro/esiti/due/$file" | head -n 200 || true
    fi
  fi
done
if [ "$diversi" -ne 0 ]; then
  echo "le due compilazioni di $commit non danno gli stessi byte" >&2
  exit 1
fi

# Il sorgente nello .zip e' quello del commit: git archive, rifatto qui, da' gli stessi byte.
versione=$(git -C "$radice" show "$commit:CMakeLists.txt" | sed -n 's/^project(registro VERSION \([0-9.]*\) .*/\1/p')
git -C "$radice" archive --format=tar.gz --prefix="registro-$versione/" -o "$lavoro/atteso.tar.gz" "$commit"
python3 - "$lavoro/esiti/uno/registro.zip" "registro-$versione-sorgenti.tar.gz" "$lavoro/atteso.tar.gz" <<'FINE'
import sys, zipfile
if zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]) != open(sys.argv[3], "rb").read():
    sys.exit("%s nello .zip non e' git archive del commit" % sys.argv[2])
FINE
echo "registro-$versione-sorgenti.tar.gz nello .zip: git archive di $commit"
echo "le due compilazioni di $commit danno gli stessi byte"
