#!/usr/bin/python3
"""Prove di registro su uno pseudo-terminale vero.

Uso: prova_terminale.py PROGRAMMA [CASO...]
Con EMULATORE nell'ambiente (wine) il programma gira attraverso quello.

Ogni caso avvia PROGRAMMA con pexpect su un nuovo pseudo-terminale, attraverso capo.py, che
fa da shell: mette il programma in un suo gruppo in primo piano, cosi' Ctrl-C e Ctrl-Z
arrivano come da tastiera, e riferisce quando si ferma, riparte o finisce. Si batte solo
quando il programma attende (da /proc, mai da un silenzio), e quello che si vede si legge
dallo schermo di pyte; i byte grezzi solo dove contano loro.
"""

import codecs
import functools
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(QUI))
sys.path.insert(0, QUI)
from casi import Errore, controlla, esegui  # noqa: E402
import capo  # noqa: E402
import testi  # noqa: E402
import pexpect  # noqa: E402
import pyte  # noqa: E402

# I testi del programma vengono dalle sessioni, attraverso testi.py. Dove la console di Wine
# toglie gli spazi in fondo a una riga, si cercano senza.
PAUSA = testi.PAUSA.encode()
NOME_SCUOLA = testi.NOME_SCUOLA.encode()
MENU = testi.INVITO_MENU.rstrip().encode()
NUMERO = testi.INVITO_NUMERO.rstrip().encode()
COGNOME, INVITO_NOME, INVITO_CLASSE, VOTO = (i.lstrip("\t").encode() for i in testi.INVITI_ALUNNO)
CHIAVE = testi.INVITO_CHIAVE.encode()
ANCORA = testi.ANCORA.rstrip().encode()
ELENCO = testi.ELENCO_TESTA.strip().encode()
ALUNNO_1 = (testi.ALUNNO_INSERITO % 1).strip().encode()
TERMINATO = testi.TERMINATO.encode()
SCELTA_NON_CONSENTITA = testi.SCELTA_NON_CONSENTITA.encode()
NUMERO_NON_VALIDO = testi.NUMERO_NON_VALIDO.encode()
TROPPO_LUNGO = testi.troppo_lungo(19).strip().encode()  # il limite del cognome e del nome
# Le etichette della scheda nell'elenco, e quella del cognome nella ricerca.
ETICHETTA_COGNOME, ETICHETTA_NOME, ETICHETTA_CLASSE, ETICHETTA_VOTO = (
    e.lstrip("\n\t").encode() for e in testi.ETICHETTE_ELENCO)
TROVATO_COGNOME = testi.ETICHETTE_RICERCA[0].lstrip("\t").encode()


def trovati(quanti, su):
    return testi.trovati(quanti, su).encode()

PULISCI = b"\x1b[H\x1b[2J\x1b[3J"
EMULATORE = os.environ.get("EMULATORE", "").split()
MODIFICA = os.environ.get("MODIFICA") == "1"  # il programma legge le righe con Readline
# Secondi al massimo per ogni cosa attesa. In un prefisso di Wine appena fatto i primi tasti
# a volte restano fermi una decina di secondi.
ATTESA = 40.0 if EMULATORE else 5.0


class Video(pyte.Screen):
    """Lo schermo di pyte che tiene anche ogni schermata prima che la si pulisca."""

    def __init__(self, colonne, righe):
        super().__init__(colonne, righe)
        self.passate = []

    def erase_in_display(self, how=0, *argomenti, **opzioni):
        if how == 2 and any(r.strip() for r in self.display):
            self.passate.append([r.rstrip() for r in self.display])
        super().erase_in_display(how, *argomenti, **opzioni)


def righe_del_testo(testo, codifica, colonne=None):
    """Il testo come lo disegna un terminale: righe senza spazi in fondo, tabulazioni fatte
    spazi, con colonne le righe piu' lunghe a capo. Un testo che comincia con una
    tabulazione comincia la sua riga."""
    if isinstance(testo, bytes):
        testo = testo.decode(codifica, errors="replace")
    righe = [r.expandtabs(8) if k or r.startswith("\t") else r
             for k, r in enumerate(testo.replace("\r\n", "\n").split("\n"))]
    if colonne:
        righe = [r[k:k + colonne] for r in righe for k in range(0, max(len(r), 1), colonne)]
    return [r.rstrip() for r in righe]


def nello_schermo(righe, testo, codifica, colonne=None):
    """Vero se le righe dello schermo mostrano il testo. Un testo di una riga puo' andare a
    capo in fondo allo schermo di colonne; uno su piu' righe comincia in fondo a una riga e
    continua all'inizio delle righe dopo."""
    cercate = righe_del_testo(testo, codifica)
    if len(cercate) == 1:
        return cercate[0] in "".join(r.ljust(colonne or 0) for r in righe)
    for k in range(len(righe) - len(cercate) + 1):
        if not righe[k].endswith(cercate[0]) or not righe[k + len(cercate) - 1].startswith(cercate[-1]):
            continue
        if all(righe[k + j] == cercate[j] for j in range(1, len(cercate) - 1)):
            return True
    return False


class Sessione:
    def __init__(self, programma, term="xterm", comando=None, ingresso=None, uscita=None,
                 ambiente=None, eco=True, ignorati=(), finestra=(24, 80), codifica="utf-8",
                 modi=None, errore=None, shell=False):
        """comando, se c'e', sostituisce il programma dopo l'emulatore. term None: senza TERM.
        finestra: righe e colonne del terminale, (0, 0) se non ne dice la misura. codifica:
        quella con cui il terminale disegna i byte. modi ed errore: come per capo.Capo. shell:
        il capo fa come bash (capo.py)."""
        # La console di Wine legge e scrive il terminale nella codifica della lingua: UTF-8,
        # anche se chi avvia la prova ha LC_ALL=C.
        lingua = {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"} if EMULATORE else {}
        env = dict(os.environ, **dict(lingua, **(ambiente or {})))
        env.pop("TERM", None)
        if term is not None:
            env["TERM"] = term
        for nome in ("COLUMNS", "LINES"):
            if ambiente is None or nome not in ambiente:
                env.pop(nome, None)
        env = {n: v for n, v in env.items() if v is not None}  # None: la variabile non c'e'
        self.codifica = codifica
        self.video = Video(max(finestra[1], 1), max(finestra[0], 1))
        self.flusso = pyte.Stream(self.video)
        self.decodifica = codecs.getincrementaldecoder(codifica)(errors="replace")
        # Readline c'e' a ogni TERM; non con INSIDE_EMACS, che manda righe intere.
        self.modifica = MODIFICA and "INSIDE_EMACS" not in (ambiente or {})
        self.uscita = b""
        self.in_fretta = False  # pyte disegna dopo: intanto si legge e si scrive e basta
        self.chiuso = False
        self.letto_file = 0  # fin dove attendi_file() ha gia' trovato
        self.capo = capo.Capo(EMULATORE + (comando or [programma]), env, finestra, eco,
                              ingresso, uscita, ignorati, registro=self, attesa=ATTESA,
                              anche=["wineserver"] if EMULATORE else [],
                              grezzo=self.modifica or bool(EMULATORE), modi=modi, errore=errore,
                              shell=shell)
        self.p, self.fd, self.pid = self.capo.p, self.capo.fd, self.capo.pid
        self.iniziale = self.capo.iniziale  # senza eco, se doveva
        self.segna()

    # -- il registro di pexpect: ogni byte letto va nell'uscita e sullo schermo
    def write(self, dati):
        self.uscita += dati
        if not self.in_fretta:
            self.flusso.feed(self.decodifica.decode(dati))

    def flush(self):
        pass

    def scrivi(self, dati):
        self.p.send(dati)

    def incolla(self, dati):
        """Scrive dati come un'incollatura, leggendo intanto l'uscita: il terminale tiene solo
        4 KB battuti in anticipo, e il programma si ferma se nessuno legge quello che scrive."""
        os.set_blocking(self.fd, False)
        # Fra due pezzi non si disegna: un tasto spezzato attenderebbe il seguito troppo.
        self.in_fretta, dal = True, len(self.uscita)
        try:
            while dati:
                pronti, scrivibili, _ = select.select([self.fd], [self.fd], [], ATTESA)
                controlla(pronti or scrivibili, "il terminale non accetta piu' nulla")
                if scrivibili:
                    # Pezzi fino a un a capo: un tasto di piu' byte spezzato fra due scritture,
                    # sotto carico, verrebbe dopo i 100 ms in cui la pausa ne attende il seguito.
                    pezzo = dati[:256]
                    if len(dati) > 256 and b"\n" in pezzo:
                        pezzo = pezzo[:pezzo.rindex(b"\n") + 1]
                    try:
                        dati = dati[self.p.send(pezzo):]
                    except BlockingIOError:
                        pass
                if pronti:
                    self._raccogli()
        finally:
            os.set_blocking(self.fd, True)
            self.in_fretta = False
            self.flusso.feed(self.decodifica.decode(self.uscita[dal:]))

    def _raccogli(self, attesa=0):
        """Legge tutto quello che il terminale ha, attendendo al piu' attesa secondi che ci sia
        qualcosa, dal terminale o dal capo. Un terminale vuoto non ha piu' nulla per via."""
        if not self.chiuso:
            select.select([self.fd, self.capo.ev], [], [], attesa)
        while not self.chiuso:
            try:
                self.p.read_nonblocking(65536, 0)
            except pexpect.TIMEOUT:
                break
            except pexpect.EOF:  # il terminale si chiude quando esce l'ultimo processo
                self.chiuso = True
        self.capo.leggi_eventi()

    def segna(self):
        """Da qui cercano visto() e nuovi()."""
        self.segno = (len(self.uscita), len(self.video.passate))

    def nuovi(self):
        """I byte arrivati dall'ultimo segno."""
        return self.uscita[self.segno[0]:]

    def attende(self):
        """Vero se il programma attende un tasto: l'attesa di capo.py, come nella campagna;
        con Readline o Wine anche il terminale non canonico."""
        return self.capo.attende()

    def attendi(self, *testi):
        """Attende che il programma attenda, con tutto quello che ha scritto a video; con dei
        testi, controlla che lo schermo ne mostri uno e dice quale."""
        fino_a = time.time() + ATTESA
        while True:
            self._raccogli()
            finito = [r for r in self.capo.eventi.decode().split("\n") if r.startswith(("uscito", "segnale"))]
            if finito:
                raise Errore("il programma e' finito (%s); a video: %r" % (finito[0], self.righe_a_video()))
            if self.attende():
                self._raccogli()
                break
            if time.time() > fino_a:
                raise Errore("il programma non attende; a video: %r" % self.righe_a_video())
            time.sleep(0.002)
        if not testi:
            return None
        for testo in testi:
            if nello_schermo(self.righe_a_video(), testo, self.codifica, self.video.columns):
                return testo
        raise Errore("a video manca %r: %r" % (testi, self.righe_a_video()))

    def visto(self, *testi, da=None):
        """Vero se dall'ultimo segno (o da quello dato) le schermate, pulite poi o ancora a
        video, hanno mostrato i testi, uno dopo l'altro (due anche nella stessa schermata)."""
        schermate = self.schermate(da)
        k = 0
        for testo in testi:
            while k < len(schermate) and not nello_schermo(schermate[k], testo, self.codifica, self.video.columns):
                k += 1
            if k == len(schermate):
                return False
        return True

    def schermate(self, da=None):
        """Le schermate dall'ultimo segno (o da quello dato): quelle pulite poi e quella a video."""
        return self.video.passate[(da or self.segno)[1]:] + [self.righe_a_video()]

    def vede(self, testo):
        return nello_schermo(self.righe_a_video(), testo, self.codifica, self.video.columns)

    def attendi_file(self, percorso, testo):
        """Attende che il programma attenda, e controlla che nel file percorso, dove va
        l'uscita, dopo l'ultimo testo trovato ci sia testo; restituisce tutto il file."""
        self.attendi()
        with open(percorso, "rb") as f:
            dati = f.read()
        k = dati.find(testo, self.letto_file)
        controlla(k >= 0, "nel file manca %r; ultima uscita: %r" % (testo, dati[-200:]))
        self.letto_file = k + len(testo)
        return dati

    def evento(self, attesa=ATTESA):
        """Il prossimo evento del capo, intanto leggendo il terminale; None se non arriva."""
        fino_a = time.time() + attesa
        while True:
            e = self.capo.evento()
            if e is not None:
                return e
            if time.time() > fino_a:
                return None
            self._raccogli(max(0, min(fino_a - time.time(), 0.05)))

    def fine(self, attesa=ATTESA):
        """L'evento con cui il programma finisce, con tutta la sua uscita: fino a quando il
        terminale si chiude."""
        e = self.evento(attesa)
        fino_a = time.time() + ATTESA
        while not self.chiuso and time.time() < fino_a:
            self._raccogli(0.05)
        return e

    def modi(self):
        return termios.tcgetattr(self.fd)

    def finestra(self, righe, colonne):
        """Cambia la misura della finestra, come la cambia chi la trascina: il kernel manda
        SIGWINCH al gruppo in primo piano."""
        self._raccogli()  # quello che era gia' scritto va disegnato alla misura di prima
        self.p.setwinsize(righe, colonne)
        self.ridimensiona_video(righe, colonne)

    def ridimensiona_video(self, righe, colonne):
        self.video.resize(righe, colonne)
        # pyte tiene le tabulazioni della misura di prima; xterm le ha ogni 8 colonne
        self.video.tabstops = set(range(8, colonne, 8))

    def righe_a_video(self):
        """Lo schermo come lo vede chi lo guarda, riga per riga, senza gli spazi in fondo."""
        return [r.rstrip() for r in self.video.display]

    def righe_intere(self):
        """Le righe a video, con quelle andate a capo in fondo alla finestra rimesse insieme."""
        intere = []
        for k, r in enumerate(self.video.display):
            if k and len(self.video.display[k - 1].rstrip()) == self.video.columns:
                intere[-1] += r.rstrip()
            else:
                intere.append(r.rstrip())
        return intere

    def grezzo(self):
        lflag = self.modi()[3]
        return not lflag & (termios.ICANON | termios.ECHO)

    def chiudi(self):
        self.capo.chiudi()

    def __enter__(self):
        return self

    def __exit__(self, *errore):
        self.chiudi()


def alla_pausa(s, ingresso=b"Scuola\nI\n0\n"):
    """Batte ingresso e attende la pausa: fermo nella lettura del tasto, terminale grezzo."""
    s.scrivi(ingresso)
    s.attendi(PAUSA)
    controlla(attende_ancora(s, PAUSA), "il programma non resta in attesa del tasto")
    controlla(s.grezzo(), "durante la pausa eco e righe dovrebbero essere spenti")


def esci_bene(s, nome=b"Fine\n"):
    """Dal nome della scuola, o dal menu' se nome e' vuoto, fino all'uscita con stato 0."""
    s.scrivi(nome)
    s.attendi(MENU)
    s.scrivi(b"E\n")
    s.attendi(PAUSA)
    s.scrivi(b"q")
    controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")
    controlla(s.modi() == s.iniziale, "il terminale non e' tornato com'era")


def ridisegnata(s, testo, tutta=True):
    """Vero se dall'ultimo segno e' arrivata la pulizia e lo schermo, dall'alto, mostra testo
    e, se tutta, sotto nient'altro."""
    righe, attese = s.righe_a_video(), righe_del_testo(testo, s.codifica, s.video.columns)
    return (PULISCI in s.nuovi() and righe[:len(attese)] == attese
            and not (tutta and any(righe[len(attese):])))


def caso_pausa(programma):
    """La pausa attende un tasto e il tasto non entra nell'ingresso."""
    with Sessione(programma) as s:
        alla_pausa(s)
        s.segna()
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"Nuova\n")
        s.attendi(b"\t\t\t\tNuova\r\n")
        controlla(not s.visto(b"kNuova"), "il tasto della pausa e' finito nel nome")
        esci_bene(s, b"")


