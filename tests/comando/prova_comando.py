#!/usr/bin/env python3
"""Prove della riga di comando di registro: per ogni caso lo stato, l'uscita standard e
l'errore standard, byte per byte. Con EMULATORE nell'ambiente (wine) il programma gira
attraverso quello.

Uso: prova_comando.py PROGRAMMA VERSIONE CONTATTO [CASO...]
Con SORGENTI nell'ambiente, la cartella dei sorgenti: --version deve nominarne il commit.
"""

import os
import shutil
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(QUI))
from casi import controlla, esegui  # noqa: E402

EMULATORE = os.environ.get("EMULATORE", "").split()
ATTESA = 60 if EMULATORE else 10  # secondi
# Se il programma avviasse la sessione, questa la farebbe vedere nell'uscita.
SESSIONE = b"Scuola\nE\n"
USCITA_PERDUTA = b"registro: impossibile scrivere l'uscita del programma\n"


def windows(programma):
    return programma.endswith(".exe")


def errore_atteso(programma, testo):
    """L'errore standard byte per byte: su Windows, anche in un file, ogni riga finisce con
    "\r\n" come l'uscita standard."""
    return testo.replace(b"\n", b"\r\n") if windows(programma) else testo


def git(*argomenti):
    p = subprocess.run(["git", "-C", os.environ["SORGENTI"]] + list(argomenti),
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return p.stdout.decode().strip() if p.returncode == 0 else None


def origine():
    """Da dove viene il programma, come deve dirlo --version: dai sorgenti, qui con git."""
    sorgenti = os.path.realpath(os.environ["SORGENTI"])
    if not shutil.which("git") or git("rev-parse", "--show-toplevel") is None:
        return "senza git"
    if os.path.realpath(git("rev-parse", "--show-toplevel")) != sorgenti:
        return "senza git"
    cambiati = git("--no-optional-locks", "status", "--porcelain", "--untracked-files=no")
    return "commit " + git("rev-parse", "--short=12", "HEAD") + ("-modificato" if cambiati else "")


def atteso(nome, versione, contatto):
    with open(os.path.join(QUI, nome), "rb") as f:
        testo = f.read()
    testo = testo.replace(b"@VERSIONE@", versione.encode()).replace(b"@CONTATTO@", contatto.encode())
    if b"@ORIGINE@" in testo:
        testo = testo.replace(b"@ORIGINE@", origine().encode())
    return testo


def avvia(programma, argomenti, stdout=subprocess.PIPE, ambiente=None):
    """Restituisce (stato, uscita, errore); l'uscita con gli a capo di Linux."""
    p = subprocess.run(EMULATORE + [programma] + argomenti, input=SESSIONE, stdout=stdout,
                       stderr=subprocess.PIPE, timeout=ATTESA,
                       env=dict(os.environ, **(ambiente or {})))
    uscita = (p.stdout or b"").replace(b"\r\n", b"\n")
    return p.returncode, uscita, p.stderr


# L'aiuto e la versione non dipendono dalla lingua dell'ambiente.
LINGUE = [{}, {"LANG": "C", "LC_ALL": "C"}, {"LANG": "it_IT.ISO-8859-1", "LC_ALL": ""}]


def scrive(programma, argomenti, testo):
    for a in argomenti:
        for lingua in LINGUE:
            stato, uscita, errore = avvia(programma, [a], ambiente=lingua)
            controlla(stato == 0, "%s %r: stato %r, atteso 0" % (a, lingua, stato))
            controlla(uscita == testo, "%s %r: uscita %r" % (a, lingua, uscita))
            controlla(errore == b"", "%s %r: errore standard %r" % (a, lingua, errore))


def caso_aiuto(programma, versione, contatto):
    """--help e -h: l'aiuto della piattaforma sull'uscita standard, in UTF-8, stato 0."""
    nome = "aiuto_windows.txt" if windows(programma) else "aiuto_posix.txt"
    scrive(programma, ["--help", "-h"], atteso(nome, versione, contatto))


def caso_barra_domanda(programma, versione, contatto):
    """/? e' l'aiuto su Windows; altrove un argomento sconosciuto."""
    if windows(programma):
        scrive(programma, ["/?"], atteso("aiuto_windows.txt", versione, contatto))
        return
    stato, uscita, errore = avvia(programma, ["/?"])
    controlla(stato == 2 and uscita == b"", "/?: stato %r, uscita %r" % (stato, uscita[:80]))
    controlla(errore.startswith(b"registro: argomento non riconosciuto: /?\n"),
              "/?: errore standard %r" % errore)


def caso_versione(programma, versione, contatto):
    """--version e -V: versione con il commit, copyright e licenza sull'uscita standard."""
    scrive(programma, ["--version", "-V"], atteso("versione.txt", versione, contatto))


def percorso_windows(percorso):
    # Nel prefisso di Wine Z: e' la radice del sistema.
    return "Z:" + os.path.abspath(percorso).replace("/", "\\")


def caso_file(programma, versione, contatto):
    """Un file o una cartella dati al programma, come trascinandoli sopra registro.exe: su
    Windows un messaggio che lo nomina e dice come si usa, con stato 2; altrove l'argomento
    non riconosciuto."""
    cartella = tempfile.mkdtemp()
    try:
        # Lettere fuori da ogni tabella codici dell'Europa occidentale: non si perdono.
        nome_file = os.path.join(cartella, "elenco \u011f\u0131 citt\u00e0.txt")
        with open(nome_file, "w") as f:
            f.write("Rossi\n")
        nome = percorso_windows if windows(programma) else os.path.abspath
        for argomenti in ([nome(nome_file)], [nome(cartella)], ["-x", nome(nome_file)],
                          ["--help", nome(cartella)]):
            # In UTF-8 anche se chi avvia la prova ha LC_ALL=C: Wine toglierebbe gli accenti.
            stato, uscita, errore = avvia(programma, argomenti,
                                          ambiente={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
            nominato = next(a for a in argomenti if not a.startswith("-"))
            if windows(programma):
                messaggio = ("registro non apre file:\n  %s\n"
                             "Si usa scrivendo alla tastiera: avviarlo con un doppio clic su registro.exe,\n"
                             "senza trascinarvi sopra nulla, e rispondere alle sue domande. Le istruzioni\n"
                             "sono in LEGGIMI.txt, accanto a registro.exe.\n"
                             % nominato)
            else:
                messaggio = ("registro: argomento non riconosciuto: %s\n"
                             "Provare \"registro --help\" per maggiori informazioni.\n"
                             % (argomenti[0] if len(argomenti) == 1 or argomenti[0] == "-x"
                                else argomenti[1]))
            controlla(stato == 2, "%r: stato %r, atteso 2" % (argomenti, stato))
            controlla(uscita == b"", "%r: uscita %r" % (argomenti, uscita[:80]))
            controlla(errore == errore_atteso(programma, messaggio.encode()),
                      "%r: errore standard %r" % (argomenti, errore))
    finally:
        shutil.rmtree(cartella)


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
        controlla(errore == errore_atteso(programma, messaggio.encode()),
                  "%r: errore standard %r" % (argomenti, errore))


def caso_uscita_piena(programma, versione, contatto):
    """--help e --version su /dev/full: lo stesso errore e lo stato 1 di una sessione."""
    for a in ["--help", "--version"]:
        with open("/dev/full", "wb") as pieno:
            stato, _, errore = avvia(programma, [a], stdout=pieno)
        controlla(stato == 1, "%s: stato %r, atteso 1" % (a, stato))
        controlla(errore == errore_atteso(programma, USCITA_PERDUTA),
                  "%s: errore standard %r" % (a, errore))


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    programma, versione, contatto = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    return esegui(CASI, sys.argv[4:], programma, versione, contatto)


if __name__ == "__main__":
    sys.exit(main())
