#!/usr/bin/env bash
# Compila registro.exe con MinGW-w64, controlla che non dipenda da DLL di MinGW, fa girare
# le sessioni di prova con Wine in un prefisso nuovo e prepara lo .zip.
# Uso: strumenti/windows.sh
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cd "$radice"
cmake --preset windows > /dev/null
cmake --build --preset windows --parallel

# Solo DLL del sistema: nessuna libstdc++, libgcc o libwinpthread da portarsi dietro.
dll=$(x86_64-w64-mingw32-objdump -p build-windows/registro.exe | sed -n 's/^\s*DLL Name: //p')
echo "registro.exe usa: $(echo $dll)"
estranee=$(echo "$dll" | grep -v -i -x -E 'kernel32\.dll|msvcrt\.dll|user32\.dll|advapi32\.dll|ucrtbase\.dll|api-ms-win-.*\.dll' || true)
if [ -n "$estranee" ]; then
  echo "registro.exe dipende da DLL che Windows non ha: $estranee" >&2
  exit 1
fi

WINEPREFIX=$(mktemp -d)/wine
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
wineboot --init > /dev/null 2>&1
ctest --preset windows

(cd build-windows && cpack > /dev/null)
zip=$(ls build-windows/registro-*-Windows-*.zip)
contenuto=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
echo "$zip: $contenuto"
[ "$contenuto" = "LEGGIMI.txt registro.exe" ] || { echo "lo .zip deve tenere registro.exe e LEGGIMI.txt" >&2; exit 1; }