def caso_anticipo(programma):
    """I tasti battuti prima della pausa non vanno persi."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\nI\n0\nxNuova\n")
        s.attendi(b"\t\t\t\tNuova\r\n")
        controlla(s.visto(PAUSA, b"\t\t\t\tNuova\r\n"), "prima della scuola Nuova doveva esserci la pausa")
        esci_bene(s, b"")


def caso_sospensione(programma):
    """Ctrl-Z restituisce il terminale; alla ripresa la stessa pausa attende ancora, e con
    Readline la schermata torna a video com'era."""
    with Sessione(programma) as s:
        alla_pausa(s)
        s.scrivi(b"\x1a")
        controlla(s.evento() == "fermato", "Ctrl-Z doveva fermare il programma")
        controlla(s.modi() == s.iniziale, "da fermo il terminale doveva essere com'era")
        s.segna()
        os.kill(s.pid, signal.SIGCONT)
        controlla(s.evento() == "ripreso", "SIGCONT doveva far ripartire il programma")
        controlla(attende_ancora(s, PAUSA), "dopo la ripresa la pausa doveva attendere ancora")
        if s.modifica:
            controlla(ridisegnata(s, b"\r\n\r\n\t" + PAUSA), "dopo fg la pausa non e' ridisegnata: %r"
                      % s.righe_a_video())
        controlla(s.grezzo(), "dopo la ripresa la pausa doveva riprendere il terminale")
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        esci_bene(s)


def caso_pulizia(programma):
    """Ogni schermata comincia pulendo: su un terminale con le sequenze, con TERM=dumb
    con un salto pagina, tante volte quante in un file per lo stesso ingresso."""
    ingresso = b"Scuola\nV\n"
    in_file = subprocess.run([programma], input=ingresso + b"Fine\nE\n",
                             stdout=subprocess.PIPE).stdout
    schermate = in_file.count(b"\f")
    for term, pulizia in (("xterm", PULISCI), ("dumb", b"\f")):
        with Sessione(programma, term) as s:
            s.attendi(NOME_SCUOLA)
            controlla(s.uscita.startswith(pulizia), "TERM=%s: inizio %r" % (term, s.uscita[:12]))
            s.scrivi(ingresso)
            s.attendi(PAUSA)
            s.scrivi(b"k")
            esci_bene(s)
            contate = s.uscita.count(pulizia)
            controlla(contate == schermate, "TERM=%s: %d pulizie per %d schermate" % (term, contate, schermate))
            controlla(s.modi() == s.iniziale, "TERM=%s: il terminale non e' com'era" % term)


def caso_raffica(programma):
    """Una raffica battuta alla pausa: ogni pausa prende il tasto suo e ogni lettura la sua riga."""
    with Sessione(programma) as s:
        alla_pausa(s, b"Scuola\nx\n")
        s.segna()
        # il tasto, la scuola SA, la scelta x, il suo tasto, la scuola SB, E e il tasto finale
        s.scrivi(b"kSA\nx\nzSB\nE\nq")
        e = s.fine()
        controlla(e == "uscito 0", "atteso lo stato 0, avuto %r" % e)
        in_fila = (b"\t\t\t\tSA\r\n", SCELTA_NON_CONSENTITA, b"\t\t\t\tSB\r\n", TERMINATO)
        controlla(s.visto(*in_fila), "a video non si sono visti, in fila, %r" % (in_fila,))
        controlla(s.modi() == s.iniziale, "il terminale non e' tornato com'era")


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
        with Sessione(programma, eco=False) as s:
            s.attendi(NOME_SCUOLA)
            s.segna()
            s.incolla(dati)
            e = s.fine(4 * ATTESA)
            controlla(e == "uscito 0", "prova %d: atteso lo stato 0, avuto %r" % (prova, e))
            controlla(s.modi() == s.iniziale, "prova %d: il terminale non e' com'era" % prova)
            if prova == 1:
                fine = s.visto(b"\t\t\t\tFine\r\n", TERMINATO)
            dialoghi.append(s.uscita)
    # Le pause si contano nei byte: quelle dell'elenco scorrono via dallo schermo.
    pause = dati.count(b"\nx\n") + 10 * dati.count(b"\nV\n") + 2
    contate = dialoghi[0].count(PAUSA)
    controlla(contate == pause, "%d pause invece di %d" % (contate, pause))
    controlla(fine, "l'ultima scuola non e' Fine")
    # Gli stessi byte: anche le sequenze e i tempi delle scritture non cambiano il dialogo.
    controlla(dialoghi[0] == dialoghi[1], "le due prove danno dialoghi diversi")


def caso_tasti(programma):
    """Tasti di piu' byte, o che sembrano l'inizio di uno, con il nome della scuola battuto dopo:
    la pausa prende solo i byte del tasto, e il nome arriva intero."""
    casi = [  # tasto, 1 se il resto si batte solo quando il programma attende, resto, il nome
        (b"\xe8", 0, b"Scuola\n", b"Scuola"),  # Latin-1: non e' UTF-8
        (b"\xc3", 0, b"Scuola\n", b"Scuola"),  # primo byte senza seguito
        (b"\xff", 0, b"Scuola\n", b"Scuola"),
        (b"\x1b", 0, b"Scuola\n", b"Scuola"),  # ESC da solo
        (b"\xc3\xa8", 0, b"Scuola\n", b"Scuola"),
        (b"\xe2\x82\xac", 0, b"Scuola\n", b"Scuola"),
        (b"\x1b[A", 0, b"Scuola\n", b"Scuola"),  # freccia
        (b"\x1bOP", 0, b"Scuola\n", b"Scuola"),  # F1
        (b"\x1b[1;5C", 0, b"Scuola\n", b"Scuola"),  # Ctrl e freccia
        (b"\x1b", 1, b"[Scuola\n", b"[Scuola"),  # dopo l'attesa ESC e' un tasto da solo
    ]
    for tasto, dopo, resto, nome in casi:
        with Sessione(programma) as s:
            alla_pausa(s)
            if dopo:  # la pausa attende il seguito fino alla sua scadenza, poi prende ESC
                s.scrivi(tasto)
                s.attendi(NOME_SCUOLA)
                s.scrivi(resto)
            else:
                s.scrivi(tasto + resto)
            try:
                s.attendi(b"\t\t\t\t" + nome + b"\r\n")
            except Errore as e:
                raise Errore("tasto %r: %s" % (tasto, e))
            esci_bene(s, b"")


# La tabella dei segnali sta in casi.txt: una riga segnale.DOVE.SEGNALE per caso, cosi' un
# segnale che non va non nasconde gli altri. Qui come si arriva in DOVE.
def fino_alla_riga(s):
    """Dopo una pausa, alla lettura del nome della scuola."""
    alla_pausa(s)
    s.scrivi(b"k")
    s.attendi(NOME_SCUOLA)
    controlla(attende_ancora(s, NOME_SCUOLA), "il programma non attende la riga")


def a_meta_riga(s):
    """Con Readline, a meta' del cognome."""
    s.scrivi(b"Scuola\rI\r1\r")
    s.attendi(COGNOME)
    s.scrivi(b"Ros")
    s.attendi(b"Ros")


