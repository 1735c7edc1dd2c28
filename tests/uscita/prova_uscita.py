#!/usr/bin/env python3
"""Prove di registro quando l'uscita non si puo' scrivere, l'ingresso e' chiuso o non si
legge, o uno dei due non attende (non bloccante).

Uso: prova_uscita.py PROGRAMMA CARTELLA_SESSIONI [CASO...]
"""

import fcntl
import os
import pty
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from casi import Errore, controlla, esegui  # noqa: E402

MESSAGGIO = b"registro: impossibile scrivere l'uscita del programma\n"
MESSAGGIO_INGRESSO = b"registro: impossibile leggere l'ingresso\n"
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


def sessione(sessioni, nome):
    """L'ingresso e l'uscita attesa di una sessione di prova."""
    with open(os.path.join(sessioni, nome + ".in"), "rb") as f, \
            open(os.path.join(sessioni, nome + ".out"), "rb") as g:
        return f.read(), g.read()


def caso_ingresso_non_bloccante(programma, sessioni):
    """Un tubo non bloccante in ingresso, che riceve la sessione dopo mezzo secondo: il
    programma attende, e il dialogo e' quello di un ingresso che attende."""
    ingresso, atteso = sessione(sessioni, "sessione_intera")
    bloccante = subprocess.run([programma], input=ingresso, stdout=subprocess.PIPE, timeout=ATTESA)
    controlla(bloccante.stdout == atteso, "con l'ingresso bloccante l'uscita e' gia' diversa")
    r, w = os.pipe()
    os.set_blocking(r, False)

    def scrivi_dopo():
        time.sleep(0.5)
        try:
            os.write(w, ingresso)
        except BrokenPipeError:  # il programma e' gia' finito: lo dice il controllo dell'uscita
            pass
        finally:
            os.close(w)

    p = subprocess.Popen([programma], stdin=r, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(r)
    scrittore = threading.Thread(target=scrivi_dopo)
    scrittore.start()
    try:
        uscita, errore = p.communicate(timeout=ATTESA)
    finally:
        scrittore.join()
    controlla(p.returncode == 0, "stato %r, atteso 0; errore standard %r" % (p.returncode, errore))
    controlla(uscita == bloccante.stdout, "uscita diversa: %r" % uscita[-80:])


def caso_ingresso_cartella(programma, sessioni):
    """Una cartella in ingresso non si legge: messaggio e stato 1, dopo l'uscita che c'era."""
    _, atteso = sessione(sessioni, "fine_subito")

    def da_cartella(errore):
        cartella = os.open(sessioni, os.O_RDONLY | os.O_DIRECTORY)
        try:
            return subprocess.run([programma], stdin=cartella, stdout=subprocess.PIPE,
                                  stderr=errore, timeout=ATTESA)
        finally:
            os.close(cartella)

    p = da_cartella(subprocess.PIPE)
    controlla(p.returncode == 1, "stato %r, atteso 1" % p.returncode)
    controlla(p.stderr == MESSAGGIO_INGRESSO, "errore standard: %r" % p.stderr)
    controlla(p.stdout == atteso, "uscita %r" % p.stdout[:80])
    # Sullo stesso tubo si vede l'ordine: prima tutta l'uscita, poi il messaggio.
    insieme = da_cartella(subprocess.STDOUT).stdout
    controlla(insieme == atteso + MESSAGGIO_INGRESSO, "uscita ed errore insieme: %r" % insieme[-80:])


def caso_ingresso_eio(programma, sessioni):
    """Un terminale chiuso dall'altra parte (EIO, senza SIGHUP perche' non e' quello di
    controllo): messaggio e stato 1."""
    guida, terminale = pty.openpty()
    p = subprocess.Popen([programma], stdin=terminale, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    os.close(terminale)
    os.write(guida, b"Scuola\n")
    time.sleep(0.3)
    os.close(guida)
    uscita, errore = p.communicate(timeout=ATTESA)
    controlla(p.returncode == 1, "stato %r, atteso 1" % p.returncode)
    controlla(errore == MESSAGGIO_INGRESSO, "errore standard: %r" % errore)
    controlla(uscita.endswith(b"Digita una scelta e premi invio : \n"), "uscita %r" % uscita[-80:])


def caso_uscita_non_bloccante(programma, sessioni):
    """Un tubo non bloccante e piccolo in uscita, letto piano: arriva tutto il dialogo."""
    ingresso, atteso = sessione(sessioni, "sessione_lunga")
    r, w = os.pipe()
    fcntl.fcntl(w, fcntl.F_SETPIPE_SZ, 4096)
    os.set_blocking(w, False)
    p = subprocess.Popen([programma], stdin=subprocess.PIPE, stdout=w, stderr=subprocess.PIPE)
    os.close(w)
    p.stdin.write(ingresso)
    p.stdin.close()
    letto = b""
    fino_a = time.time() + ATTESA
    while time.time() < fino_a:
        time.sleep(0.01)
        pezzo = os.read(r, 512)
        if not pezzo:
            break
        letto += pezzo
    os.close(r)
    p.wait(timeout=ATTESA)
    errore = p.stderr.read()
    controlla(p.returncode == 0, "stato %r, atteso 0; errore standard %r" % (p.returncode, errore))
    controlla(len(atteso) > 3 * 4096, "la sessione deve riempire il tubo piu' volte")
    controlla(letto == atteso, "arrivati %d byte su %d" % (len(letto), len(atteso)))


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    return esegui(CASI, sys.argv[3:], os.path.abspath(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
