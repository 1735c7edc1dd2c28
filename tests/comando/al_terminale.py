#!/usr/bin/env python3
"""--help e --version a un terminale vero: scrivono e basta. Nessuna voce di terminfo, nessun
inputrc, nessun gestore di segnali, nessun cambio dei modi del terminale, sotto strace.

Uso: al_terminale.py PROGRAMMA [CASO...]
"""

import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(QUI))
from casi import controlla, esegui  # noqa: E402

# Le chiamate che solo la modifica della riga e le pause fanno: se ne compare una, l'opzione
# ha preparato la tastiera.
VIETATE = [
    (r"open(at)?\(.*terminfo", "ha letto una voce di terminfo"),
    (r"open(at)?\(.*inputrc", "ha letto un inputrc"),
    (r"rt_sigaction\(SIG", "ha messo un gestore di segnali"),
    (r"ioctl\(\d+, TCSETS", "ha cambiato i modi del terminale"),
    (r"ioctl\(\d+, TIOCGWINSZ", "ha misurato la finestra"),
]


def sotto_strace(programma, opzione):
    """Il programma con l'opzione, con ingresso e uscita a uno pseudo-terminale: la traccia."""
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("set editing-mode vi\n")
        traccia = os.path.join(casa, "traccia")
        ambiente = dict(os.environ, HOME=casa, TERM="xterm-256color", LANG="C.UTF-8")
        ambiente.pop("INPUTRC", None)
        capo, servo = pty.openpty()
        try:
            p = subprocess.run(["strace", "-f", "-qq", "-o", traccia, programma, opzione],
                               stdin=servo, stdout=servo, stderr=subprocess.PIPE, env=ambiente,
                               timeout=30)
        finally:
            os.close(servo)
            os.close(capo)
        controlla(p.returncode == 0, "%s: stato %d, %r" % (opzione, p.returncode, p.stderr))
        with open(traccia) as f:
            return f.read()


def controlla_traccia(programma, opzione):
    traccia = sotto_strace(programma, opzione)
    controlla(re.search(r"write\(1, ", traccia), "%s: non ha scritto nulla" % opzione)
    for modello, perche in VIETATE:
        riga = re.search(".*" + modello + ".*", traccia)
        controlla(riga is None, "%s %s: %s" % (opzione, perche, riga and riga.group(0)))


def caso_aiuto(programma):
    controlla_traccia(programma, "--help")


def caso_versione(programma):
    controlla_traccia(programma, "--version")


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    if not shutil.which("strace"):
        print("manca strace: apt-get install strace")
        return 1
    return esegui(CASI, sys.argv[2:], os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
