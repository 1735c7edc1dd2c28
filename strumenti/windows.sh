#!/usr/bin/env bash
# Compila registro.exe con MinGW-w64, controlla che non dipenda da DLL di MinGW e che abbia
# versione, manifesto e icona, fa girare le prove con Wine in un prefisso nuovo e prepara lo .zip,
# che controlla. Lavora in una copia del progetto (git clone di HEAD, con le modifiche non
# registrate ai file tenuti da git) in una cartella con uno spazio nel percorso, come sotto
# "C:\Users\Mario Rossi", e con LC_ALL=C: le prove devono reggere a tutti e due, e ciascuna
# fissa da se' la lingua che le serve. Alla fine registro.exe e lo .zip vanno in
# build-windows/ del progetto.
# Uso: strumenti/windows.sh
set -euo pipefail
progetto=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C
lavoro=$(mktemp -d)
radice="$lavoro/Mario Rossi/registro"
chiudi() {
  # Un wineserver rimasto terrebbe vivo il prefisso che si cancella.
  if [ -d "$radice/build-windows/wine" ]; then
    WINEPREFIX="$radice/build-windows/wine" wineserver -k 2> /dev/null || true
  fi
  rm -rf "$lavoro"
}
trap chiudi EXIT
git clone -q "$progetto" "$radice"
git -C "$radice" checkout -q --detach "$(git -C "$progetto" rev-parse HEAD)"
git -C "$progetto" diff --binary HEAD > "$lavoro/modifiche.diff"
if [ -s "$lavoro/modifiche.diff" ]; then
  git -C "$radice" apply --binary "$lavoro/modifiche.diff"
fi
cd "$radice"
echo "copia in $radice, LC_ALL=$LC_ALL"
cmake --preset windows > /dev/null
cmake --build --preset windows --parallel "$(nproc)"

# Solo DLL del sistema: nessuna libstdc++, libgcc o libwinpthread da portarsi dietro.
dll=$(x86_64-w64-mingw32-objdump -p build-windows/registro.exe | sed -n 's/^\s*DLL Name: //p')
echo "registro.exe usa: $(echo $dll)"
estranee=$(echo "$dll" | grep -v -i -x -E 'kernel32\.dll|msvcrt\.dll|user32\.dll|advapi32\.dll|shell32\.dll|ucrtbase\.dll|api-ms-win-.*\.dll' || true)
if [ -n "$estranee" ]; then
  echo "registro.exe dipende da DLL che Windows non ha: $estranee" >&2
  exit 1
fi