def all_invio(s):
    """Con Readline, mentre il voto si accetta: il segnale parte subito dopo Invio."""
    s.scrivi(b"Scuola\rI\r1\rVerdi\rLuca\r2B\r")
    s.attendi(VOTO)
    s.scrivi(b"9\r")


def dopo_una_raffica(s):
    """Con Readline, subito dopo una raffica di tasti al voto."""
    s.scrivi(b"Scuola\rI\r1\rVerdi\rLuca\r2B\r")
    s.attendi(VOTO)
    s.scrivi(b"9" + b"x\x7f" * 40)


# Dove arriva il segnale: come ci si arriva, e in quanti secondi il programma deve finire
# (mentre lavora, subito: un segnale non aspetta la prossima lettura).
DOVE_ARRIVA = {"pausa": (alla_pausa, ATTESA), "riga": (fino_alla_riga, ATTESA),
               "meta_riga": (a_meta_riga, ATTESA), "invio": (all_invio, 1.0),
               "raffica": (dopo_una_raffica, 1.0)}
# tasto-SEGNALE: il segnale lo manda il terminale, dal tasto che batte chi e' davanti.
TASTI_DEI_SEGNALI = {"SIGINT": b"\x03", "SIGQUIT": b"\x1c"}


def numero_del_segnale(nome):
    """SIGTERM, SIGRTMIN+5: il numero, come lo conosce Python su questo sistema."""
    base, _, piu = nome.partition("+")
    controlla(hasattr(signal, base), "segnale sconosciuto: %s" % nome)
    return int(getattr(signal, base)) + int(piu or 0)


def prova_segnale(programma, dove, come):
    """Il segnale come, arrivato in dove: il programma finisce per quello, e il terminale
    torna com'era."""
    tasto = come.startswith("tasto-")
    nome = come[len("tasto-"):] if tasto else come
    segnale = numero_del_segnale(nome)
    prima, attesa = DOVE_ARRIVA[dove]
    with Sessione(programma) as s:
        prima(s)
        if tasto:
            s.scrivi(TASTI_DEI_SEGNALI[nome])
        else:
            os.kill(s.pid, segnale)
        e = s.evento(attesa)
        controlla(e == "segnale %d" % segnale, "%s in %s: atteso il segnale entro %g s, avuto %r"
                  % (come, dove, attesa, e))
        controlla(s.modi() == s.iniziale, "%s in %s: il terminale non e' tornato com'era" % (come, dove))


def attende_ancora(s, invito):
    """Vero se il programma attende ancora, con invito a video."""
    try:
        return s.attendi(invito) == invito
    except Errore:
        return False


def caso_ignorati(programma):
    """Un segnale ignorato all'avvio (nohup) resta ignorato, anche durante la pausa."""
    ignorati = (signal.SIGHUP, signal.SIGUSR1, signal.SIGALRM)
    with Sessione(programma, ignorati=ignorati) as s:
        alla_pausa(s)
        for segnale in ignorati:
            os.kill(s.pid, segnale)
        controlla(attende_ancora(s, PAUSA), "un segnale ignorato ha fermato la pausa")
        controlla(s.grezzo(), "un segnale ignorato ha rimesso il terminale")
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        for segnale in ignorati:
            os.kill(s.pid, segnale)
        controlla(attende_ancora(s, NOME_SCUOLA), "un segnale ignorato ha fermato la lettura")
        esci_bene(s)


# I tasti come li manda un terminale xterm.
SINISTRA, INIZIO, SU = b"\x1b[D", b"\x1b[H", b"\x1b[A"
F5, F12, PAGSU, INS = b"\x1b[15~", b"\x1b[24~", b"\x1b[5~", b"\x1b[2~"
IGNOTI = b"\x1b[15;2~\x1b[99z\x1bO5R"  # Maiuscole-F5 e sequenze che nessun tasto lega
INDIETRO = b"\x7f"
# La schermata ridisegnata: l'invito lo riscrive Readline, con la tabulazione fatta spazi.
RIDISEGNATA = b"\r\n\t" + ALUNNO_1 + b"\r\n\r\n        " + COGNOME


def inserisci_uno(s, cognome, resto=b"Anna\r3A\r7\r"):
    """Dal nome della scuola all'inserimento di un alunno, con i tasti dati per il cognome."""
    s.scrivi(b"Scuola\rI\r1\r")
    s.attendi(COGNOME)  # prima i tasti andrebbero al terminale in modo riga
    s.scrivi(cognome)
    s.attendi(INVITO_NOME)
    s.scrivi(resto)
    s.attendi(PAUSA)
    s.scrivi(b"k")


def elenco(s):
    """L'elenco visto dal menu': restituisce le righe dei cognomi."""
    s.attendi(NOME_SCUOLA)
    s.scrivi(b"\rV\r")
    s.attendi(ELENCO)
    controlla(s.vede(PAUSA), "l'elenco doveva finire alla pausa: %r" % s.righe_a_video())
    righe = s.righe_intere()
    s.scrivi(b"k")
    etichetta = ETICHETTA_COGNOME.decode()
    return [r.split(etichetta, 1)[1].encode(s.codifica) for r in righe if etichetta in r]


def con_cognome(programma, tasti, atteso, ambiente=None):
    with Sessione(programma, ambiente=ambiente) as s:
        inserisci_uno(s, tasti)
        cognomi = elenco(s)
        controlla(cognomi == [atteso], "tasti %r: nell'elenco %r, atteso %r" % (tasti, cognomi, atteso))
        esci_bene(s)


def caso_modifica(programma):
    """Frecce, Home e Canc all'indietro modificano la riga invece di finirci dentro."""
    casi = [(b"Rosi" + SINISTRA + b"s\r", b"Rossi"),
            (b"ossi" + INIZIO + b"R\r", b"Rossi"),
            (b"Nicol\xc3\xb2" + INDIETRO + b"o\r", b"Nicolo"),
            (b"Ros" + F5 + F12 + PAGSU + INS + IGNOTI + SINISTRA + b"s\r", b"Ross")]
    for tasti, atteso in casi:
        con_cognome(programma, tasti, atteso)
    # La lettera intera anche quando l'ambiente dice un'altra lingua.
    con_cognome(programma, casi[2][0], casi[2][1], {"LC_ALL": "C", "LANG": "C"})


def caso_cronologia(programma):
    """Su richiama la riga battuta prima; Tab alla ricerca completa un cognome del registro."""
    with Sessione(programma) as s:
        inserisci_uno(s, b"Bartolomei\r", SU + b"\r3A\r7\r")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rR\r")
        s.attendi(CHIAVE)
        s.scrivi(b"Bar\t\r")
        s.attendi(TROVATO_COGNOME + b"Bartolomei\r\n\t" + ETICHETTA_NOME + b"Bartolomei\r\n")
        s.attendi(trovati(1, 1))
        s.scrivi(b"2\r")
        esci_bene(s)


def caso_incolla_righe(programma):
    """Quattro righe incollate all'invito del cognome valgono come battute una per una."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Verdi\rLuca\r2B\r9\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rV\r")
        for testo in (ETICHETTA_COGNOME + b"Verdi\r\n", ETICHETTA_NOME + b"Luca\r\n", ETICHETTA_CLASSE + b"2B\r\n",
                      ETICHETTA_VOTO + b"9\r\n"):
            s.attendi(testo)
        s.attendi(PAUSA)
        s.scrivi(b"k")
        esci_bene(s)


def caso_sospensione_riga(programma):
    """Ctrl-Z a meta' di una riga; dopo fg la schermata, l'invito e la riga cominciata
    tornano a video."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ros")
        s.attendi(b"Ros")
        s.scrivi(b"\x1a")
        controlla(s.evento() == "fermato", "Ctrl-Z doveva fermare il programma")
        controlla(s.modi() == s.iniziale, "da fermo il terminale doveva essere com'era")
        s.segna()
        os.kill(s.pid, signal.SIGCONT)
        controlla(s.evento() == "ripreso", "SIGCONT doveva far ripartire il programma")
        s.attendi(COGNOME)
        controlla(ridisegnata(s, RIDISEGNATA + b"Ros"), "dopo fg la schermata non e' ridisegnata: %r"
                  % s.righe_a_video())
        s.scrivi(b"si\rAnna\r3A\r7\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        controlla(elenco(s) == [b"Rossi"], "la riga ripresa doveva dare Rossi")
        esci_bene(s)


def caso_ridisegna(programma):
    """Ctrl-L pulisce e riscrive tutta la schermata, non solo la riga dell'invito; poi la
    finestra si stringe, la schermata si riscrive ancora e la riga resta quella."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ro")
        s.attendi(COGNOME + b"Ro")
        s.segna()
        s.scrivi(b"\x0c")
        s.attendi(COGNOME + b"Ro")
        controlla(ridisegnata(s, RIDISEGNATA + b"Ro"), "Ctrl-L: la schermata non e' ridisegnata: %r"
                  % s.righe_a_video())
        # Una finestra piu' stretta dell'invito: la riga va a capo e resta intera.
        s.segna()
        s.finestra(24, 20)
        s.attendi()
        controlla(ridisegnata(s, RIDISEGNATA + b"Ro"), "20 colonne: la schermata non e' ridisegnata: %r"
                  % s.righe_a_video())
        s.scrivi(b"ssi\rAnna\r3A\r7\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        controlla(elenco(s) == [b"Rossi"], "dopo Ctrl-L la riga doveva restare")
        esci_bene(s)


def caso_terminale_semplice(programma):
    """A ogni TERM le righe si correggono: con TERM=dumb, vuoto o senza TERM nessun ESC a video
    (la pulizia e' un salto pagina), con un TERM che terminfo non conosce solo la pulizia.
    Senza Readline, o con INSIDE_EMACS, le sequenze dei tasti non finiscono nel nome."""
    atteso = b"Rossi" if MODIFICA else b"Rosis"
    for term, pulizia in (("dumb", b""), ("", b""), (None, b""), ("xterm-kitty", PULISCI)):
        with Sessione(programma, term) as s:
            inserisci_uno(s, b"Rosi" + SINISTRA + b"s\r")
            cognomi = elenco(s)
            controlla(cognomi == [atteso], "TERM=%r: nell'elenco %r, atteso %r" % (term, cognomi, atteso))
            esci_bene(s)
            sequenze = set(s.uscita.replace(pulizia or b"\x1b[H\x1b[2J\x1b[3J", b"").split(b"\x1b")[1:])
            controlla(not sequenze, "TERM=%r: sequenze di controllo %r" % (term, sequenze))
    con_cognome(programma, b"Rosi" + SINISTRA + b"s\r", b"Rosis", {"INSIDE_EMACS": "29.1,comint"})


def caso_nome_scomposto(programma):
    """Un cognome incollato con l'accento staccato (i e U+0300), 19 lettere a video, si accetta;
    l'elenco lo mostra composto, e la ricerca lo trova incollato allo stesso modo. Con Readline
    Tab completa anche un inizio scritto cosi'. Vale anche alla console di Windows (Wine)."""
    scomposto = "Castellazzi\u0300 Bellomo".encode()
    composto = "Castellazz\u00ec Bellomo".encode()
    with Sessione(programma) as s:
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"I\r")
        batti(s, NUMERO, b"1\r")
        batti(s, COGNOME.rstrip(), scomposto + b"\r")
        risposta = s.attendi(INVITO_NOME.rstrip(), TROPPO_LUNGO)
        controlla(risposta != TROPPO_LUNGO, "%r rifiutato come troppo lungo" % scomposto)
        s.scrivi(b"Ugo\r")
        batti(s, INVITO_CLASSE.rstrip(), b"3A\r")
        batti(s, VOTO.rstrip(), b"7\r")
        batti(s, PAUSA.rstrip(), b"k")
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"V\r")
        s.attendi(ELENCO)
        s.attendi(ETICHETTA_COGNOME + composto)
        batti(s, PAUSA.rstrip(), b"k")
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"R\r")
        ricerche = [scomposto + b"\r"]
        if s.modifica:  # senza la forma NFC di quello che e' battuto Tab non troverebbe nulla
            ricerche.append(scomposto[:-6] + b"\t\r")
        for k, tasti in enumerate(ricerche):
            batti(s, CHIAVE.rstrip(), tasti)
            s.attendi(TROVATO_COGNOME + composto)
            s.attendi(trovati(1, 1))
            batti(s, ANCORA, b"1\r" if k + 1 < len(ricerche) else b"2\r")
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"E\r")
        s.attendi(PAUSA.rstrip())
        s.scrivi(b"q")
        controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")
        controlla(EMULATORE or s.modi() == s.iniziale, "il terminale non e' tornato com'era")

