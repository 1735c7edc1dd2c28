#!/usr/bin/env bash
# Analisi statica dei sorgenti del programma: clang-tidy (regole in .clang-tidy) e cppcheck.
# Le prove restano fuori: cppcheck non capisce le macro di GoogleTest. Il file di Windows
# lo legge solo cppcheck, che non ha bisogno di windows.h; clang-tidy qui non lo compila.
# Uso: strumenti/analisi.sh   Finisce con 1 al primo avviso.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cd "$radice"
lavoro=build-analisi
cmake -S . -B "$lavoro" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DREGISTRO_PROVE=OFF > /dev/null
tutti=$(git ls-files 'src/*.cpp' | grep -v -e '_test\.cpp$')
sorgenti=$(echo "$tutti" | grep -v -e '-win32\.cpp$')

echo "clang-tidy su $(echo "$sorgenti" | wc -l) file"
# clang-tidy conta su stderr gli avvisi delle intestazioni di sistema che poi non mostra.
clang-tidy -p "$lavoro" --quiet $sorgenti 2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2)

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++17 --inline-suppr \
  --error-exitcode=1 --quiet -I src $tutti
echo "analisi statica pulita"
