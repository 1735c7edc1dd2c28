#!/usr/bin/env bash
# Compila registro.exe con MinGW-w64, controlla che non dipenda da DLL di MinGW, fa girare
# le sessioni di prova con Wine in un prefisso nuovo e prepara lo .zip, che controlla.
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

# Le prove preparano da sole un prefisso di Wine nuovo in build-windows/wine.
ctest --preset windows

(cd build-windows && rm -f registro-*.zip && cpack > /dev/null)
zip=$(ls build-windows/registro-*-Windows-*.zip)
python3 - "$zip" <<'FINE'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
nomi = sorted(z.namelist())
print("%s: %s" % (sys.argv[1], " ".join(nomi)))
if nomi != ["LEGGIMI.txt", "LICENSE.txt", "registro.exe"]:
    sys.exit("lo .zip deve tenere registro.exe, LEGGIMI.txt e LICENSE.txt")
for nome in ["LEGGIMI.txt", "LICENSE.txt"]:
    testo = z.read(nome)
    if testo.count(b"\n") == 0 or testo.count(b"\n") != testo.count(b"\r\n"):
        sys.exit("%s deve avere gli a capo di Windows, \\r\\n" % nome)
if z.read("LICENSE.txt").replace(b"\r\n", b"\n") != open("LICENSE", "rb").read():
    sys.exit("LICENSE.txt deve essere LICENSE con gli a capo di Windows")
print("LEGGIMI.txt e LICENSE.txt con gli a capo di Windows")
FINE