# Le schede come le battono i casi della console di Windows, in UTF-8 come il terminale.
ALUNNI = (("Cant\u00f9", "Niccol\u00f2", "3A", "8"), ("Nowak", "\u0141ucja", "2B", "7"))


def batti(s, invito, tasti):
    """Attende che il programma, o la console di Wine, legga con invito a video; poi batte."""
    s.attendi(invito)
    s.scrivi(tasti)


def inserisci(s, alunni, attendi=None):
    """Dal menu' pronto, batte I e le schede; attendi cerca gli inviti (nel terminale se no)."""
    attendi = attendi or s.attendi
    inviti = [i.rstrip() for i in (COGNOME, INVITO_NOME, INVITO_CLASSE, VOTO)]
    attendi(MENU)
    s.scrivi(b"I\r")
    attendi(NUMERO)
    s.scrivi(b"%d\r" % len(alunni))
    for scheda in alunni:
        for invito, campo in zip(inviti, scheda):
            attendi(invito)
            s.scrivi(campo.encode() + b"\r")


def percorso_windows(percorso):
    # Nel prefisso di Wine Z: e' la radice del sistema.
    return "Z:" + os.path.abspath(percorso).replace("/", "\\")


def con_cmd(*parole):
    """cmd /c con questa riga. Wine mette fra virgolette ogni parola con uno spazio, come un
    percorso sotto "C:\\Users\\Mario Rossi"; la riga comincia con @ perche' cmd /c toglie la
    prima e l'ultima virgoletta di una riga che comincia con una virgoletta."""
    return ["cmd", "/c", "@"] + list(parole)


def caso_console_windows(programma):
    """Sulla console di Windows (Wine): la pausa attende un tasto che non entra nell'ingresso."""
    # La console di Wine disegna lo schermo: le tabulazioni diventano spazi e gli spazi
    # in fondo alla riga spariscono, per questo si cercano i testi senza.
    with Sessione(programma) as s:
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"I\r")
        batti(s, NUMERO, b"0\r")
        s.attendi(PAUSA.rstrip())
        controlla(attende_ancora(s, PAUSA), "il programma non resta in attesa del tasto")
        s.segna()
        s.scrivi(b"k")
        batti(s, NOME_SCUOLA.rstrip(), b"Nuova\r")
        batti(s, b"Nuova", b"E\r")
        controlla(not s.visto(b"kNuova"), "il tasto della pausa e' finito nel nome")
        s.attendi(PAUSA.rstrip())
        s.scrivi(b"q")
        controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")


def esci_dalla_console(s, attendi=None):
    """Dalla pausa dopo una schermata fino all'uscita con stato 0."""
    attendi = attendi or s.attendi
    for invito, tasti in ((PAUSA.rstrip(), b"k"), (NOME_SCUOLA.rstrip(), b"Scuola\r"),
                          (MENU, b"E\r"), (PAUSA.rstrip(), b"q")):
        attendi(invito)
        s.scrivi(tasti)
    controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")


def caso_console_windows_accenti(programma):
    """Alla console di Windows (Wine, terminale in UTF-8) i nomi battuti con gli accenti, anche
    fuori dalla codifica della console, si rivedono nell'elenco tali e quali."""
    with Sessione(programma) as s:
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        inserisci(s, ALUNNI)
        batti(s, PAUSA.rstrip(), b"k")
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"V\r")
        for cognome, nome, _, _ in ALUNNI:
            s.attendi(ETICHETTA_COGNOME + cognome.encode())
            s.attendi(ETICHETTA_NOME + nome.encode())
        esci_dalla_console(s)


def caso_console_windows_diciannove(programma):
    """Alla console di Windows un cognome di 19 caratteri, uno accentato, si accetta."""
    cognome = "Di Bartolomeo Cant\u00f9"
    with Sessione(programma) as s:
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        inserisci(s, ((cognome,),))
        risposta = s.attendi(INVITO_NOME.rstrip(), TROPPO_LUNGO)
        controlla(risposta != TROPPO_LUNGO, "%r rifiutato come troppo lungo" % cognome)
        s.scrivi("Niccol\u00f2\r".encode())
        for invito, tasti in ((INVITO_CLASSE.rstrip(), b"3A\r"), (VOTO.rstrip(), b"8\r"),
                              (PAUSA.rstrip(), b"k")):
            s.attendi(invito)
            s.scrivi(tasti)
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        batti(s, MENU, b"V\r")
        s.attendi(ETICHETTA_COGNOME + cognome.encode())
        esci_dalla_console(s)


def caso_console_windows_codici(programma):
    """Alla console in 850, 1252 o 65001 lo stesso nome battuto si tiene nello stesso UTF-8:
    l'elenco, mandato a un file, lo scrive cosi'."""
    with tempfile.TemporaryDirectory() as cartella:
        for codice in (850, 1252, 65001):
            uscita = os.path.join(cartella, "uscita%d.txt" % codice)
            comando = con_cmd("chcp", str(codice), ">", "nul", "&", percorso_windows(programma))
            with Sessione(programma, comando=comando, uscita=uscita) as s:
                def attendi(testo):
                    return s.attendi_file(uscita, testo)

                attendi(NOME_SCUOLA)
                s.scrivi(b"Scuola\r")
                inserisci(s, ALUNNI[:1], attendi)
                for invito, tasti in ((PAUSA, b"k"), (NOME_SCUOLA, b"Scuola\r"), (MENU, b"V\r")):
                    attendi(invito)
                    s.scrivi(tasti)
                dati = attendi(PAUSA)
                atteso = b"\t" + ETICHETTA_COGNOME + "Cant\u00f9\r\n\t".encode() + ETICHETTA_NOME + "Niccol\u00f2\r\n".encode()
                controlla(atteso in dati, "codice %d: nell'elenco manca %r" % (codice, atteso))
                s.scrivi(b"k")
                attendi(NOME_SCUOLA)
                s.scrivi(b"Scuola\r")
                attendi(MENU)
                s.scrivi(b"E\r")
                attendi(PAUSA)
                s.scrivi(b"q")
                controlla(s.evento() == "uscito 0", "codice %d: doveva finire con 0" % codice)


def caso_console_windows_byte_sparsi(programma):
    """Un byte fuori da ogni sequenza UTF-8, da un file in una vecchia codifica, si vede alla
    console come il carattere che e' nella codifica della console; l'UTF-8 resta tale."""
    with tempfile.TemporaryDirectory() as cartella:
        for codice, byte, visto in ((850, b"\x97", "\u00f9"), (1252, b"\xf9", "\u00f9"),
                                    (65001, b"\xf9", "\ufffd")):
            ingresso = os.path.join(cartella, "ingresso%d.txt" % codice)
            with open(ingresso, "wb") as f:
                # L'ingresso finisce alla domanda di un'altra ricerca: la ricerca resta a video.
                f.write(b"Scuola\nI\n1\nCant%s\nNiccol\xc3\xb2\n3A\n8\nScuola\nR\nCant%s\n"
                        % (byte, byte))
            comando = con_cmd("chcp", str(codice), ">", "nul", "&", percorso_windows(programma))
            with Sessione(programma, comando=comando, ingresso=ingresso) as s:
                controlla(s.fine() == "uscito 0", "codice %d: doveva finire con 0" % codice)
                for testo in (TROVATO_COGNOME + ("Cant%s" % visto).encode(), ETICHETTA_NOME + "Niccol\u00f2".encode()):
                    controlla(s.visto(testo), "codice %d: a video manca %r" % (codice, testo))


def caso_console_windows_titolo(programma):
    """Il titolo della finestra: "registro", poi con il nome della scuola, e di nuovo quello
    trovato dopo E, la fine dell'ingresso, l'uscita perduta e Ctrl-C. Lo legge prova_titolo.exe
    (PROVA_TITOLO), che avvia registro.exe nella sua console."""
    with Sessione(programma, comando=[os.environ["PROVA_TITOLO"], percorso_windows(programma)]) as s:
        e = s.fine(3 * ATTESA)
        testo = s.uscita.decode("utf-8", "replace")
        controlla(e == "uscito 0", "prova_titolo.exe: %r; uscita: %r" % (e, testo[-600:]))


def senza_sospensione(modi):
    """I modi del terminale senza il carattere che sospende: Ctrl-Z arriva alla console di
    Wine come un tasto, e non ferma Wine stesso."""
    modi[6][termios.VSUSP] = b"\0"  # _POSIX_VDISABLE
    return modi


# Wine a uno pseudo-terminale non passa il suono al terminale: lo scrive nella sua traccia.
SUONO_DI_WINE = b"fixme:console:write_console beep"


def riga_rifiutata(s, invito, tasti, riga, errore):
    """Con invito a video batte tasti, una riga che comincia con Ctrl-Z: il programma la
    scarta e suona (un BEL, o sotto Wine la sua traccia nel file errore), e sotto l'eco
    "^Z" della console riscrive riga, l'ultima riga non finita, dove si batte."""
    s.attendi(invito)
    s.segna()
    with open(errore, "rb") as f:
        suoni = f.read().count(SUONO_DI_WINE)
    s.scrivi(tasti)
    s.attendi()
    with open(errore, "rb") as f:
        suonato = f.read().count(SUONO_DI_WINE) > suoni
    controlla(BEL in s.nuovi() or suonato, "%r: il programma non suona" % tasti)
    righe, y = s.righe_a_video(), s.video.cursor.y
    eco = (b"^Z" + tasti[1:].rstrip(b"\r")).decode()
    attesa = righe_del_testo(riga, "utf-8")[0]
    controlla(y > 0 and righe[y - 1].endswith(eco), "%r: manca l'eco %r: %r" % (tasti, eco, righe))
    controlla(righe[y] == attesa and s.video.cursor.x == len(riga.decode().expandtabs(8)),
              "%r: l'invito non e' di nuovo sotto l'eco: %r" % (tasti, righe[y - 1:y + 1]))


