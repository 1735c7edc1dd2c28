#!/usr/bin/env python3
"""Prove di registro quando l'uscita non si puo' scrivere o l'ingresso e' chiuso.

Uso: prova_uscita.py PROGRAMMA CARTELLA_SESSIONI [CASO...]
"""

import os
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from casi import Errore, controlla, esegui  # noqa: E402

MESSAGGIO = b"registro: impossibile scrivere l'uscita del programma\n"
ATTESA = 20  # secondi: il programma deve fermarsi ben prima


def senza_fine(tubo):
    """Scrive per sempre scelte non consentite: il programma non finirebbe mai da solo."""
    try:
        while True:
            os.write(tubo, b"Scuola\nx\n" * 512)
    except OSError:
        pass
    finally:
        os.close(tubo)


def avvia(programma, stdout, prima=None):
    """Avvia il programma su un ingresso senza fine; restituisce (stato, errore standard)."""
    r, w = os.pipe()
    scrittore = threading.Thread(target=senza_fine, args=(w,), daemon=True)
    p = subprocess.Popen([programma], stdin=r, stdout=stdout, stderr=subprocess.PIPE,
                         preexec_fn=prima)
    os.close(r)
    scrittore.start()
    try:
        _, errore = p.communicate(timeout=ATTESA)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        raise Errore("il programma non si ferma e continua a leggere")
    return p.returncode, errore


def caso_disco_pieno(programma, sessioni):
    """Uscita su /dev/full: messaggio, stato 1, e si ferma subito."""
    with open("/dev/full", "wb") as pieno:
        stato, errore = avvia(programma, pieno)
    controlla(stato == 1, "stato %r, atteso 1" % stato)
    controlla(errore == MESSAGGIO, "errore standard: %r" % errore)


def caso_tubo_chiuso(programma, sessioni):
    """Chi legge l'uscita se n'e' andato e SIGPIPE e' ignorato: messaggio e stato 1."""
    r, w = os.pipe()
    os.close(r)
    ignora = lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    try:
        stato, errore = avvia(programma, w, ignora)
    finally:
        os.close(w)
    controlla(stato == 1, "stato %r, atteso 1" % stato)
    controlla(errore == MESSAGGIO, "errore standard: %r" % errore)


def caso_head(programma, sessioni):
    """Con SIGPIPE predefinito, registro | head -c 100 finisce per il segnale, come gli altri."""
    head = subprocess.Popen(["head", "-c", "100"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    predefinito = lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    try:
        stato, _ = avvia(programma, head.stdin, predefinito)
    finally:
        head.stdin.close()
    letto = head.stdout.read()
    head.wait()
    controlla(len(letto) == 100, "head ha letto %d byte" % len(letto))
    controlla(stato in (-signal.SIGPIPE, 1), "stato %r" % stato)


def caso_uscita_chiusa(programma, sessioni):
    """Uscita standard chiusa: messaggio e stato 1."""
    stato, errore = avvia(programma, None, lambda: os.close(1))
    controlla(stato == 1, "stato %r, atteso 1" % stato)
    controlla(errore == MESSAGGIO, "errore standard: %r" % errore)


def caso_ingresso_chiuso(programma, sessioni):
    """Ingresso standard chiuso (<&-): come un ingresso vuoto."""
    with open(os.path.join(sessioni, "fine_subito.out"), "rb") as f:
        atteso = f.read()
    p = subprocess.run([programma], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       preexec_fn=lambda: os.close(0), timeout=ATTESA)
    controlla(p.returncode == 0, "stato %r, atteso 0" % p.returncode)
    controlla(p.stdout == atteso, "uscita %r" % p.stdout[:80])
    controlla(p.stderr == b"", "errore standard: %r" % p.stderr)


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    return esegui(CASI, sys.argv[3:], os.path.abspath(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