# Le risorse, come le vede objdump: le immagini dell'icona (tipo 3) e il loro gruppo (14), la
# versione (16) e il manifesto (24).
risorse=$(x86_64-w64-mingw32-objdump -p build-windows/registro.exe | sed -n 's/^ *[0-9a-f]*   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
if [ "$risorse" != "0x000003 0x00000e 0x000010 0x000018 " ]; then
  echo "registro.exe deve avere l'icona, la versione e il manifesto; ha i tipi: $risorse" >&2
  exit 1
fi
# L'icona nel programma e' doc/registro.ico, e doc/registro.ico e' quella che disegna
# strumenti/icona.py.
python3 strumenti/icona.py --controlla doc/registro.ico

# Le prove preparano da sole un prefisso di Wine nuovo in build-windows/wine.
ctest --preset windows

# ProductVersion dice quello che dice --version: la versione e da quale commit viene.
valore() { sed -n "s/^$1:STATIC=//p" build-windows/CMakeCache.txt; }
prima=$(WINEPREFIX="$radice/build-windows/wine" WINEDEBUG=-all wine build-windows/registro.exe --version < /dev/null | head -n 1 | tr -d '\r')
origine=$(echo "$prima" | sed -n 's/^registro [^ ]* (\(.*\))$/\1/p')
if [ -z "$origine" ]; then
  echo "registro.exe --version non dice da quale commit viene: $prima" >&2
  exit 1
fi
python3 strumenti/risorse-exe.py build-windows/registro.exe "$(valore CMAKE_PROJECT_VERSION)" \
  "$(valore CMAKE_PROJECT_DESCRIPTION)" "$origine" doc/registro.ico

(cd build-windows && rm -f registro-*.zip && cpack > /dev/null)
zip=$(ls build-windows/registro-*-Windows-*.zip)
# Il sorgente nello .zip e' git archive di HEAD, byte per byte.
versione=$(valore CMAKE_PROJECT_VERSION)
git archive --format=tar.gz --prefix="registro-$versione/" -o "$lavoro/sorgenti.tar.gz" HEAD
python3 - "$zip" /usr/share/doc "$versione" "$lavoro/sorgenti.tar.gz" <<'FINE'
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
nomi = sorted(z.namelist())
print("%s: %s" % (sys.argv[1], " ".join(nomi)))
sorgenti = "registro-%s-sorgenti.tar.gz" % sys.argv[3]
if nomi != sorted(["LEGGIMI.txt", "LICENSE.txt", "MINGW-W64.txt", "registro.exe", sorgenti]):
    sys.exit("lo .zip deve tenere registro.exe, LEGGIMI.txt, LICENSE.txt, MINGW-W64.txt e %s" % sorgenti)
if z.read(sorgenti) != open(sys.argv[4], "rb").read():
    sys.exit("%s non e' git archive di HEAD" % sorgenti)
if sorgenti not in z.read("LEGGIMI.txt").decode("utf-8-sig"):
    sys.exit("LEGGIMI.txt non nomina %s" % sorgenti)
print("%s: git archive di HEAD" % sorgenti)
for nome in ["LEGGIMI.txt", "LICENSE.txt", "MINGW-W64.txt"]:
    testo = z.read(nome)
    if testo.count(b"\n") == 0 or testo.count(b"\n") != testo.count(b"\r\n"):
        sys.exit("%s deve avere gli a capo di Windows, \\r\\n" % nome)
    if b"@REGISTRO_" in testo:
        sys.exit("%s ha un segnaposto di CMake rimasto" % nome)
if z.read("LICENSE.txt").replace(b"\r\n", b"\n") != open("LICENSE", "rb").read():
    sys.exit("LICENSE.txt deve essere LICENSE con gli a capo di Windows")
# Con il segno dell'ordine dei byte ogni Blocco note li legge in UTF-8.
for nome in ["LEGGIMI.txt", "MINGW-W64.txt"]:
    testo = z.read(nome)
    if not testo.startswith(b"\xef\xbb\xbf"):
        sys.exit("%s deve cominciare con il segno dell'ordine dei byte di UTF-8" % nome)
    testo.decode("utf-8")
leggimi = z.read("LEGGIMI.txt").decode("utf-8-sig").split("\r\n")
lunghe = [(n, len(r)) for n, r in enumerate(leggimi, 1) if len(r) > 79]
if lunghe:
    sys.exit("LEGGIMI.txt: righe di piu' di 79 caratteri (riga, caratteri): %r" % lunghe)
if not any(re.match(r" {4}mingw-w64-x86-64-dev +\S", r) for r in leggimi):
    sys.exit("LEGGIMI.txt non dice la versione di mingw-w64-x86-64-dev")
avvisi = z.read("MINGW-W64.txt").decode("utf-8-sig").replace("\r\n", "\n")
copyright = open(sys.argv[2] + "/mingw-w64-x86-64-dev/copyright").read().strip()
if copyright not in avvisi or "libstdc++" not in avvisi:
    sys.exit("MINGW-W64.txt deve riportare il copyright di mingw-w64-x86-64-dev e dire di libgcc e libstdc++")
print("LEGGIMI.txt, LICENSE.txt e MINGW-W64.txt con gli a capo di Windows; LEGGIMI.txt entro 79 colonne")
FINE

mkdir -p "$progetto/build-windows"
rm -f "$progetto"/build-windows/registro-*.zip
cp build-windows/registro.exe "$zip" "$progetto/build-windows/"
echo "registro.exe e $(basename "$zip") in $progetto/build-windows/"