def caso_console_windows_ctrl_z(programma):
    """Alla console di Windows una riga che comincia con Ctrl-Z, che per cmd e' la fine
    dell'ingresso, non chiude il programma: si scarta con un suono, l'ultima riga
    dell'invito torna, e l'inserimento va avanti fino all'elenco."""
    cartella = tempfile.mkdtemp()
    errore = os.path.join(cartella, "errore.txt")
    s = Sessione(programma, modi=senza_sospensione, errore=errore,
                 ambiente={"WINEDEBUG": "fixme+console"})
    try:
        # Il nome della scuola si batte tre righe sotto la domanda, dopo tre tabulazioni.
        riga_rifiutata(s, NOME_SCUOLA.rstrip(), b"\x1a\r", b"\t\t\t", errore)
        s.scrivi(b"Scuola\r")
        riga_rifiutata(s, MENU, b"\x1a\r", b"\t" + MENU + b" ", errore)
        s.scrivi(b"I\r")
        batti(s, b"premi invio :", b"1\r")
        for tasti in (b"\x1a\r", b"\x1aRossi\r"):
            riga_rifiutata(s, b"inserisci il cognome :", tasti, b"\tinserisci il cognome : ", errore)
        s.scrivi(b"Rossi\r")
        riga_rifiutata(s, b"Inserisci il nome :", b"\x1a\r", b"\tInserisci il nome : ", errore)
        s.scrivi(b"Anna\r")
        for invito, tasti in ((b"inserisci la classe :", b"3A\r"), (b"inserisci il voto :", b"7\r"),
                              (PAUSA.rstrip(), b"k"), (NOME_SCUOLA.rstrip(), b"Scuola\r"),
                              (MENU, b"V\r")):
            batti(s, invito, tasti)
        s.attendi(b"Cognome: Rossi")
        s.attendi(b"Nome : Anna")
        esci_dalla_console(s)
    finally:
        s.chiudi()
        shutil.rmtree(cartella)


def caso_console_windows_avanzi(programma):
    """Le righe battute dopo E e non lette dal programma non arrivano a chi legge la console
    dopo di lui: qui set /p di cmd, che le prenderebbe come sua risposta."""
    comando = con_cmd(percorso_windows(programma), "&", "set", "/p", "riga=resto?", "&",
                      "set", "riga")
    s = Sessione(programma, comando=comando)
    try:
        batti(s, NOME_SCUOLA.rstrip(), b"Scuola\r")
        # La pausa prende il primo tasto, "r": il resto resta nella console.
        batti(s, MENU, b"E\rriga1\rriga2\r")
        s.attendi(b"resto?")
        controlla(not a_video(s, "riga="), "set /p ha avuto una riga battuta per il programma")
        s.scrivi(b"dopo\r")
        e = s.fine()
        controlla(e == "uscito 0", "cmd /c: %r, atteso uscito 0" % e)
        controlla(a_video(s, "riga=dopo"), "set /p non ha letto la sua riga: %r" % s.righe_a_video())
    finally:
        s.chiudi()


MESSAGGIO_FILE = "registro non apre file:"
SBAGLIATO = "registro: argomento non riconosciuto: --sbagliato"


def a_video(s, testo):
    """Vero se il testo e' in una riga dello schermo. La console di Wine disegna uno spazio
    in fondo a una scrittura come un movimento del cursore: lo si cerca sullo schermo."""
    return any(testo in riga for riga in s.righe_a_video())


def caso_console_windows_attesa(programma):
    """Dopo un errore, in una console tutta sua (un doppio clic, un file trascinato), il
    programma attende un tasto prima di chiudere; da cmd no. Sotto Wine a uno
    pseudo-terminale la console ha un processo solo anche da una shell: da cmd /c ne ha due."""
    for argomenti, messaggio in ((["--sbagliato"], SBAGLIATO),
                                 ([percorso_windows(programma)], MESSAGGIO_FILE)):
        with Sessione(programma, comando=[programma] + argomenti) as s:
            s.attendi(messaggio.encode())
            controlla(attende_ancora(s, PAUSA), "%r: il programma non attende il tasto" % argomenti)
            s.scrivi(b"k")
            e = s.evento()
            controlla(e == "uscito 2", "%r: %r, atteso uscito 2" % (argomenti, e))
        with Sessione(programma, comando=con_cmd(percorso_windows(programma), *argomenti)) as s:
            e = s.fine()
            controlla(e == "uscito 2", "cmd /c %r: %r senza tasti, atteso uscito 2" % (argomenti, e))
            controlla(a_video(s, messaggio), "cmd /c %r: manca il messaggio" % argomenti)
            controlla(not a_video(s, PAUSA.rstrip().decode()), "cmd /c %r: non deve attendere" % argomenti)
    # Con l'ingresso da un file l'errore non attende: qualcuno ha avviato il programma apposta.
    with Sessione(programma, comando=[programma, "--sbagliato"], ingresso=os.devnull) as s:
        e = s.fine()
        controlla(e == "uscito 2", "ingresso da un file: %r, atteso uscito 2" % e)
        controlla(a_video(s, SBAGLIATO), "ingresso da un file: manca il messaggio")
        controlla(not a_video(s, PAUSA.rstrip().decode()), "ingresso da un file: non deve attendere")


# La tastiera e il video come li hanno gli utenti: codifiche, incollature, finestre, voci di
# terminfo e inputrc qualunque, segnali in ogni momento, nomi con controlli dentro.
BEL = b"\x07"
LATINO = "it_IT.ISO-8859-1"


def lingua_a_un_byte(cartella):
    """Una lingua ISO-8859-1 fatta con localedef in cartella; None se non si puo'."""
    if not shutil.which("localedef"):
        return None
    r = subprocess.run(["localedef", "-i", "it_IT", "-f", "ISO-8859-1",
                        os.path.join(cartella, LATINO)], capture_output=True)
    return cartella if os.path.isdir(os.path.join(cartella, LATINO)) or r.returncode in (0, 1) else None


def una_scheda(s, cognome, nome=b"Anna\r", resto=b"3A\r7\r"):
    """Dal nome della scuola all'inserimento di un alunno, ogni campo battuto a parte."""
    inserisci_uno(s, cognome, nome + resto)


def caso_codifiche(programma):
    """Una tastiera in ISO-8859-1 (anche senza la lingua installata) tiene ogni byte dove e'
    battuto; in UTF-8 un byte che non fa una lettera, anche il primo di una lettera senza
    seguito, vale la lettera di Latin-1 che scrive, dove e' stato battuto."""
    with tempfile.TemporaryDirectory() as cartella:
        # LC_CTYPE lo mette Python a chi avvia: qui la lingua la dice LANG.
        lingue = [{"LANG": LATINO, "LC_ALL": None, "LC_CTYPE": None}]  # non installata: dal nome
        if lingua_a_un_byte(cartella):
            lingue.append({"LANG": LATINO, "LC_ALL": None, "LC_CTYPE": None, "LOCPATH": cartella})
        for ambiente in lingue:
            with Sessione(programma, ambiente=ambiente, codifica="latin-1") as s:
                una_scheda(s, b"Citt\xe0\r", b"Niccol\xf2\r")
                s.attendi(NOME_SCUOLA)
                s.scrivi(b"\rV\r")
                s.attendi(ETICHETTA_COGNOME + b"Citt\xe0\r\n\t" + ETICHETTA_NOME + b"Niccol\xf2\r\n")
                s.attendi(PAUSA)
                s.scrivi(b"\xe8")  # alla pausa un byte e' un tasto intero
                esci_bene(s)
        # In UTF-8: il primo byte di una lettera, poi Invio o una freccia.
        with Sessione(programma) as s:
            una_scheda(s, b"Citt\xe0\r", b"Nicco\xc3" + SINISTRA + b"l\xc3\xb2\r")
            s.attendi(NOME_SCUOLA)
            s.segna()
            s.scrivi(b"\rV\r")
            elencato = (ETICHETTA_COGNOME + "Citt\u00e0\r\n\t".encode() + ETICHETTA_NOME +
                        "Niccol\u00f2\u00c3\r\n".encode())
            s.attendi(elencato)
            s.attendi(PAUSA)
            controlla(elencato in s.nuovi(), "nell'elenco manca %r" % elencato)
            s.scrivi(b"k")
            esci_bene(s)


def caso_incolla_tra_parentesi(programma):
    """I segni di un'incollatura tra parentesi si scartano e le righe valgono come battute;
    nemmeno un inputrc che la accende, riletto con C-x C-r, la fa accendere."""
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("set enable-bracketed-paste on\n")
        with Sessione(programma, ambiente={"HOME": casa, "INPUTRC": None}) as s:
            s.scrivi(b"Scuola\rI\r1\r")
            s.attendi(COGNOME)
            s.scrivi(b"\x18\x12")  # C-x C-r
            s.scrivi(b"\x1b[200~Verdi\rLuca\r2B\r9\r\x1b[201~")
            s.attendi(PAUSA)
            s.scrivi(b"k")
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\rV\r")
            for testo in (ETICHETTA_COGNOME + b"Verdi\r\n", ETICHETTA_NOME + b"Luca\r\n", ETICHETTA_CLASSE + b"2B\r\n",
                      ETICHETTA_VOTO + b"9\r\n"):
                s.attendi(testo)
            s.attendi(PAUSA)
            s.scrivi(b"k")
            esci_bene(s)
            controlla(b"\x1b[?2004h" not in s.uscita, "incollare tra parentesi si e' acceso")


def strace_senza_utenti(programma, casa, ambiente, tasti, comando_prima=()):
    """Una sessione sotto strace: nessun file del database degli utenti si apre."""
    traccia = os.path.join(casa, "traccia")
    if os.path.exists(traccia):  # di un'altra sessione, forse di un altro utente
        os.unlink(traccia)
    comando = list(comando_prima) + ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o",
                                     traccia, programma]
    with Sessione(programma, comando=comando, ambiente=ambiente) as s:
        s.attendi(NOME_SCUOLA)
        s.scrivi(tasti)
        s.attendi(MENU)
        s.scrivi(b"E\r")
        s.attendi(PAUSA)
        s.scrivi(b"q")
        e = s.evento()
        controlla(e == "uscito 0", "%r: atteso lo stato 0, avuto %r" % (tasti, e))
    with open(traccia) as f:
        aperti = f.read()
    for nome in ("/etc/passwd", "nsswitch.conf", "libnss_"):
        controlla(nome not in aperti, "%r: aperto %s" % (tasti, nome))


def caso_utenti(programma):
    """Il programma non cerca mai nel database degli utenti: ne' con Esc ~ o Esc & dopo
    ~nessuno, ne' senza HOME e con INPUTRC vuoto (anche per un uid che non c'e'), ne' con un
    $include ~utente nell'inputrc; e nel programma non ci sono le funzioni per farlo."""
    simboli = subprocess.run(["nm", programma], capture_output=True, text=True).stdout.split()
    dentro = [n for n in simboli if n.lstrip("_").startswith(("getpw", "setpwent", "endpwent"))
              and not n.startswith("__wrap_")]
    controlla(not dentro, "nel programma %r" % dentro)
    with tempfile.TemporaryDirectory() as casa:
        os.chmod(casa, 0o777)
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("$include ~nessunutente/x\n")
        strace_senza_utenti(programma, casa, {"HOME": casa}, b"~nessuno\x1b~\x1b&\r")
        strace_senza_utenti(programma, casa, {"HOME": None, "INPUTRC": ""}, b"Scuola\r")
        if os.geteuid() == 0 and shutil.which("setpriv"):
            # L'uid senza utente non entra per forza nella cartella della compilazione (un
            # clone in una cartella 0700): gira una copia nella casa, aperta a tutti.
            copia = os.path.join(casa, "registro")
            shutil.copy(programma, copia)
            os.chmod(copia, 0o755)
            strace_senza_utenti(copia, casa, {"HOME": None, "INPUTRC": ""}, b"Scuola\r",
                                ["setpriv", "--reuid=54321", "--regid=54321", "--clear-groups"])
        else:
            print("uid senza utente: non provato, serve root per setpriv")


