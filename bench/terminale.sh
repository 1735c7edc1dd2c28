#!/usr/bin/env bash
# Il costo al terminale: registro e bash --norc --noprofile -i sullo stesso pseudo-terminale
# (80x24, TERM=xterm-256color, LANG=C.UTF-8), con un inputrc vuoto e con /etc/inputrc.
# Stampa per riga battuta, per tasto, all'avvio, le chiamate di sistema, le scritture e la
# memoria, ciascuna con il rapporto. Misura e basta: non fallisce su una macchina lenta.
# Uso: bench/terminale.sh [PROGRAMMA] [--righe K] [--memoria N]   (predefinito build/registro)
set -euo pipefail
qui=$(dirname "$0")
programma=$qui/../build/registro
if (($# > 0)) && [[ $1 != --* ]]; then programma=$1; shift; fi
for c in valgrind callgrind_control strace bash; do
  command -v $c > /dev/null || { echo "serve $c" >&2; exit 2; }
done
/usr/bin/python3 -c 'import pexpect' 2> /dev/null || { echo "serve python3-pexpect" >&2; exit 2; }
exec /usr/bin/python3 "$qui/terminale.py" "$programma" "$@"
