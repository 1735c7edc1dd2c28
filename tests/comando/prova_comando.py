#!/usr/bin/env python3
"""Prove della riga di comando di registro: per ogni caso lo stato, l'uscita standard e
l'errore standard, byte per byte. Con EMULATORE nell'ambiente (wine) il programma gira
attraverso quello.

Uso: prova_comando.py PROGRAMMA VERSIONE CONTATTO [CASO...]
"""

import os
import subprocess
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(QUI))
from casi import controlla, esegui  # noqa: E402

EMULATORE = os.environ.get("EMULATORE", "").split()
ATTESA = 60 if EMULATORE else 10  # secondi
# Se il programma avviasse la sessione, questa la farebbe vedere nell'uscita.
SESSIONE = b"Scuola\nE\n"
USCITA_PERDUTA = b"registro: impossibile scrivere l'uscita del programma\n"


def atteso(nome, versione, contatto):
    with open(os.path.join(QUI, nome), "rb") as f:
        testo = f.read()
    return testo.replace(b"@VERSIONE@", versione.encode()).replace(b"@CONTATTO@", contatto.encode())


def avvia(programma, argomenti, stdout=subprocess.PIPE):
    """Restituisce (stato, uscita, errore); l'uscita con gli a capo di Linux."""
    p = subprocess.run(EMULATORE + [programma] + argomenti, input=SESSIONE, stdout=stdout,
                       stderr=subprocess.PIPE, timeout=ATTESA)
    uscita = (p.stdout or b"").replace(b"\r\n", b"\n")
    return p.returncode, uscita, p.stderr


def scrive(programma, argomenti, testo):
    for a in argomenti:
        stato, uscita, errore = avvia(programma, [a])
        controlla(stato == 0, "%s: stato %r, atteso 0" % (a, stato))
        controlla(uscita == testo, "%s: uscita %r" % (a, uscita))
        controlla(errore == b"", "%s: errore standard %r" % (a, errore))


def caso_aiuto(programma, versione, contatto):
    """--help e -h: l'aiuto sull'uscita standard, stato 0."""
    scrive(programma, ["--help", "-h"], atteso("aiuto.txt", versione, contatto))


def caso_versione(programma, versione, contatto):
    """--version e -V: versione, copyright e licenza sull'uscita standard, stato 0."""
    scrive(programma, ["--version", "-V"], atteso("versione.txt", versione, contatto))


# Gli argomenti e quello che il messaggio deve nominare.
SBAGLIATI = [
    (["--aiuto"], "--aiuto"),
    (["-v"], "-v"),
    (["--help=1"], "--help=1"),
    (["-"], "-"),
    (["nome scuola"], "nome scuola"),
    (["--help", "--version"], "--version"),
    (["-h", "-h"], "-h"),
    (["uno", "due"], "uno"),
]


def caso_sbagliati(programma, versione, contatto):
    """Un argomento sconosciuto, o piu' di uno: il messaggio sull'errore standard, stato 2,
    nessuna sessione."""
    for argomenti, nominato in SBAGLIATI:
        stato, uscita, errore = avvia(programma, argomenti)
        messaggio = ("registro: argomento non riconosciuto: %s\n"
                     "Provare \"registro --help\" per maggiori informazioni.\n" % nominato)
        controlla(stato == 2, "%r: stato %r, atteso 2" % (argomenti, stato))
        controlla(uscita == b"", "%r: uscita %r" % (argomenti, uscita[:80]))
        controlla(errore == messaggio.encode(), "%r: errore standard %r" % (argomenti, errore))


def caso_uscita_piena(programma, versione, contatto):
    """--help e --version su /dev/full: lo stesso errore e lo stato 1 di una sessione."""
    for a in ["--help", "--version"]:
        with open("/dev/full", "wb") as pieno:
            stato, _, errore = avvia(programma, [a], stdout=pieno)
        controlla(stato == 1, "%s: stato %r, atteso 1" % (a, stato))
        controlla(errore == USCITA_PERDUTA, "%s: errore standard %r" % (a, errore))


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    programma, versione, contatto = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    return esegui(CASI, sys.argv[4:], programma, versione, contatto)


if __name__ == "__main__":
    sys.exit(main())