def voce_di_terminfo(cartella, nome, voci):
    """Una voce di terminfo come xterm, con le sequenze date, compilata con tic in cartella."""
    fonte = os.path.join(cartella, nome + ".ti")
    with open(fonte, "w") as f:
        f.write("%s|prova,\n\tuse=xterm,\n" % nome)
        for voce, lunghezza in voci:
            f.write("\t%s=%s,\n" % (voce, "x" * lunghezza))
    subprocess.run(["tic", "-x", "-o", cartella, fonte], check=True, capture_output=True)


def caso_voci_terminfo(programma):
    """Una voce di terminfo con sequenze lunghissime non rompe nulla: il programma la usa
    come un terminale senza sequenze, e le righe si correggono ancora."""
    with tempfile.TemporaryDirectory() as cartella:
        voce_di_terminfo(cartella, "xterm", [("rmkx", 265)])
        voce_di_terminfo(cartella, "lunghe", [("el", 1200), ("cuu1", 1200)])
        for term in ("xterm", "lunghe"):
            with Sessione(programma, term, ambiente={"TERMINFO": cartella}) as s:
                inserisci_uno(s, b"Rosi" + SINISTRA + b"s\r")
                controlla(elenco(s) == [b"Rossi"], "TERM=%s: il cognome doveva essere Rossi" % term)
                esci_bene(s)


def caso_finestre_strane(programma):
    """Una finestra di 1 riga per 2 colonne, e una senza misura con COLUMNS enorme: le righe
    si battono e si correggono, e il programma non cade."""
    # In una riga sola Readline scorre l'invito: se ne vede solo la fine, e si attende la lettura.
    for finestra, ambiente in (((1, 2), None), ((0, 0), {"COLUMNS": "2147483647", "LINES": "99999"})):
        with Sessione(programma, finestra=finestra, ambiente=ambiente) as s:
            # Nessuno schermo mostra queste righe: gli inviti e l'elenco si cercano nei byte.
            def attendi(testo):
                s.attendi()
                controlla(testo in s.nuovi(), "finestra %r: non arriva %r" % (finestra, testo))
                dati = s.nuovi()
                s.segna()
                return dati

            s.scrivi(b"Scuola\rI\r1\r")
            attendi(ALUNNO_1)
            s.scrivi(b"Rosi" + SINISTRA + SINISTRA + INIZIO + b"\x1b[F" + SINISTRA + b"s\rAnna\r3A\r7\r")
            attendi(PAUSA)
            s.scrivi(b"k")
            attendi(NOME_SCUOLA)
            s.scrivi(b"\rV\r")
            elencate = attendi(PAUSA).split(ELENCO, 1)[-1].split(b"\r\n")
            cognomi = [r.split(ETICHETTA_COGNOME, 1)[1] for r in elencate if ETICHETTA_COGNOME in r]
            controlla(cognomi == [b"Rossi"], "finestra %r: il cognome doveva essere Rossi" % (finestra,))
            s.scrivi(b"k")
            attendi(NOME_SCUOLA)
            s.scrivi(b"Fine\rE\r")
            attendi(PAUSA)
            s.scrivi(b"q")
            controlla(s.evento() == "uscito 0", "finestra %r: doveva finire con 0" % (finestra,))
            controlla(s.modi() == s.iniziale, "finestra %r: il terminale non e' com'era" % (finestra,))


def caso_inputrc_circolare(programma):
    """Un inputrc che include se stesso: il programma parte senza, e lo dice."""
    with tempfile.TemporaryDirectory() as casa:
        percorso = os.path.join(casa, ".inputrc")
        with open(percorso, "w") as f:
            f.write("set editing-mode vi\n$include %s\n" % percorso)
        with Sessione(programma, ambiente={"HOME": casa, "INPUTRC": None}) as s:
            s.attendi(b"include se stesso")
            s.attendi(PAUSA)
            s.scrivi(b"k")
            inserisci_uno(s, b"Rosi" + SINISTRA + b"s\r")  # emacs: il file non e' stato letto
            controlla(elenco(s) == [b"Rossi"], "il cognome doveva essere Rossi")
            esci_bene(s)


def csi(n):
    """Una sequenza CSI di n byte che nessun tasto lega."""
    corpo = b";".join(b"%d" % k for k in range(1, n))[: n - 3]
    return b"\x1b[" + corpo + b"x"


def caso_sequenze_lunghe(programma):
    """Una sequenza sconosciuta di qualunque lunghezza non scrive nulla e non ne perde altre,
    in emacs e nel modo comandi di vi; ESC e poi Home in emacs e' Home."""
    casi = [(b"Ve" + csi(29) + b"rdi\r", b"Verdi"),
            (b"Ve" + csi(100) + b"rdi" + b"\x1bO" + b"1" * 60 + b"Q\r", b"Verdi"),
            (b"erdi\x1b\x1b[H" + b"V\r", b"Verdi"),
            (b"erdi\x1b\x1b[1~" + b"V\r", b"Verdi")]
    for tasti, atteso in casi:
        con_cognome(programma, tasti, atteso)
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("set editing-mode vi\n")
        # In vi ESC passa ai comandi: la sequenza li' non fa nulla, poi "a" riprende a scrivere.
        con_cognome(programma, b"Ver\x1b" + csi(40) + b"adi\r", b"Verdi", {"HOME": casa, "INPUTRC": None})


def caso_esc_e_ctrl_v(programma):
    """In emacs ESC da solo toglie la riga, come alla console di Windows, e il tasto dopo una
    pausa e' un tasto suo: ESC, attesa, Home toglie la riga e poi va a Home. Ctrl-V seguito da
    un tasto che il filtro non inserisce (U+202E, U+009B, una sequenza sconosciuta) finisce
    li', e non prende come suo il tasto dopo."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ro\x1b")
        s.attendi()  # ESC da solo, oltre l'attesa di un seguito: la riga e' gia' vuota
        s.scrivi(b"\x1b[1~rdi\x1b[1~Ve\r")
        s.attendi(INVITO_NOME)
        s.scrivi("Anna\x16\u202e\r".encode())
        s.attendi(INVITO_CLASSE)
        s.scrivi(b"3A\x16\x1b[1;5A" + SINISTRA + b"X\r")
        s.attendi(VOTO)
        s.scrivi("7\x16\u009b".encode() + SINISTRA + b"8\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rV\r")
        s.attendi(ELENCO)
        righe = [r.strip() for r in s.righe_intere()]
        for atteso in (ETICHETTA_COGNOME + b"Verdi", ETICHETTA_NOME + b"Anna", ETICHETTA_CLASSE + b"3XA",
                       ETICHETTA_VOTO + b"87"):
            atteso = atteso.decode()
            controlla(atteso in righe, "nell'elenco manca %r: %r" % (atteso, righe))
        s.scrivi(b"k")
        esci_bene(s)


def riga_dell_invito(s, invito):
    """La riga dello schermo dove sta l'invito, e la posizione del cursore."""
    for k, r in enumerate(s.righe_a_video()):
        if invito in r:
            return r, (s.video.cursor.y, s.video.cursor.x), k
    raise Errore("l'invito %r non e' a video: %r" % (invito, s.righe_a_video()))


def controlla_riga(s, invito, battuto, dove):
    """Lo schermo mostra l'invito seguito dal testo battuto, con il cursore in fondo."""
    s.attendi()
    colonne = s.video.columns
    righe = s.righe_a_video()
    testo = "".join(r.ljust(colonne) for r in righe)
    cercato = invito + battuto
    k = testo.rfind(cercato)
    controlla(k >= 0, "%s: a video manca %r: %r" % (dove, cercato, righe))
    fine = k + len(cercato)
    cursore = s.video.cursor.y * colonne + s.video.cursor.x
    controlla(cursore == fine or (fine % colonne == 0 and cursore == fine - 1),
              "%s: il cursore e' a %r, non in fondo a %r" % (dove, (s.video.cursor.y, s.video.cursor.x), cercato))


def caso_riga_a_video(programma):
    """In una finestra piu' stretta di un invito con tabulazioni, dopo un ridimensionamento,
    Ctrl-L e Ctrl-Z con la finestra cambiata da fermo: a video l'invito e il testo battuto."""
    invito = " " * 8 + testi.INVITO_MENU
    for colonne in (40, 43, 46):
        with Sessione(programma, finestra=(24, colonne)) as s:
            s.scrivi(b"Scuola\r")
            s.attendi(MENU)
            s.scrivi(b"xyzw")
            controlla_riga(s, invito, "xyzw", "%d colonne" % colonne)
            s.scrivi(b"\x1b[I" + b"abc" + b"\x1b[O")  # segnalazioni del fuoco in mezzo
            controlla_riga(s, invito, "xyzwabc", "%d colonne, dopo il fuoco" % colonne)
            s.finestra(24, colonne + 7)
            controlla_riga(s, invito, "xyzwabc", "%d colonne, allargata" % colonne)
            s.scrivi(b"\x0c")
            controlla_riga(s, invito, "xyzwabc", "%d colonne, Ctrl-L" % colonne)
            s.scrivi(b"\x1a")
            controlla(s.evento() == "fermato", "Ctrl-Z doveva fermare il programma")
            s.p.setwinsize(24, colonne - 3)
            s.ridimensiona_video(24, colonne - 3)
            os.kill(s.pid, signal.SIGCONT)
            controlla(s.evento() == "ripreso", "SIGCONT doveva far ripartire il programma")
            controlla_riga(s, invito, "xyzwabc", "%d colonne, dopo fg" % colonne)
            s.scrivi(b"q")
            controlla_riga(s, invito, "xyzwabcq", "%d colonne, un tasto dopo fg" % colonne)
            s.scrivi(b"\x15\r")  # Ctrl-U: la riga vuota non e' una scelta
            s.scrivi(b"E\r")
            s.attendi(PAUSA)
            s.scrivi(b"q")
            controlla(s.evento() == "uscito 0", "il programma doveva finire con stato 0")


def caso_testi_visibili(programma):
    """Un testo con caratteri di controllo, da un file o battuto con Ctrl-V, si vede a un
    terminale senza comandarlo; U+009B e U+202E incollati non entrano nella riga."""
    with tempfile.TemporaryDirectory() as cartella:
        ingresso = os.path.join(cartella, "sessione")
        with open(ingresso, "wb") as f:
            f.write(b"Sc\x1b]0;titolo\x07uola\nI\n1\nRo\x1b(0ssi\nAn\xc2\x9bna\n3A\n7\nSc\nV\n")
        with Sessione(programma, ingresso=ingresso) as s:
            controlla(s.fine() == "uscito 0", "il programma doveva finire con stato 0")
            for visto in (b"\t\t\t\tSc^[]0;titolo^Guola\r\n", ETICHETTA_COGNOME + b"Ro^[(0ssi\r\n",
                          ETICHETTA_NOME + b"An?na\r\n"):
                controlla(s.visto(visto), "a video manca %r" % visto)
            for grezzo in (b"\x1b]0;", b"\x1b(0", b"\xc2\x9b"):
                controlla(grezzo not in s.uscita, "a video %r com'e'" % grezzo)
    if not MODIFICA:
        return
    with Sessione(programma) as s:
        inserisci_uno(s, b"Ro\x16\x08ssi\r", b"An\xc2\x9bn\xe2\x80\xaea\r3A\r7\r")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rV\r")
        s.attendi(ETICHETTA_COGNOME + b"Ro^Hssi\r\n\t" + ETICHETTA_NOME + b"Anna\r\n")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        esci_bene(s)


