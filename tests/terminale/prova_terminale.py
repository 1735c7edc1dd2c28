#!/usr/bin/env python3
"""Prove di registro su uno pseudo-terminale vero.

Uso: prova_terminale.py PROGRAMMA [CASO...]
Con EMULATORE nell'ambiente (wine) il programma gira attraverso quello.

Ogni caso avvia PROGRAMMA su un nuovo pseudo-terminale, come farebbe una shell:
un processo capo tiene la sessione e mette il programma in un suo gruppo in primo
piano, cosi' Ctrl-C e Ctrl-Z arrivano al programma come da tastiera. Il capo
riferisce su un tubo quando il programma si ferma, riparte o finisce.
"""

import os
import pty
import resource
import select
import signal
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from casi import Errore, controlla, esegui  # noqa: E402

PAUSA = b"Premere un tasto per continuare . . . "
NOME_SCUOLA = b"Inserisci il nome della scuola : "
PULISCI = b"\x1b[H\x1b[2J\x1b[3J"
EMULATORE = os.environ.get("EMULATORE", "").split()
ATTESA = 20.0 if EMULATORE else 5.0  # secondi al massimo per ogni cosa attesa


def capo(programma, term, tubo, eco, ignorati):
    """Nel figlio di pty.fork: fa da shell con il controllo dei lavori, poi esce."""
    try:
        if not eco:
            modi = termios.tcgetattr(0)
            modi[3] &= ~termios.ECHO
            termios.tcsetattr(0, termios.TCSANOW, modi)
        via_r, via_w = os.pipe()
        pid = os.fork()
        if pid == 0:
            os.setpgid(0, 0)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # Ctrl-\ e SIGABRT non lasciano core
            # Come una shell: Python ignora SIGPIPE e SIGXFSZ, il programma li riceve predefiniti.
            for segnale in (signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(segnale, signal.SIG_DFL)
            for segnale in ignorati:  # come nohup
                signal.signal(segnale, signal.SIG_IGN)
            os.close(via_w)
            os.read(via_r, 1)  # solo quando il gruppo e' in primo piano
            env = dict(os.environ, TERM=term)
            comando = EMULATORE + [programma]
            os.execvpe(comando[0], comando, env)
        os.setpgid(pid, pid)
        os.tcsetpgrp(0, pid)
        os.write(via_w, b"x")
        os.write(tubo, b"pid %d\n" % pid)
        while True:
            _, st = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
            if os.WIFSTOPPED(st):
                os.write(tubo, b"fermato\n")
            elif os.WIFCONTINUED(st):
                os.write(tubo, b"ripreso\n")
            elif os.WIFEXITED(st):
                os.write(tubo, b"uscito %d\n" % os.WEXITSTATUS(st))
                break
            else:
                os.write(tubo, b"segnale %d\n" % os.WTERMSIG(st))
                break
    finally:
        os._exit(0)


class Sessione:
    def __init__(self, programma, term="xterm", eco=True, ignorati=()):
        tubo_r, tubo_w = os.pipe()
        guida, fd = pty.fork()
        if guida == 0:
            os.close(tubo_r)
            capo(programma, term, tubo_w, eco, ignorati)
        os.close(tubo_w)
        self.fd, self.guida, self.tubo = fd, guida, tubo_r
        self.uscita = b""
        self.letto = 0  # fin dove attendi() ha gia' cercato
        self.eventi = b""
        self.pid = int(self.evento().split()[1])
        self.iniziale = termios.tcgetattr(fd)  # il capo ha gia' tolto l'eco, se doveva

    def scrivi(self, dati):
        os.write(self.fd, dati)

    def incolla(self, dati):
        """Scrive dati come un'incollatura, leggendo intanto l'uscita: il terminale tiene solo
        4 KB battuti in anticipo, e il programma si ferma se nessuno legge quello che scrive."""
        os.set_blocking(self.fd, False)
        try:
            while dati:
                fino_a = time.time() + ATTESA
                pronti, scrivibili, _ = select.select([self.fd, self.tubo], [self.fd], [], ATTESA)
                controlla(pronti or scrivibili, "il terminale non accetta piu' nulla")
                if scrivibili:
                    try:
                        dati = dati[os.write(self.fd, dati[:256]):]
                    except BlockingIOError:
                        pass
                if pronti:
                    self._raccogli(fino_a)
        finally:
            os.set_blocking(self.fd, True)

    def fine(self, attesa=ATTESA):
        """L'evento con cui il programma finisce, dopo aver raccolto tutta la sua uscita."""
        e = self.evento(attesa)
        prima = -1
        while len(self.uscita) != prima:  # finche' il terminale da' ancora qualcosa
            prima = len(self.uscita)
            self._raccogli(time.time() + 0.2)
        return e

    def _raccogli(self, fino_a):
        pronti, _, _ = select.select([self.fd, self.tubo], [], [], max(0, fino_a - time.time()))
        for f in pronti:
            try:
                dati = os.read(f, 4096)
            except OSError:  # il terminale si chiude quando esce l'ultimo processo
                dati = b""
            if f == self.fd:
                self.uscita += dati
            else:
                self.eventi += dati
        return bool(pronti)

    def attendi(self, testo):
        """Attende che testo compaia nell'uscita dopo l'ultimo trovato."""
        fino_a = time.time() + ATTESA
        while True:
            k = self.uscita.find(testo, self.letto)
            if k >= 0:
                self.letto = k + len(testo)
                return
            if time.time() > fino_a or not self._raccogli(fino_a):
                raise Errore("non arriva %r; ultima uscita: %r" % (testo, self.uscita[-200:]))

    def evento(self, attesa=ATTESA):
        fino_a = time.time() + attesa
        while b"\n" not in self.eventi:
            if time.time() > fino_a or not self._raccogli(fino_a):
                return None
        riga, self.eventi = self.eventi.split(b"\n", 1)
        return riga.decode()

    def silenzio(self, secondi=0.3):
        """Vero se in quei secondi il programma non scrive nulla e non cambia stato."""
        prima = len(self.uscita)
        fino_a = time.time() + secondi
        while time.time() < fino_a:
            self._raccogli(fino_a)
        return len(self.uscita) == prima and not self.eventi

    def modi(self):
        return termios.tcgetattr(self.fd)

    def grezzo(self):
        lflag = self.modi()[3]
        return not lflag & (termios.ICANON | termios.ECHO)

    def chiudi(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.guida, 0)
        os.close(self.fd)
        os.close(self.tubo)


def alla_pausa(s, ingresso=b"Scuola\nI\n0\n"):
    s.scrivi(ingresso)
    s.attendi(PAUSA)
    controlla(s.silenzio(), "il programma non resta in attesa del tasto")
    controlla(s.grezzo(), "durante la pausa eco e righe dovrebbero essere spenti")


def esci_bene(s, nome=b"Fine\n"):
    """Dal nome della scuola, o dal menu' se nome e' vuoto, fino all'uscita con stato 0."""
    s.scrivi(nome)
    s.attendi(b"Digita una scelta e premi invio : ")
    s.scrivi(b"E\n")
    s.attendi(PAUSA)
    s.scrivi(b"q")
    controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")
    controlla(s.modi() == s.iniziale, "il terminale non e' tornato com'era")


def caso_pausa(programma):
    """La pausa attende un tasto e il tasto non entra nell'ingresso."""
    s = Sessione(programma)
    try:
        alla_pausa(s)
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        controlla(not s.grezzo(), "dopo la pausa il terminale doveva tornare normale")
        s.scrivi(b"Nuova\n")
        s.attendi(b"\t\t\t\tNuova\r\n")
        controlla(b"kNuova" not in s.uscita, "il tasto della pausa e' finito nel nome")
        esci_bene(s, b"")
    finally:
        s.chiudi()


def caso_anticipo(programma):
    """I tasti battuti prima della pausa non vanno persi."""
    s = Sessione(programma)
    try:
        s.scrivi(b"Scuola\nI\n0\nxNuova\n")
        s.attendi(PAUSA)
        s.attendi(b"\t\t\t\tNuova\r\n")
        esci_bene(s, b"")
    finally:
        s.chiudi()


def caso_segnali(programma):
    """Ctrl-C, SIGTERM e SIGHUP durante la pausa: fine, e il terminale torna com'era."""
    modi = [("Ctrl-C", lambda s: s.scrivi(b"\x03"), signal.SIGINT),
            ("SIGTERM", lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM),
            ("SIGHUP", lambda s: os.kill(s.pid, signal.SIGHUP), signal.SIGHUP),
            ("Ctrl-\\", lambda s: s.scrivi(b"\x1c"), signal.SIGQUIT)]
    for nome, manda, segnale in modi:
        s = Sessione(programma)
        try:
            alla_pausa(s)
            manda(s)
            e = s.evento()
            controlla(e == "segnale %d" % segnale, "%s: atteso il segnale, avuto %r" % (nome, e))
            controlla(s.modi() == s.iniziale, "%s: il terminale non e' tornato com'era" % nome)
        finally:
            s.chiudi()


def caso_sospensione(programma):
    """Ctrl-Z restituisce il terminale; alla ripresa la stessa pausa attende ancora."""
    s = Sessione(programma)
    try:
        alla_pausa(s)
        s.scrivi(b"\x1a")
        controlla(s.evento() == "fermato", "Ctrl-Z doveva fermare il programma")
        controlla(s.modi() == s.iniziale, "da fermo il terminale doveva essere com'era")
        os.kill(s.pid, signal.SIGCONT)
        controlla(s.evento() == "ripreso", "SIGCONT doveva far ripartire il programma")
        controlla(s.silenzio(), "dopo la ripresa la pausa doveva attendere ancora")
        controlla(s.grezzo(), "dopo la ripresa la pausa doveva riprendere il terminale")
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        esci_bene(s)
    finally:
        s.chiudi()


def caso_pulizia(programma):
    """Ogni schermata comincia pulendo: su un terminale con le sequenze, con TERM=dumb
    con un salto pagina, tante volte quante in un file per lo stesso ingresso."""
    ingresso = b"Scuola\nV\n"
    in_file = subprocess.run([programma], input=ingresso, stdout=subprocess.PIPE).stdout
    schermate = in_file.count(b"\f")
    for term, pulizia in (("xterm", PULISCI), ("dumb", b"\f")):
        s = Sessione(programma, term)
        try:
            s.attendi(NOME_SCUOLA)
            controlla(s.uscita.startswith(pulizia), "TERM=%s: inizio %r" % (term, s.uscita[:12]))
            s.scrivi(ingresso)
            s.attendi(PAUSA)
            s.scrivi(b"k")
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\x04")  # Ctrl-D a inizio riga: fine dell'ingresso
            controlla(s.evento() == "uscito 0", "TERM=%s: la fine dell'ingresso chiude con 0" % term)
            contate = s.uscita.count(pulizia)
            controlla(contate == schermate, "TERM=%s: %d pulizie per %d schermate" % (term, contate, schermate))
            controlla(s.modi() == s.iniziale, "TERM=%s: il terminale non e' com'era" % term)
        finally:
            s.chiudi()


def caso_raffica(programma):
    """Una raffica battuta alla pausa: ogni pausa prende il tasto suo e ogni lettura la sua riga."""
    s = Sessione(programma)
    try:
        alla_pausa(s, b"Scuola\nx\n")
        # il tasto, la scuola SA, la scelta x, il suo tasto, la scuola SB, E e il tasto finale
        s.scrivi(b"kSA\nx\nzSB\nE\nq")
        s.attendi(b"\t\t\t\tSA\r\n")
        s.attendi(b"Scelta non consentita")
        s.attendi(b"\t\t\t\tSB\r\n")
        s.attendi(b"Programma terminato.")
        e = s.evento()
        controlla(e == "uscito 0", "atteso lo stato 0, avuto %r" % e)
        controlla(s.modi() == s.iniziale, "il terminale non e' tornato com'era")
    finally:
        s.chiudi()


def incollatura():
    """Circa 5 KB: un inserimento, elenchi, scelte non consentite, tasti di piu' byte."""
    pezzi = [b"Scuola\nI\n20\n"]
    for k in range(20, 0, -1):
        pezzi.append(b"Cognome%02d\nNome%02d\n%dB\n%d\n" % (k, k, k % 5 + 1, k % 10 + 1))
    pezzi.append(b"k")  # la pausa dopo l'inserimento
    tasti = [b"a", b"\xc3\xa8", b"\x1b[A", b" ", b"\x1bOP", b"\n", b"7"]
    giro = 0
    while sum(map(len, pezzi)) < 5000:
        if giro % 20 == 0:  # un elenco: dieci pause
            dieci = b"".join(tasti[(giro + j) % len(tasti)] for j in range(10))
            pezzi.append(b"Elenco%03d\nV\n" % giro + dieci)
        else:
            pezzi.append(b"Altra%03d\nx\n" % giro + tasti[giro % len(tasti)])
        giro += 1
    pezzi.append(b"Fine\nE\nq")
    return b"".join(pezzi)


def caso_incolla(programma):
    """Un'incollatura di 5 KB con tante pause da' lo stesso dialogo a ogni prova.
    Senza eco: l'eco la fa il terminale quando i tasti arrivano, non il programma."""
    dati = incollatura()
    dialoghi = []
    for prova in (1, 2):
        s = Sessione(programma, eco=False)
        try:
            s.attendi(NOME_SCUOLA)
            s.incolla(dati)
            e = s.fine(4 * ATTESA)
            controlla(e == "uscito 0", "prova %d: atteso lo stato 0, avuto %r" % (prova, e))
            controlla(s.modi() == s.iniziale, "prova %d: il terminale non e' com'era" % prova)
            dialoghi.append(s.uscita)
        finally:
            s.chiudi()
    pause = dati.count(b"\nx\n") + 10 * dati.count(b"\nV\n") + 2
    contate = dialoghi[0].count(PAUSA)
    controlla(contate == pause, "%d pause invece di %d" % (contate, pause))
    controlla(b"\t\t\t\tFine\r\n" in dialoghi[0], "l'ultima scuola non e' Fine")
    controlla(dialoghi[0] == dialoghi[1], "le due prove danno dialoghi diversi")


def caso_tasti(programma):
    """Tasti di piu' byte, o che sembrano l'inizio di uno, con il nome della scuola battuto dopo:
    la pausa prende solo i byte del tasto, e il nome arriva intero."""
    casi = [  # tasto, secondi prima del resto, resto, il nome che ne viene
        (b"\xe8", 0, b"Scuola\n", b"Scuola"),  # Latin-1: non e' UTF-8
        (b"\xc3", 0, b"Scuola\n", b"Scuola"),  # primo byte senza seguito
        (b"\xff", 0, b"Scuola\n", b"Scuola"),
        (b"\x1b", 0, b"Scuola\n", b"Scuola"),  # ESC da solo
        (b"\xc3\xa8", 0, b"Scuola\n", b"Scuola"),
        (b"\xe2\x82\xac", 0, b"Scuola\n", b"Scuola"),
        (b"\x1b[A", 0, b"Scuola\n", b"Scuola"),  # freccia
        (b"\x1bOP", 0, b"Scuola\n", b"Scuola"),  # F1
        (b"\x1b[1;5C", 0, b"Scuola\n", b"Scuola"),  # Ctrl e freccia
        (b"\x1b", 0.5, b"[Scuola\n", b"[Scuola"),  # dopo l'attesa ESC e' un tasto da solo
    ]
    for tasto, attesa, resto, nome in casi:
        s = Sessione(programma)
        try:
            alla_pausa(s)
            if attesa:
                s.scrivi(tasto)
                s.attendi(NOME_SCUOLA)
                time.sleep(attesa)
                s.scrivi(resto)
            else:
                s.scrivi(tasto + resto)
            try:
                s.attendi(b"\t\t\t\t" + nome + b"\r\n")
            except Errore as e:
                raise Errore("tasto %r: %s" % (tasto, e))
            esci_bene(s, b"")
        finally:
            s.chiudi()


def muori(programma, segnali, dove):
    """Per ogni segnale: una sessione, il segnale alla pausa o alla riga, e il terminale com'era."""
    for segnale in segnali:
        nome = "segnale %d alla %s" % (segnale, dove)
        s = Sessione(programma)
        try:
            alla_pausa(s)
            if dove == "riga":  # dopo una pausa, alla lettura del nome della scuola
                s.scrivi(b"k")
                s.attendi(NOME_SCUOLA)
                controlla(s.silenzio(), "%s: il programma non attende" % nome)
            os.kill(s.pid, segnale)
            e = s.evento()
            controlla(e == "segnale %d" % segnale, "%s: il programma non e' finito, %r" % (nome, e))
            controlla(s.modi() == s.iniziale, "%s: il terminale non e' tornato com'era" % nome)
        finally:
            s.chiudi()


# I segnali che terminano il programma, oltre a quelli di caso_segnali e a quelli di un guasto.
FATALI = [getattr(signal, n) for n in (
    "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGABRT", "SIGPIPE", "SIGTRAP", "SIGSYS", "SIGXCPU",
    "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSTKFLT") if hasattr(signal, n)]
FATALI += [signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX]


def caso_segnali_fatali(programma):
    """Ogni segnale che termina il programma, alla pausa, lascia il terminale com'era; alcuni
    anche alla lettura di una riga."""
    muori(programma, FATALI, "pausa")
    muori(programma, [signal.SIGUSR1, signal.SIGALRM, signal.SIGABRT], "riga")


def caso_segnali_guasto(programma):
    """I segnali di un guasto alla pausa (senza sanitizzatori, che li tengono per se')."""
    muori(programma, [signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL], "pausa")


def caso_ignorati(programma):
    """Un segnale ignorato all'avvio (nohup) resta ignorato, anche durante la pausa."""
    ignorati = (signal.SIGHUP, signal.SIGUSR1, signal.SIGALRM)
    s = Sessione(programma, ignorati=ignorati)
    try:
        alla_pausa(s)
        for segnale in ignorati:
            os.kill(s.pid, segnale)
        controlla(s.silenzio(), "un segnale ignorato ha fermato la pausa")
        controlla(s.grezzo(), "un segnale ignorato ha rimesso il terminale")
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        for segnale in ignorati:
            os.kill(s.pid, segnale)
        controlla(s.silenzio(), "un segnale ignorato ha fermato la lettura")
        esci_bene(s)
    finally:
        s.chiudi()


def caso_console_windows(programma):
    """Sulla console di Windows (Wine): la pausa attende un tasto che non entra nell'ingresso."""
    # La console di Wine disegna lo schermo: le tabulazioni diventano spazi e gli spazi
    # in fondo alla riga spariscono, per questo si cercano i testi senza.
    # Prima di battere si attende che legga: solo allora mette il terminale in modo grezzo.
    def batti(invito, tasti):
        s.attendi(invito)
        fino_a = time.time() + ATTESA
        while not s.grezzo() and time.time() < fino_a:
            time.sleep(0.05)
        s.scrivi(tasti)

    s = Sessione(programma)
    try:
        batti(NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(b"Digita una scelta e premi invio :", b"I\r")
        batti(b"premi invio :", b"0\r")
        s.attendi(PAUSA.rstrip())
        controlla(s.silenzio(1.0), "il programma non resta in attesa del tasto")
        s.scrivi(b"k")
        batti(NOME_SCUOLA.rstrip(), b"Nuova\r")
        s.attendi(b"Nuova")
        batti(b"Digita una scelta e premi invio :", b"E\r")
        controlla(b"kNuova" not in s.uscita, "il tasto della pausa e' finito nel nome")
        s.attendi(PAUSA.rstrip())
        s.scrivi(b"q")
        controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")
    finally:
        s.chiudi()


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}


def main():
    # Senza casi scelti: quello della console di Windows con un emulatore, gli altri senza.
    adatti = [n for n in CASI if (n == "console_windows") == bool(EMULATORE)]
    return esegui(CASI, sys.argv[2:] or adatti, os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