def caso_piccole_cose(programma):
    """Ctrl-L alla pausa ridisegna e attende ancora; Ctrl-D su una riga vuota suona e non
    chiude; righe incollate con "\r\n" non danno risposte vuote; completion-ignore-case."""
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("$include /etc/inputrc\nset completion-ignore-case on\n")
        with Sessione(programma, ambiente={"HOME": casa, "INPUTRC": None}) as s:
            s.scrivi(b"Scuola\rI\r")
            s.attendi(NUMERO)
            s.segna()
            s.scrivi(b"\x04")
            s.attendi(NUMERO)
            controlla(BEL in s.nuovi(), "Ctrl-D su una riga vuota doveva suonare")
            controlla(s.nuovi() == BEL, "Ctrl-D su una riga vuota doveva solo suonare: %r" % s.nuovi())
            # Due righe vuote e poi Ctrl-L: le stesse righe a video, prima e dopo.
            s.scrivi(b"\r\r2")
            s.attendi(NUMERO)
            prima = s.righe_a_video()
            s.segna()
            s.scrivi(b"\x0c")
            s.attendi()
            controlla(PULISCI in s.nuovi(), "Ctrl-L doveva pulire")
            controlla(s.righe_a_video() == prima, "Ctrl-L dopo due righe vuote: %r invece di %r"
                      % (s.righe_a_video(), prima))
            s.scrivi(b"\r")
            s.attendi(COGNOME)
            inizio = s.segno
            s.scrivi(b"\xc3\x88rcoli\r\nAnna\r\n3A\r\n7\r\nBianchi\r\nBruno\r\n2B\r\n8\r\n")
            s.attendi(PAUSA)
            controlla(attende_ancora(s, PAUSA), "la pausa doveva attendere")
            s.segna()
            s.scrivi(b"\x0c")
            s.attendi(PAUSA)
            controlla(ridisegnata(s, b"\r\n\t" + ALUNNO_1, tutta=False),
                      "Ctrl-L alla pausa: la schermata non e' ridisegnata: %r" % s.righe_a_video())
            controlla(attende_ancora(s, PAUSA) and s.grezzo(), "dopo Ctrl-L la pausa doveva attendere ancora")
            s.scrivi(b"k")
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\rR\r")
            s.attendi(CHIAVE)
            s.scrivi(b"\xc3\xa8r\t\r")
            s.attendi(TROVATO_COGNOME + b"\xc3\x88rcoli\r\n")
            s.attendi(trovati(1, 2))
            s.scrivi(b"2\r")
            esci_bene(s)
            controlla(not s.visto(NUMERO_NON_VALIDO, da=inizio), "una riga incollata ha dato una risposta vuota")


# Le prove dei guasti trovati al terminale: byte che non fanno una lettera, ridisegni,
# inputrc strani, segnali con il video fermo, Esc, Ctrl-S, righe rimaste dopo la fine.
C_LOCALE = {"LC_ALL": "C", "LANG": "C", "LC_CTYPE": None}
UTF8 = {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "LC_CTYPE": None}
# Trovati battendo a caso: Esc Ctrl-J, Ctrl-R, byte che non sono UTF-8, Ctrl-S, Ctrl-Q, Invio.
QUARANTACINQUE = (b"\x1b\n0\x1b\x04\x18\x99\x1b[A\xe2\x801;2c\x0e\x1b?T\x07~\xff\x13\x10\x18)"
                  b"\x04\x1b[\x121'\r\xc3\xa8\xe0\x80\xaf\x80\x11\n\xff\x1b_")


def dal_menu_fuori(s):
    """Dal menu', con qualunque cosa gia' nella riga, fino all'uscita con stato 0."""
    s.attendi(MENU)
    s.scrivi(b"\x15E\r")  # Ctrl-U: la riga cominciata se ne va
    s.attendi(PAUSA)
    s.scrivi(b"q")
    e = s.evento()
    controlla(e == "uscito 0", "atteso lo stato 0, avuto %r" % e)
    controlla(s.modi() == s.iniziale, "il terminale non e' tornato com'era")


def caso_quarantacinque_byte(programma):
    """I 45 byte che facevano liberare due volte la stessa memoria a Readline, al nome della
    scuola nella lingua C: il programma non cade e arriva al menu'."""
    with Sessione(programma, ambiente=C_LOCALE) as s:
        s.attendi(NOME_SCUOLA)
        s.scrivi(QUARANTACINQUE)
        s.attendi(MENU)
        dal_menu_fuori(s)


def caso_vi_e_byte_sparsi(programma):
    """Nel modo vi un surrogato o una sequenza troppo lunga, tutta la riga, poi 0E o 0W: i
    moti per parole finiscono, Invio risponde, e ogni byte vale la sua lettera di Latin-1."""
    sparsi = (b"\xed\xa0\x80", b"\xe0\x80\xaf", b"\xf0\x80\x80\x80")
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("set editing-mode vi\n")
        for byte in sparsi:
            for moto in (b"0E", b"0W"):
                with Sessione(programma, ambiente={"HOME": casa, "INPUTRC": None}) as s:
                    s.attendi(NOME_SCUOLA)
                    s.scrivi(byte)  # da soli nella riga: con altre lettere i moti finivano
                    s.attendi()
                    s.scrivi(b"\x1b")  # da solo: il modo comandi
                    s.attendi()
                    s.scrivi(moto)
                    try:
                        s.attendi()
                    except Errore as e:
                        raise Errore("%r e %r: %s" % (byte, moto, e))
                    s.scrivi(b"\r")
                    lettere = "".join(chr(b) for b in byte if b >= 0xa0)
                    nome = lettere.encode()
                    s.attendi(MENU)
                    controlla(s.vede(b"\t\t\t\t" + nome), "%r e %r: nel menu' manca %r: %r"
                              % (byte, moto, nome, s.righe_a_video()))
                    dal_menu_fuori(s)


TITOLO = b"\x1b]2;HACKED\x07"
TITOLO_VISIBILE = b"Ro^[]2;HACKED^G"  # come lo mostra l'elenco


def ridisegno_senza(s, invito, dove):
    """Dopo un ridisegno: la sequenza non e' arrivata com'e', e a video c'e' la riga con
    l'invito e la sequenza in forma visibile."""
    s.attendi(invito)
    controlla(TITOLO not in s.nuovi(), "%s: il ridisegno scrive %r com'e'" % (dove, TITOLO))
    controlla(s.vede(invito + TITOLO_VISIBILE), "%s: a video manca %r: %r"
              % (dove, invito + TITOLO_VISIBILE, s.righe_a_video()))


def caso_ridisegno_visibile(programma):
    """Ctrl-L, una finestra cambiata e fg ridisegnano le righe accettate con i controlli
    visibili: un cognome battuto con Ctrl-V, richiamato con Su, completato con Tab."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ro\x16\x1b")
        s.attendi()  # Ctrl-V ed Esc da solo: Esc entra nella riga
        s.scrivi(b"]2;HACKED\x16\x07\r")
        s.attendi(INVITO_NOME)
        s.segna()
        s.scrivi(b"\x0c")
        ridisegno_senza(s, COGNOME, "Ctrl-L")
        s.segna()
        s.finestra(24, 70)
        ridisegno_senza(s, COGNOME, "finestra cambiata")
        s.scrivi(b"\x1a")
        controlla(s.evento() == "fermato", "Ctrl-Z doveva fermare il programma")
        s.segna()
        os.kill(s.pid, signal.SIGCONT)
        controlla(s.evento() == "ripreso", "SIGCONT doveva far ripartire il programma")
        ridisegno_senza(s, COGNOME, "fg")
        s.scrivi(SU + b"\r")  # il nome e' il cognome di prima, richiamato
        s.attendi(INVITO_CLASSE)
        s.segna()
        s.scrivi(b"\x0c")
        ridisegno_senza(s, INVITO_NOME, "Ctrl-L dopo Su")
        s.scrivi(b"3A\r7\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rR\r")
        s.attendi(CHIAVE)
        s.scrivi(b"Ro\t\r")
        s.attendi(ANCORA)
        controlla(s.vede(TROVATO_COGNOME + TITOLO_VISIBILE), "Tab non ha completato il cognome: %r"
                  % s.righe_a_video())
        s.segna()
        s.scrivi(b"\x0c")
        ridisegno_senza(s, CHIAVE, "Ctrl-L dopo Tab")
        s.scrivi(b"2\r")
        esci_bene(s)


def caso_ctrl_v_tasti_muti(programma):
    """Ctrl-V seguito da F1, Ins, Pag su o Pag giu' non mette nulla: i tasti che non fanno
    nulla finiscono li' anche quando sono legati."""
    for tasto in (b"\x1bOP", INS, PAGSU, b"\x1b[6~", F12):
        con_cognome(programma, b"A\x16" + tasto + b"B\r", b"AB")


def con_inputrc(programma, ambiente, avviso):
    """Con l'inputrc dato, il programma arriva al primo invito dopo l'avviso, una volta sola,
    o senza avvisi se avviso e' None; la prima riga battuta arriva al menu'. Senza avviso
    la riga si batte subito, prima dell'invito: chi legge il terminale all'avvio la prende."""
    with Sessione(programma, ambiente=ambiente) as s:
        if avviso is not None:
            s.attendi(avviso)
            s.attendi(PAUSA)
            s.scrivi(b"k")
            s.attendi(NOME_SCUOLA)
        s.scrivi(b"Scuola\r")
        s.attendi(MENU)
        if avviso is None:
            controlla(b"registro:" not in s.uscita and PAUSA not in s.uscita,
                      "%r: un avviso prima del primo invito: %r" % (ambiente, s.righe_a_video()))
        controlla(s.vede(b"\t\t\t\tScuola"), "%r: il nome della scuola non e' nel menu': %r"
                  % (ambiente, s.righe_a_video()))
        dal_menu_fuori(s)
        if avviso is not None:
            contati = s.uscita.count(avviso)
            controlla(contati == 1, "%r: l'avviso %d volte" % (ambiente, contati))


def caso_inputrc_grafie(programma):
    """Un inputrc che include se stesso scritto come lo legge Readline (maiuscole, spazi dopo
    $, 5000 spazi prima del nome) o attraverso un altro file: l'avviso una volta, poi il
    primo invito."""
    with tempfile.TemporaryDirectory() as casa:
        stesso = os.path.join(casa, "stesso")
        altro = os.path.join(casa, "altro")
        righe = ["$INCLUDE %s", "$Include %s", "$ include %s", "$include" + " " * 5000 + "%s",
                 "$\tinclude\t%s"]
        for riga in righe:
            with open(stesso, "w") as f:
                f.write("set editing-mode vi\n" + riga % stesso + "\n")
            con_inputrc(programma, {"INPUTRC": stesso}, b"include se stesso")
        with open(stesso, "w") as f:
            f.write("$include %s\n" % altro)
        with open(altro, "w") as f:
            f.write("$InClUdE %s\n" % stesso)
        con_inputrc(programma, {"INPUTRC": stesso}, b"include se stesso")


def caso_inputrc_dispositivi(programma):
    """Un inputrc che e' un dispositivo, o ne include uno, vale vuoto: niente avviso, e le
    righe battute subito vanno al programma; un file oltre 1 MiB ha il suo avviso."""
    with tempfile.TemporaryDirectory() as casa:
        percorso = os.path.join(casa, "inputrc")
        for dispositivo in ("/dev/zero", "/dev/urandom", "/dev/stdin", "/dev/tty"):
            con_inputrc(programma, {"INPUTRC": dispositivo}, None)
            with open(percorso, "w") as f:
                f.write("$include %s\n" % dispositivo)
            con_inputrc(programma, {"INPUTRC": percorso}, None)
        grande = os.path.join(casa, "grande")
        with open(grande, "w") as f:
            f.write(("# " + "x" * 1021 + "\n") * 1025)
        with open(percorso, "w") as f:
            f.write("$include %s\n" % grande)
        con_inputrc(programma, {"INPUTRC": percorso}, b"troppo grande")
        con_inputrc(programma, {"INPUTRC": grande}, b"troppo grande")


def fine_del_lavoro(s):
    """Gli eventi fino alla fine del programma: fermato, ripreso, e l'ultimo."""
    visti = []
    while True:
        e = s.evento()
        visti.append(e)
        if e is None or e.startswith(("uscito", "segnale")):
            return visti


def caso_segnale_video_fermo(programma):
    """SIGTERM con il video fermato da tcflow(TCOOFF), come con Blocco Scorr: il programma
    finisce subito, a meta' di una riga e alla pausa."""
    for dove, prima in (("meta_riga", a_meta_riga), ("pausa", alla_pausa)):
        with Sessione(programma) as s:
            prima(s)
            schiavo = os.open(s.capo.terminale, os.O_RDWR | os.O_NOCTTY)
            try:
                termios.tcflow(schiavo, termios.TCOOFF)
                os.kill(s.pid, signal.SIGTERM)
                e = s.evento(2.0)
            finally:
                termios.tcflow(schiavo, termios.TCOON)
                os.close(schiavo)
            controlla(e == "segnale %d" % signal.SIGTERM, "%s: atteso SIGTERM entro 2 s, avuto %r" % (dove, e))


def caso_kill_lavoro_fermo(programma):
    """Un lavoro fermato con Ctrl-Z e poi ucciso come fa kill %1 (SIGTERM e SIGCONT, con il
    terminale alla shell) finisce per SIGTERM, non si ferma di nuovo; alla pausa e in una
    riga."""
    for dove, prima in (("meta_riga", a_meta_riga), ("pausa", alla_pausa)):
        with Sessione(programma, shell=True) as s:
            prima(s)
            s.scrivi(b"\x1a")
            controlla(s.evento() == "fermato", "%s: Ctrl-Z doveva fermare il programma" % dove)
            os.killpg(s.pid, signal.SIGTERM)
            os.killpg(s.pid, signal.SIGCONT)
            visti = fine_del_lavoro(s)
            controlla(visti[-1] == "segnale %d" % signal.SIGTERM and "fermato" not in visti,
                      "%s: dopo kill %r" % (dove, visti))


def caso_ctrl_s(programma):
    """Ctrl-S non ferma il video: i tasti dopo si vedono quando il programma attende di
    nuovo. Ctrl-S e Ctrl-Q non mettono nulla, Ctrl-R cerca ancora all'indietro, e alla pausa
    Ctrl-S e' un tasto come gli altri."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ro\x13")
        s.attendi()
        s.scrivi(b"ss")
        s.attendi(COGNOME + b"Ross")
        s.scrivi(b"\x11i\x13\r")
        s.attendi(INVITO_NOME)
        s.scrivi(b"\x12Ro")  # dalla cronologia
        s.attendi(b"Rossi")
        s.scrivi(b"\r")
        s.attendi(INVITO_CLASSE)
        s.scrivi(b"3A\r7\r")
        s.attendi(PAUSA)
        s.scrivi(b"\x13")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rV\r")
        s.attendi(ELENCO)
        righe = [r.strip() for r in s.righe_intere()]
        for atteso in (ETICHETTA_COGNOME + b"Rossi", ETICHETTA_NOME + b"Rossi"):
            controlla(atteso.decode() in righe, "nell'elenco manca %r: %r" % (atteso, righe))
        s.scrivi(b"k")
        esci_bene(s)


def caso_incolla_fino_alla_fine(programma):
    """Un'incollatura che chiude il programma con righe ancora da leggere: alla shell, dopo,
    non arriva nulla di quelle righe."""
    with Sessione(programma, shell=True) as s:
        s.scrivi(b"Scuola\r")
        s.attendi(MENU)
        s.scrivi(b"E\rk" + b"echo CATTIVO\rtouch /tmp/cattivo\r")
        e = s.evento()
        controlla(e == "uscito 0", "atteso lo stato 0, avuto %r" % e)
        resto = s.evento()
        controlla(resto is not None and resto.startswith("resto "), "il capo non dice il resto: %r" % resto)
        letto = bytes.fromhex(resto.split(" ", 1)[1])
        controlla(letto == b"", "alla shell arriva %r" % letto)


def caso_esc_da_solo(programma):
    """Esc e Invio insieme tolgono la riga e poi Invio, una risposta vuota, e non passano al
    modo vi; Esc da solo toglie la riga; Esc e una lettera nella stessa scrittura e' Meta e
    la lettera."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r")
        s.attendi(NUMERO)
        s.segna()
        s.scrivi(b"7\x1b\r")
        s.attendi(NUMERO)
        # Una risposta vuota qui va solo a capo, e il numero si chiede di nuovo.
        controlla(s.nuovi().endswith(b"\r\n") and not s.vede(NUMERO.rstrip() + b"  7"),
                  "Esc e Invio: non una risposta vuota: %r" % s.nuovi())
        # Nel modo vi Esc passerebbe ai comandi, 1 sarebbe un conto e la riga resterebbe 2.
        s.scrivi(b"2")
        s.attendi()
        controlla("2" in s.righe_a_video(), "la riga 2 non e' a video: %r" % s.righe_a_video())
        s.scrivi(b"\x1b")
        s.attendi()
        controlla("2" not in s.righe_a_video(), "Esc non ha tolto la riga: %r" % s.righe_a_video())
        s.scrivi(b"1\r")
        s.attendi(COGNOME)
        s.scrivi(b"Ro")
        s.attendi(COGNOME + b"Ro")
        s.scrivi(b"\x1b")
        s.attendi()
        s.scrivi(b"Verdi\r")
        s.attendi(INVITO_NOME)
        s.scrivi(b"abc def")
        s.attendi(b"abc def")
        s.scrivi(b"\x1bb")  # Meta-b: una parola indietro
        s.attendi()
        s.scrivi(b"X\r")
        s.attendi(INVITO_CLASSE)
        s.scrivi(b"3A\r7\r")
        s.attendi(PAUSA, COGNOME)
        controlla(s.vede(PAUSA), "gli alunni erano piu' di uno: il modo era vi: %r" % s.righe_a_video())
        s.scrivi(b"k")
        s.attendi(NOME_SCUOLA)
        s.scrivi(b"\rV\r")
        s.attendi(ELENCO)
        righe = [r.strip() for r in s.righe_intere()]
        for atteso in (ETICHETTA_COGNOME + b"Verdi", ETICHETTA_NOME + b"abc Xdef"):
            controlla(atteso.decode() in righe, "nell'elenco manca %r: %r" % (atteso, righe))
        s.scrivi(b"k")
        esci_bene(s)


def caso_spazi_alla_pausa(programma):
    """Uno Spazio di troppo all'ultima pausa dell'elenco finisce nel nome della scuola, dove
    non si vede: Invio tiene il nome di prima, anche con tanti spazi."""
    for spazi in (2, 200):
        with Sessione(programma) as s:
            inserisci_uno(s, b"Rossi\r")
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\rV\r")
            s.attendi(ELENCO)
            s.attendi(PAUSA)
            s.scrivi(b" " * spazi)
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\r")
            s.attendi(MENU)
            controlla(s.vede(b"\t\t\t\tScuola"), "%d spazi: il nome della scuola non e' piu' Scuola: %r"
                      % (spazi, s.righe_a_video()))
            dal_menu_fuori(s)


def caso_convert_meta(programma):
    """Con set convert-meta on nell'inputrc, anche riletto con C-x C-r, le lettere accentate
    battute in UTF-8 restano tali."""
    with tempfile.TemporaryDirectory() as casa:
        with open(os.path.join(casa, ".inputrc"), "w") as f:
            f.write("set convert-meta on\nset input-meta off\n")
        with Sessione(programma, ambiente=dict(UTF8, HOME=casa, INPUTRC=None)) as s:
            inserisci_uno(s, "Citt\u00e0\r".encode(), b"\x18\x12" + "Niccol\u00f2\r3A\r7\r".encode())
            s.attendi(NOME_SCUOLA)
            s.scrivi(b"\rV\r")
            s.attendi(ETICHETTA_COGNOME + "Citt\u00e0\r\n\t".encode() + ETICHETTA_NOME + "Niccol\u00f2\r\n".encode())
            s.attendi(PAUSA)
            s.scrivi(b"k")
            esci_bene(s)


def caso_controlli_a_pezzi(programma):
    """U+009B e U+202E battuti un byte alla volta, ogni byte quando il programma attende gia':
    non entrano nella riga e a video non arrivano mai."""
    with Sessione(programma) as s:
        s.scrivi(b"Scuola\rI\r1\r")
        s.attendi(COGNOME)
        s.segna()
        for pezzo in (b"Ro", b"\xc2", b"\x9b", b"ss", b"\xe2", b"\x80", b"\xae", b"i"):
            s.scrivi(pezzo)
            s.attendi()
        s.scrivi(b"\r")
        s.attendi(INVITO_NOME)
        alti = sorted(set(b for b in s.nuovi() if b >= 0x80))
        controlla(not alti, "a video i byte %r" % [hex(b) for b in alti])
        s.scrivi(b"Anna\r3A\r7\r")
        s.attendi(PAUSA)
        s.scrivi(b"k")
        controlla(elenco(s) == [b"Rossi"], "il cognome doveva essere Rossi")
        esci_bene(s)


def caso_byte_sparso_in_fondo(programma):
    """Un byte che non fa una lettera, battuto per ultimo prima di Invio, si vede nella riga
    prima che il cursore la lasci, ed e' la lettera di Latin-1 che si tiene."""
    for insieme in (True, False):
        with Sessione(programma) as s:
            s.scrivi(b"Scuola\rI\r1\r")
            s.attendi(COGNOME)
            if insieme:
                s.scrivi(b"Rossi\xe8\r")
            else:
                s.scrivi(b"Rossi\xe8")
                s.attendi()
                s.scrivi(b"\r")
            s.attendi(INVITO_NOME)
            riga = COGNOME + "Rossi\u00e8".encode()
            controlla(s.vede(riga), "a video manca %r: %r" % (riga, s.righe_a_video()))
            s.scrivi(b"Anna\r3A\r7\r")
            s.attendi(PAUSA)
            s.scrivi(b"k")
            cognomi = elenco(s)
            controlla(cognomi == ["Rossi\u00e8".encode()], "nell'elenco %r" % cognomi)
            esci_bene(s)


# Ogni caso di CTest e' una riga di casi.txt: il nome e le condizioni in cui gira.
CASI_TXT = os.path.join(QUI, "casi.txt")


def righe_dei_casi():
    """(nome, condizioni) per ogni riga di casi.txt."""
    with open(CASI_TXT) as f:
        righe = [r.split() for r in f if r.strip() and not r.startswith("#")]
    return [(r[0], set(r[1:])) for r in righe]


CASI = {nome[len("caso_"):]: f for nome, f in globals().items() if nome.startswith("caso_")}
for _nome, _ in righe_dei_casi():
    if _nome.startswith("segnale."):
        _, _dove, _come = _nome.split(".", 2)
        CASI[_nome] = functools.partial(prova_segnale, dove=_dove, come=_come)


def main():
    # Senza casi scelti: quelli di casi.txt per la console di Windows con un emulatore, per il
    # terminale di Linux senza; quelli di Readline solo con Readline.
    adatti = [n for n, condizioni in righe_dei_casi() if ("wine" in condizioni) == bool(EMULATORE)
              and ("readline" not in condizioni or MODIFICA)]
    return esegui(CASI, sys.argv[2:] or adatti, os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
