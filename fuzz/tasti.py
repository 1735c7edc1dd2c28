#!/usr/bin/python3
"""Campagna di tasti: sessioni di battitura a caso contro registro, su uno pseudo-terminale.

Ogni sessione nasce da un seme: scuola, I con da uno a cinque alunni, V con un tasto a ogni
pausa, R per uno dei nomi (a volte completato con Tab), 2, E. Il modello sa che cosa
ogni tasto fa alla riga (come il modo emacs di Readline) e quindi che cosa lo schermo,
letto con pyte, deve mostrare a ogni invito e a ogni pausa, anche con Esc da solo, Alt con
una lettera e byte che non fanno una lettera UTF-8; dopo Ctrl-R e in modo vi controlla che il
programma risponda. Alla fine nulla del battuto resta per chi legge dopo. Un caso fallito si
scrive in un file JSON che --replay riesegue tale e quale.

Uso: tasti.py [--programma build-san/registro] [--sessions N] [--seconds T] [--jobs N]
              [--seed S] [--casi DIR] [--term ...] [--lingua ...] [--senza ...]
              [--replay FILE]
"""

import argparse
import codecs
import json
import multiprocessing
import os
import random
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import traceback

import pyte

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)
sys.path.insert(0, os.path.join(RADICE, "tests", "terminale"))
import capo  # noqa: E402  il programma avviato con pexpect sotto una shell con i lavori
import testi  # noqa: E402

# ---------------------------------------------------------------- i testi del programma

# Presi dalle sessioni di tests/sessioni: con aggiorna-sessioni restano quelli del programma.
SCUOLA = testi.SCHERMATA_SCUOLA
NUMERO = testi.SCHERMATA_NUMERO
# I limiti dei campi non sono testi: restano qui.
INVITI_ALUNNO = tuple(zip(("cognome", "nome", "classe", "voto"), testi.INVITI_ALUNNO, (19, 19, 4, 3)))
PAUSA = testi.PAUSA
CHIAVE = testi.SCHERMATA_CHIAVE
ANCORA = testi.ANCORA
testo_menu = testi.menu
troppo_lungo = testi.troppo_lungo


def scheda(a, etichette):
    return testi.scheda([a["cognome"], a["nome"], a["classe"], a["voto"]], etichette)


# ---------------------------------------------------------------- ambienti e tasti

# Le perdite dentro Readline che LeakSanitizer non riferisce, con il loro perche'.
PERDITE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "perdite.supp")

TERMINALI = ["xterm-256color", "screen", "linux", "dumb", "ignoto", "nessuno"]
# Dove Readline scorre la riga in orizzontale: lo schermo della riga non si controlla.
SCORREVOLI = {"dumb", "ignoto", "nessuno"}
LINGUE = ["nessuna", "C", "C.UTF-8", "latin1"]
# Ogni tipo di tasto e di evento si puo' togliere con --senza.
TIPI = ["accenti", "lunghi", "modifica", "storia", "tab", "muti", "ignoti", "ctrl-l", "ctrl-d",
        "macro", "troppo", "raffica", "ridimensiona", "stretta", "sospendi", "segnali", "vi",
        "esc", "meta", "ctrl-r", "sbagliati", "pendenti"]

CASA_FINE = {"xterm-256color": ("\x1bOH", "\x1bOF"), "screen": ("\x1b[1~", "\x1b[4~"),
             "linux": ("\x1b[1~", "\x1b[4~")}
CANC = "\x1b[3~"
FRECCE = {"sinistra": ("\x1b[D", "\x1bOD"), "destra": ("\x1b[C", "\x1bOC"),
          "su": ("\x1b[A", "\x1bOA"), "giu": ("\x1b[B", "\x1bOB")}
MUTI = ["\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
        "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~", "\x1b[[A", "\x1b[[B", "\x1b[[C",
        "\x1b[[D", "\x1b[[E", "\x1b[2~", "\x1b[5~", "\x1b[6~",
        "\x13", "\x11"]  # Ctrl-S e Ctrl-Q: legati a nulla, e senza controllo del flusso
ASCII = "".join(chr(c) for c in range(0x20, 0x7f))
LETTERE = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
ACCENTATE = "àèéìòùÀÈÉÌÒÙçÇñÑäöüÄÖÜß"
LATIN1 = "".join(chr(c) for c in range(0xc0, 0x100))  # solo lettere: mai un seguito UTF-8
TRE_QUATTRO = "€‘’“”–—…ẞ𝐀𝐁𝔸𐍈"  # tutte larghe una colonna
# Alt con una lettera: quelle che il modello segue (parole) e quelle legate a nulla in emacs.
# Mai O, che comincia una sequenza SS3.
META_SEGUITE = "bfdBFD"
META_MUTE = "aeghijkmoqsvwxzAEGHIJKMQSVWXZ"
# I movimenti del modo comandi di vi.
MOTI_VI = ["w", "b", "e", "W", "B", "E", "0", "$", "h", "l", "2w", "3b", "2E", "5W"]


def inizio_utf8(b):
    """Lunghezza e intervallo del secondo byte di una lettera UTF-8 ben formata da b."""
    if 0xc2 <= b <= 0xdf:
        return 2, 0x80, 0xbf
    if b == 0xe0:
        return 3, 0xa0, 0xbf
    if b == 0xed:
        return 3, 0x80, 0x9f
    if 0xe1 <= b <= 0xef:
        return 3, 0x80, 0xbf
    if b == 0xf0:
        return 4, 0x90, 0xbf
    if 0xf1 <= b <= 0xf3:
        return 4, 0x80, 0xbf
    if b == 0xf4:
        return 4, 0x80, 0x8f
    return 0, 0, 0


def tolto(c):
    """I controlli C1 e della direzione del testo non entrano nella riga."""
    u = ord(c)
    return 0x80 <= u <= 0x9f or 0x202a <= u <= 0x202e or 0x2066 <= u <= 0x2069


def lettere_da_byte(dati, cod):
    """Il testo che i byte battuti mettono nella riga. In UTF-8 ogni byte fuori da una lettera
    ben formata vale la lettera di Latin-1 che scrive (da 80 a 9F nulla); la lettera la decide
    il primo byte che non la continua. In una codifica a un byte ogni byte e' una lettera."""
    if cod == "latin-1":
        return "".join(chr(b) for b in dati if b >= 0xa0 or b < 0x80)
    testo, k = "", 0
    while k < len(dati):
        b = dati[k]
        if b < 0x80:
            testo, k = testo + chr(b), k + 1
            continue
        n, basso, alto = inizio_utf8(b)
        j = k + 1
        while 0 < j - k < n and j < len(dati) and (basso if j == k + 1 else 0x80) <= dati[j] <= (alto if j == k + 1 else 0xbf):
            j += 1
        if n and j - k == n:
            c = dati[k:j].decode("utf-8")
            testo += "" if tolto(c) else c
        else:
            testo += "".join(chr(x) for x in dati[k:j] if x >= 0xa0)
        k = j
    return testo


def di_parola(c, cod):
    """Come Readline trova le parole: lettere e cifre della lingua che usa (C.UTF-8, o C con una
    codifica a un byte, dove contano solo quelle ASCII)."""
    if cod == "latin-1":
        return c.isascii() and c.isalnum()
    return c.isalpha() or c in "0123456789"


def ignota(rng):
    """Una sequenza CSI o SS3 che nessun tasto lega: fino a 100 byte."""
    while True:
        csi = rng.random() < 0.7
        lunga = rng.random() < 0.3
        n = rng.randint(0, 97) if lunga else rng.randint(0, 8)
        parametri = "".join(chr(rng.randint(0x30, 0x3f)) for _ in range(n))
        intermedi = ""
        if rng.random() < 0.2:
            intermedi = "".join(chr(rng.randint(0x20, 0x2f)) for _ in range(rng.randint(1, 3)))
        finale = chr(rng.choice([c for c in range(0x40, 0x7f) if c != 0x5b]))
        s = ("\x1b[" if csi else "\x1bO") + parametri + intermedi + finale
        s = s[:99] + finale if len(s) > 100 else s
        corpo = s[2:-1]
        # Forse legate: i tasti veri hanno solo cifre e ';' con un finale come questi.
        if not intermedi and all(c in "0123456789;" for c in corpo) and len(corpo) <= 8:
            if finale in "ABCDEFHPQRSZ~abcdjklmnopqrstuvwxyzMX" or not csi:
                continue
        return s


# ---------------------------------------------------------------- il modello della riga

class Riga:
    """La riga di Readline in modo emacs, sui caratteri, con la cronologia condivisa."""

    def __init__(self, storia, cod="utf-8"):
        self.storia = storia  # lista di [testo, originale, modificata, testa degli annullamenti]
        self.cod = cod
        self.buf, self.p = "", 0
        self.pos = len(storia)
        self.salvata = None
        self.mod_visita = False  # la lista degli annullamenti e' cambiata in questa visita
        # Il primo annullamento della lista, come Readline: ["ins", inizio, fine] in byte per
        # un inserimento, ["altro"] per ogni altra modifica, None se la lista e' vuota.
        self.testa = None

    def _byte(self, k):
        return len(self.buf[:k].encode(self.cod, "replace"))

    def _modifica(self, buf, p, testa=None):
        if buf != self.buf:
            self.mod_visita = True
            self.testa = testa or ["altro"]
        self.buf, self.p = buf, p

    def inserisci(self, testo):
        for c in testo:  # come Readline, un tasto alla volta
            self._inserisci(c)

    def _inserisci(self, c):
        n = len(c.encode(self.cod, "replace"))
        dove = self._byte(self.p)
        t = self.testa
        buf = self.buf[:self.p] + c + self.buf[self.p:]
        # rl_insert_text allunga l'ultimo inserimento con un byte scritto alla sua fine: la
        # lista non cambia, e una voce richiamata cosi' modificata non si salva lasciandola.
        if n == 1 and t is not None and t[0] == "ins" and t[2] == dove and t[2] - t[1] < 20:
            t[2] += 1
            self.buf, self.p = buf, self.p + 1
            return
        self._modifica(buf, self.p + 1, ["ins", dove, dove + n])

    def tasto(self, nome):
        """Applica un tasto; vero se Readline puo' suonare il campanello."""
        b, p = self.buf, self.p
        if nome == "sinistra":
            self.p = max(0, p - 1)
            return p == 0
        if nome == "destra":
            self.p = min(len(b), p + 1)
            return p == len(b)
        if nome == "inizio":
            self.p = 0
        elif nome == "fine":
            self.p = len(b)
        elif nome == "indietro":
            if p == 0:
                return True
            self._modifica(b[:p - 1] + b[p:], p - 1)
        elif nome in ("canc", "ctrl-d"):
            if p == len(b):
                return True
            self._modifica(b[:p] + b[p + 1:], p)
        elif nome == "ctrl-k":
            self._modifica(b[:p], p)
        elif nome == "ctrl-u":
            if p == 0:
                return True
            self._modifica(b[p:], 0)
        elif nome == "ctrl-w":
            if p == 0:
                return True
            q = p
            while q > 0 and b[q - 1] in " \t":
                q -= 1
            while q > 0 and b[q - 1] not in " \t":
                q -= 1
            self._modifica(b[:q] + b[p:], q)
        elif nome == "svuota":  # Esc da solo: tutta la riga, il cursore in testa
            self._modifica("", 0)
        elif nome in ("meta-f", "meta-b"):
            self.p = self._avanti(p) if nome == "meta-f" else self._indietro(p)
        elif nome == "meta-d":
            self._modifica(b[:p] + b[self._avanti(p):], p)
        elif nome == "meta-muto":
            return True
        elif nome == "su":
            return self._su()
        elif nome == "giu":
            return self._giu()
        return False

    def _avanti(self, p):
        """forward-word: oltre quello che non e' parola, poi oltre la parola."""
        b = self.buf
        while p < len(b) and not di_parola(b[p], self.cod):
            p += 1
        while p < len(b) and di_parola(b[p], self.cod):
            p += 1
        return p

    def _indietro(self, p):
        b = self.buf
        while p > 0 and not di_parola(b[p - 1], self.cod):
            p -= 1
        while p > 0 and di_parola(b[p - 1], self.cod):
            p -= 1
        return p

    def _lascia(self):
        # rl_maybe_replace_line: la voce tiene la riga com'e' se e' stata toccata.
        if self.pos < len(self.storia) and self.mod_visita:
            voce = self.storia[self.pos]
            voce[0], voce[2], voce[3] = self.buf, True, self.testa
            self.mod_visita = False

    def _carica(self):
        voce = self.storia[self.pos]
        self.buf, self.p, self.mod_visita = voce[0], len(voce[0]), False
        self.testa = voce[3]

    def _su(self):
        if self.salvata is None and self.pos == len(self.storia):
            self.salvata = self.buf
        self._lascia()
        if self.pos == 0:
            if self.pos == len(self.storia):
                self.salvata = None
            return True
        self.pos -= 1
        self._carica()
        return False

    def _giu(self):
        self._lascia()
        if self.pos >= len(self.storia) - 1:
            if self.salvata is None or self.pos == len(self.storia):
                return True
            self.pos = len(self.storia)
            self.buf, self.p, self.salvata = self.salvata, len(self.salvata), None
            return False
        self.pos += 1
        self._carica()
        return False

    def accetta(self):
        """Invio: la voce su cui si sta torna com'era, poi la riga entra nella cronologia."""
        if self.pos < len(self.storia):
            voce = self.storia[self.pos]
            if voce[2] or self.mod_visita:
                voce[0], voce[2], voce[3] = voce[1], False, None
        riga = self.buf
        if riga and (not self.storia or self.storia[-1][0] != riga):
            self.storia.append([riga, riga, False, None])
        return riga


def come_readline(testo):
    """L'ultima riga a video, l'invito, con le tabulazioni fatte spazi come le fa il programma
    per Readline: e' quello che Readline ridisegna."""
    tutto = "".join(t for t, _, _ in testo)
    k = tutto.rfind("\n") + 1
    invito, colonna = "", 0
    for ch in tutto[k:]:
        if ch == "\t":
            invito += " " * (8 - colonna % 8)
            colonna += 8 - colonna % 8
        else:
            invito += ch
            colonna += 1
    esatto = all(e for _, e, _ in testo)
    eco = any(e for _, _, e in testo)
    return [[tutto[:k], esatto, eco], [invito, True, False]]


class Istante:
    """La riga com'e' dopo un tasto: quello che lo schermo deve mostrare."""

    def __init__(self, buf, p):
        self.buf, self.p = buf, p


# ---------------------------------------------------------------- il generatore del piano

class Piano:
    """Costruisce i passi di una sessione e tiene il modello di quello che e' a video."""

    def __init__(self, seme, opz):
        self.rng = random.Random(seme)
        self.opz = opz
        self.senza = set(opz["senza"])
        self.passi = []
        self.video = []  # [testo, esatto, eco] dall'ultima pulizia
        self.storia = []
        self.nomescuola = ""
        self.alunni = []
        rng = self.rng
        self.term = rng.choice(opz["term"])
        self.lingua = rng.choice(opz["lingua"])
        self.vi = "vi" not in self.senza and rng.random() < 0.1
        self.macro = None
        if "macro" not in self.senza and not self.vi and rng.random() < 0.3:
            self.macro = "".join(rng.choice(LETTERE) for _ in range(rng.randint(1, 6)))
        self.inputrc = self.vi or self.macro is not None or rng.random() < 0.5
        self.cod = "latin-1" if self.lingua == "latin1" else "utf-8"
        self.finestra = self.misura(False)
        self.finestra_iniziale = list(self.finestra)  # quella con cui il programma parte
        self.sporco = False  # lo schermo non si puo' sapere fino alla prossima pulizia
        # Le righe piu' alte mai occupate dall'ultima schermata scritta intera: una riga
        # allungata e poi accorciata ha fatto scorrere il terminale, e lo scorrimento resta.
        self.alto = 0
        self.riga_alta = 0  # le righe piu' alte mai occupate dalla sola riga dell'invito
        self.cur = None
        # Dopo Ctrl-R la cronologia non si sa piu': Su e Giu' non si battono piu'.
        self.storia_ignota = False

    def ambiente(self):
        return {"term": self.term, "lingua": self.lingua, "vi": self.vi, "macro": self.macro,
                "inputrc": self.inputrc, "codifica": self.cod, "finestra": self.finestra_iniziale}

    # -- misure della finestra
    def misura(self, lettura):
        rng = self.rng
        if lettura:  # abbastanza righe per una pagina intera dell'elenco o della ricerca
            return [rng.randint(40, 60), rng.choice([rng.randint(40, 79), 80, rng.randint(81, 200)])]
        if "stretta" not in self.senza and rng.random() < 0.12:
            return rng.choice([[rng.randint(1, 30), rng.randint(1, 9)], [rng.randint(1, 2), rng.randint(2, 80)],
                               [rng.randint(5, 30), rng.randint(10, 46)]])
        minimo = 25 if "stretta" in self.senza else 10
        return [rng.randint(10, 60), rng.choice([rng.randint(minimo, 79), 80, rng.randint(81, 250)])]

    def passo(self, azione, **campi):
        campi["a"] = azione
        self.passi.append(campi)

    def scrivi(self, testo, esatto=True, eco=False):
        self.video.append([testo, esatto, eco])

    def pulisci(self):
        self.video = []
        self.alto = self.riga_alta = 0
        self.sporco = False
        self.uno = self.finestra[0] < 2

    def controlla(self, riga=None, nota=""):
        """Attende che il programma legga, poi confronta lo schermo con il modello."""
        self.passo("attendi")
        if self.vi or self.sporco:
            return
        if self.uno or self.cieco:
            return
        self.occupa(riga.buf if riga is not None else None)
        testo = [list(v) for v in self.video]
        cursore = None
        if riga is not None:
            testo = come_readline(testo)
            testo.append([riga.buf, True, True])
            cursore = sum(len(t[0]) for t in testo[:-1]) + len(riga.buf[:riga.p])
        self.passo("schermo", testo=testo, cursore=cursore, riga=riga is not None, nota=nota,
                   alto=self.alto, riga_alta=self.riga_alta)

    def occupa(self, buf):
        """Tiene conto delle righe che la schermata occupa con la riga buf (None: senza riga),
        contando anche la riga dopo, dove Readline porta il cursore di una riga piena."""
        testo = [list(v) for v in self.video]
        if buf is not None:
            testo = come_readline(testo) + [[buf, True, True]]
        colonne = max(self.finestra[1], 1)
        attese, _, pos = disegna([(t, e) for t, e, _ in testo], colonne, sum(len(t[0]) for t in testo))
        r, _ = normale(pos[0], pos[1], colonne)
        self.alto = max(self.alto, len(attese), r + 1)
        if buf is not None:
            ultima = "".join(t[0] for t in testo).rsplit("\n", 1)[-1]
            self.riga_alta = max(self.riga_alta, len(disegna([(ultima, True)], colonne, None)[0]))

    def ridimensiona(self, lettura, alla_pausa=False):
        self.passo("attendi")
        self.finestra = self.misura(lettura)
        self.passo("finestra", righe=self.finestra[0], colonne=self.finestra[1])
        self.alto = self.riga_alta = 0  # il programma riscrive tutta la schermata
        if self.finestra[0] < 2:
            self.uno = True  # una riga sola: Readline scorre in orizzontale fino alla pulizia
        if alla_pausa:
            self.sporco = True

    # -- i tasti
    def codifica(self, s):
        return s if isinstance(s, bytes) else s.encode(self.cod)

    def carattere(self):
        rng, senza = self.rng, self.senza
        r = rng.random()
        if self.cod == "latin-1":
            if r < 0.2 and "accenti" not in senza:
                return rng.choice(LATIN1)
        else:
            if r < 0.15 and "accenti" not in senza:
                return rng.choice(ACCENTATE)
            if r < 0.2 and "lunghi" not in senza:
                return rng.choice(TRE_QUATTRO)
        return rng.choice(LETTERE) if rng.random() < 0.6 else rng.choice(ASCII)

    def byte_del_tasto(self, nome):
        if nome in FRECCE:
            return self.rng.choice(FRECCE[nome])
        casa, fine = CASA_FINE.get(self.term, ("\x1b[1~", "\x1b[4~"))
        return {"inizio": self.rng.choice([casa, "\x01"]), "fine": self.rng.choice([fine, "\x05"]),
                "indietro": "\x7f", "canc": CANC, "ctrl-d": "\x04", "ctrl-k": "\x0b",
                "ctrl-u": "\x15", "ctrl-w": "\x17"}[nome]

    def rumore(self, riga):
        """Un tasto a caso fra quelli permessi: (byte, nome)."""
        rng, senza = self.rng, self.senza
        scelte = [("testo", 5)]
        if "modifica" not in senza:
            scelte.append(("modifica", 5))
        if "storia" not in senza and not self.vi and not self.storia_ignota:
            scelte.append(("storia", 1))
        if "esc" not in senza:
            scelte.append(("esc", 0.4))
            scelte.append(("esc+tasto", 0.3))
        if "meta" not in senza:
            scelte.append(("meta", 0.8))
        if "sbagliati" not in senza:
            scelte.append(("sbagliati", 1))
        if "muti" not in senza:
            scelte.append(("muti", 1))
        if "ignoti" not in senza:
            scelte.append(("ignoti", 1.5))
        if "ctrl-l" not in senza:
            scelte.append(("ctrl-l", 0.3))
        if "ctrl-d" not in senza and riga.buf == "":
            scelte.append(("ctrl-d", 0.5))
        if self.macro:
            scelte.append(("macro", 0.4))
        tipo = rng.choices([s[0] for s in scelte], [s[1] for s in scelte])[0]
        if tipo == "testo":
            c = self.carattere()
            riga.inserisci(c)
            return c, "testo"
        if tipo == "modifica":
            nome = rng.choice(["sinistra", "destra", "inizio", "fine", "indietro", "canc", "ctrl-k",
                               "ctrl-u", "ctrl-w", "ctrl-d"])
            if nome == "ctrl-d" and ("ctrl-d" in senza or riga.buf == ""):
                nome = "canc"
            riga.tasto(nome)
            return self.byte_del_tasto(nome), nome
        if tipo == "storia":
            nome = rng.choice(["su", "giu"])
            riga.tasto(nome)
            return self.byte_del_tasto(nome), nome
        if tipo == "muti":
            return rng.choice(MUTI), "muto"
        if tipo == "ignoti":
            return ignota(rng), "ignoto"
        if tipo == "esc":
            riga.tasto("svuota")
            return "\x1b", "esc"
        if tipo == "esc+tasto":
            nome = rng.choice(["sinistra", "destra", "inizio", "fine", "canc"])
            riga.tasto(nome)
            return "\x1b" + self.sequenza_del_tasto(nome), "esc+" + nome
        if tipo == "meta":
            if rng.random() < 0.75:
                lettera = rng.choice(META_SEGUITE)
                riga.tasto("meta-" + lettera.lower())
            else:
                lettera = rng.choice(META_MUTE)
            return "\x1b" + lettera, "meta-" + lettera
        if tipo == "sbagliati":
            dati = self.sbagliati()
            riga.inserisci(lettere_da_byte(dati, self.cod))
            if rng.random() < 0.2 and len(dati) > 1:
                k = rng.randint(1, len(dati) - 1)
                return (dati[:k], dati[k:]), "sbagliati-spezzati"  # in due scritture, fra cui attende
            return dati, "sbagliati"
        if tipo == "ctrl-l":
            return "\x0c", "ctrl-l"
        if tipo == "ctrl-d":
            return "\x04", "ctrl-d"
        riga.inserisci(self.macro)
        return "\x18m", "macro"

    def sequenza_del_tasto(self, nome):
        """La sequenza di escape di un tasto, mai il suo controllo (Ctrl-A, Ctrl-E)."""
        if nome in FRECCE:
            return self.rng.choice(FRECCE[nome])
        if nome == "canc":
            return CANC
        casa, fine = CASA_FINE.get(self.term, ("\x1b[1~", "\x1b[4~"))
        return casa if nome == "inizio" else fine

    def sbagliati(self, chiusi=True):
        """Byte che non fanno una lettera ben formata, di ogni genere. Con chiusi anche una
        lettera tagliata si chiude da se' (con il byte che la decide): il tasto dopo non la
        continua mai."""
        rng = self.rng
        if self.cod == "latin-1":
            # A un byte: i controlli C1 non entrano, ogni altro byte alto e' una lettera.
            return bytes(rng.randint(0x80, 0xff) for _ in range(rng.randint(1, 3)))
        genere = rng.choice(["seguito", "seguito", "fe-ff", "lungo", "surrogato", "oltre",
                             "tagliata", "tagliata", "c1", "direzione"])
        seg = lambda: rng.randint(0x80, 0xbf)  # noqa: E731
        if genere == "seguito":
            return bytes(seg() for _ in range(rng.randint(1, 3)))
        if genere == "fe-ff":
            return bytes([rng.choice([0xfe, 0xff, 0xc0, 0xc1, 0xf5, 0xf7, 0xf8, 0xfc])])
        if genere == "lungo":
            return rng.choice([bytes([rng.choice([0xc0, 0xc1]), seg()]),
                               bytes([0xe0, rng.randint(0x80, 0x9f), seg()]),
                               bytes([0xf0, rng.randint(0x80, 0x8f), seg(), seg()])])
        if genere == "surrogato":
            return bytes([0xed, rng.randint(0xa0, 0xbf), seg()])
        if genere == "oltre":
            return bytes([0xf4, rng.randint(0x90, 0xbf), seg(), seg()])
        if genere == "c1":  # ben formato, ma un controllo: fuori intero
            return bytes([0xc2, rng.randint(0x80, 0x9f)])
        if genere == "direzione":
            return rng.choice(["\u202a", "\u202e", "\u2066", "\u2069"]).encode()
        intera = rng.choice(ACCENTATE + TRE_QUATTRO).encode()
        dati = intera[:rng.randint(1, len(intera) - 1)]
        if chiusi:
            # Il byte che decide: ASCII o l'inizio di un'altra lettera, mai un seguito.
            dati += rng.choice([rng.choice(LETTERE), rng.choice(ACCENTATE)]).encode()
        return dati

    def verso(self, riga, voluto, tab_da=None):
        """Tasti che portano la riga a voluto, con un po' di rumore in mezzo."""
        rng, tasti = self.rng, []
        mod = "modifica" not in self.senza

        def premi(nome):
            riga.tasto(nome)
            tasti.append((self.byte_del_tasto(nome), nome, riga.buf, riga.p))

        def batti(s):
            for c in s:
                riga.inserisci(c)
                tasti.append((c, "testo", riga.buf, riga.p))
                if rng.random() < 0.08:
                    tasti.append(self.rumore_muto() + (riga.buf, riga.p))

        obiettivo = voluto if tab_da is None else voluto[:tab_da]
        if not (riga.buf == obiettivo[:len(riga.buf)] and riga.p == len(riga.buf) and rng.random() < 0.5):
            # Si svuota la riga, in uno dei modi di Readline.
            modo = rng.choice(["eu", "ak", "bs", "dl", "ew", "esc"]) if mod else "bs"
            if modo == "esc" and "esc" in self.senza:
                modo = "eu"
            if riga.buf:
                if modo == "esc":
                    riga.tasto("svuota")
                    tasti.append(("\x1b", "esc", riga.buf, riga.p))
                elif modo == "eu":
                    premi("fine"), premi("ctrl-u")
                elif modo == "ak":
                    premi("inizio"), premi("ctrl-k")
                elif modo == "dl":
                    premi("inizio")
                    while riga.buf:
                        premi("canc")
                elif modo == "ew":
                    premi("fine")
                    while riga.buf:
                        premi("ctrl-w")
                else:
                    premi("fine")
                    while riga.buf:
                        premi("indietro")
        resto = obiettivo[len(riga.buf):]
        if mod and len(resto) > 1 and rng.random() < 0.4:
            j = rng.randint(1, len(resto) - 1)
            batti(resto[j:])
            for _ in range(len(resto) - j):
                premi("sinistra")
            batti(resto[:j])
            premi("fine")
        elif mod and resto and rng.random() < 0.3:
            j = rng.randint(0, len(resto) - 1)
            batti(resto[:j])
            sbaglio = self.carattere()
            batti(sbaglio)
            premi("indietro")
            batti(resto[j:])
        else:
            batti(resto)
        if tab_da is not None:
            riga.buf, riga.p = voluto, len(voluto)
            riga.mod_visita, riga.testa = True, ["altro"]
            tasti.append(("\t", "tab", riga.buf, riga.p))
        assert riga.buf == voluto, (riga.buf, voluto)
        return tasti

    def ricerca_indietro(self, riga):
        """Ctrl-R, qualche tasto della ricerca, poi Ctrl-G o Esc da solo la chiudono. Il modello
        non la segue: la riga si toglie con tasti che non dipendono da cosa c'e', lo schermo non
        si controlla fino alla prossima schermata intera, la cronologia non si usa piu'."""
        rng = self.rng
        tasti = [("\x12", "ctrl-r", None, None)]
        for _ in range(rng.choice([0, 1, 3, 6])):
            r = rng.random()
            if r < 0.6:
                tasti.append((rng.choice(LETTERE + "     "), "cerca", None, None))
            elif r < 0.8:
                tasti.append(("\x12", "ctrl-r", None, None))
            elif "sbagliati" not in self.senza:
                tasti.append((self.sbagliati(), "sbagliati", None, None))
        tasti.append(rng.choice([("\x07", "ctrl-g", None, None), ("\x1b", "esc", None, None)]))
        modo = rng.choice(["ak", "eu", "esc"])
        if modo == "ak":
            tasti.append((self.byte_del_tasto("inizio"), "inizio", None, None))
            tasti.append(("\x0b", "ctrl-k", "", 0))
        elif modo == "eu":
            tasti.append((self.byte_del_tasto("fine"), "fine", None, None))
            tasti.append(("\x15", "ctrl-u", "", 0))
        else:
            tasti.append(("\x1b", "esc", "", 0))
        riga.buf, riga.p = "", 0
        riga.mod_visita, riga.testa = True, ["altro"]
        self.storia_ignota = True
        self.sporco = True
        return tasti

    def rumore_muto(self):
        """Un tasto che non cambia la riga."""
        scelte = [n for n in ("muti", "ignoti", "ctrl-l") if n not in self.senza]
        if not scelte:
            return ("", "niente")
        tipo = self.rng.choice(scelte)
        if tipo == "muti":
            return self.rng.choice(MUTI), "muto"
        if tipo == "ignoti":
            return ignota(self.rng), "ignoto"
        return "\x0c", "ctrl-l"

    def invia(self, tasti, riga, nota=""):
        """Manda i tasti a gruppi: tutti in una scrittura o uno per volta, con pause brevi."""
        rng = self.rng
        k = 0
        while k < len(tasti):
            n = rng.randint(1, 6)
            gruppo = [t for t in tasti[k:k + n] if t[0]]
            k += n
            if not gruppo:
                continue
            # Lo schermo di una ricerca con Ctrl-R non si segue: dal tasto battuto, anche se un
            # fg fra la scelta dei tasti e la loro battuta ha rimesso la schermata.
            if any(t[1] == "ctrl-r" for t in gruppo):
                self.sporco = True
            if riga is not None:
                for t in gruppo:
                    if t[1] == "ctrl-l":
                        self.alto = self.riga_alta = 0  # Ctrl-L riscrive tutta la schermata
                    if t[2] is not None:
                        self.occupa(t[2])
            # Esc da solo e i byte spezzati vanno soli: quello che segue parte quando attende.
            soli = any(isinstance(t[0], tuple) or t[1] == "esc" for t in gruppo)
            if not soli and "raffica" not in self.senza and rng.random() < 0.5:
                dati = b"".join(self.codifica(t[0]) for t in gruppo)
                self.scrivi_byte(dati, rng.choice([0, 0, 1, 5]), [t[1] for t in gruppo])
            else:
                for t in gruppo:
                    self.scrivi_tasto(t, rng.choice([0, 1, 2, 5, 10, 20]))
            # Dentro una ricerca di Ctrl-R la riga non si sa: nessun controllo e nessun evento.
            if riga is not None and gruppo[-1][2] is not None:
                self.eventi_alla_riga(Istante(gruppo[-1][2], gruppo[-1][3]), k >= len(tasti), nota)

    def scrivi_tasto(self, t, ms):
        if isinstance(t[0], tuple):
            for j, pezzo in enumerate(t[0]):
                if j:
                    self.passo("attendi")  # la lettera aspetta il suo seguito senza scadenza
                self.scrivi_byte(pezzo, 0, [t[1]])
        elif t[1] == "esc":
            self.scrivi_byte(b"\x1b", 0, ["esc"])
            self.passo("attendi")  # solo ora si sa che Esc e' arrivato da solo
        else:
            self.scrivi_byte(self.codifica(t[0]), ms, [t[1]])

    def scrivi_byte(self, dati, ms, nomi, bel=True):
        self.passo("scrivi", byte=dati.hex(), ms=ms, bel=bel, tasti=nomi)

    def eventi_alla_riga(self, riga, ultimo, nota):
        rng, senza = self.rng, self.senza
        if rng.random() < 0.4 or ultimo:
            self.controlla(riga, nota)
        if "ridimensiona" not in senza and rng.random() < 0.04:
            self.ridimensiona(self.lettura)
            self.controlla(riga, "dopo il ridimensionamento")
        if "sospendi" not in senza and rng.random() < 0.02:
            self.sospendi(self.lettura)
            self.controlla(riga, "dopo fg")

    def sospendi(self, lettura):
        self.passo("attendi")
        self.passo("ferma")
        if "ridimensiona" not in self.senza and self.rng.random() < 0.5:
            self.finestra = self.misura(lettura)
            self.passo("finestra", righe=self.finestra[0], colonne=self.finestra[1])
        self.passo("riprendi")
        self.sporco = False  # dopo fg la schermata torna tutta
        self.alto = self.riga_alta = 0

    def leggi_riga(self, tipo, voluto, limite=None, tab_da=None, coda=b""):
        """Dall'invito gia' a video: tasti a caso, poi quelli che portano a voluto, Invio. coda:
        byte battuti in anticipo nella stessa scrittura di Invio."""
        rng = self.rng
        if self.vi:
            return self.leggi_riga_vi(voluto, coda)
        riga = Riga(self.storia, self.cod)
        self.controlla(riga, "invito " + tipo)
        tasti = []
        quanti = rng.choice([0, 0, 1, 3, 6, 12, 25]) if tipo not in ("menu", "numero", "risposta") \
            else rng.choice([0, 0, 0, 2, 4])
        for _ in range(quanti):
            if "ctrl-r" not in self.senza and rng.random() < 0.004:
                tasti.extend(self.ricerca_indietro(riga))
                break
            tasti.append(self.rumore(riga) + (riga.buf, riga.p))
            if limite and len(riga.buf) > limite + 8:
                tasti.extend(self.verso(riga, ""))
        invio = rng.choice([b"\r"] * 5 + [b"\n"])  # Ctrl-J vale Invio
        if voluto == "" and "esc" not in self.senza and rng.random() < 0.3:
            # Esc seguito subito da Invio: Esc da solo, che toglie la riga, poi Invio.
            riga.tasto("svuota")
            invio = b"\x1b" + invio
        else:
            tasti.extend(self.verso(riga, voluto, tab_da))
            if (tipo in ("scuola", "cognome", "nome", "classe") and "sbagliati" not in self.senza
                    and rng.random() < 0.1):
                # Byte sbagliati per ultimi: li decide Invio, e si vedono prima che vada a capo.
                dati = self.sbagliati(chiusi=False)
                riga.inserisci(lettere_da_byte(dati, self.cod))
                invio = dati + invio
        self.invia(tasti, riga, "battendo " + tipo)
        self.scrivi_byte(invio + coda, 0, ["invio"] + (["in anticipo"] if coda else []))
        testo = riga.accetta()
        # A video resta l'invito come l'ha disegnato Readline, poi la riga.
        self.video = come_readline(self.video)
        self.scrivi(testo + "\n", True, True)
        return testo

    def leggi_riga_vi(self, voluto, coda=b""):
        """In modo vi il modello non segue i tasti: tasti a caso del modo inserimento (anche
        byte sbagliati), Esc, movimenti di parola, ancora testo; ogni volta il programma deve
        tornare ad attendere. Poi "cc" rifa' la riga da capo, e si batte voluto."""
        rng = self.rng
        self.passo("attendi")
        giri = rng.choice([1, 1, 2, 3])
        for giro in range(giri):
            tasti = []
            for _ in range(rng.choice([0, 2, 6, 15])):
                scelte = [("testo", 5)] + [(t, 1) for t in ("ignoti", "muti", "ctrl-l") if t not in self.senza]
                if "modifica" not in self.senza:
                    scelte.append(("modifica", 3))
                if "sbagliati" not in self.senza:
                    scelte.append(("sbagliati", 2))
                tipo = rng.choices([s[0] for s in scelte], [s[1] for s in scelte])[0]
                if tipo == "testo":
                    tasti.append((self.carattere(), "testo", "", 0))
                elif tipo == "sbagliati":
                    tasti.append((self.sbagliati(), "sbagliati", "", 0))
                elif tipo == "modifica":
                    nome = rng.choice(["sinistra", "destra", "indietro", "ctrl-u", "ctrl-w"])
                    tasti.append((self.byte_del_tasto(nome) if nome in FRECCE else
                                  {"indietro": "\x7f", "ctrl-u": "\x15", "ctrl-w": "\x17"}[nome], nome, "", 0))
                else:
                    tasti.append(self.rumore_muto() + ("", 0))
            self.invia(tasti, None)
            self.scrivi_byte(b"\x1b", 0, ["esc"])
            self.passo("attendi")
            # I movimenti di parola, su quello che c'e': ogni scrittura deve avere risposta.
            for _ in range(rng.choice([0, 1, 3, 6])):
                moti = "".join(rng.choice(MOTI_VI) for _ in range(rng.randint(1, 4)))
                self.scrivi_byte(moti.encode(), 0, ["vi " + moti])
                self.passo("attendi")
            if giro + 1 < giri:
                self.scrivi_byte(rng.choice([b"i", b"a", b"A", b"I"]), 0, ["vi inserisci"])
        self.scrivi_byte(b"\x1b", 0, ["esc"])
        self.passo("attendi")
        self.scrivi_byte(self.codifica("cc" + voluto) + b"\r" + coda, 0, ["vi", "invio"])
        self.video = come_readline(self.video)
        self.scrivi(voluto + "\n", True, True)
        return voluto

    def testo_a_caso(self, massimo, vuoto=True):
        n = self.rng.randint(0 if vuoto else 1, massimo)
        return "".join(self.carattere() for _ in range(n))

    def campo(self, tipo, invito, limite, vuoto=True, parola=False):
        """Un campo che rifiuta i testi troppo lunghi: a volte se ne batte uno apposta."""
        while True:
            self.scrivi(invito)
            if "troppo" not in self.senza and self.rng.random() < 0.08:
                voluto = "".join(self.carattere() for _ in range(self.rng.randint(limite + 1, limite + 8)))
                if parola:
                    voluto = voluto.replace(" ", "x").replace("\t", "x")
            elif parola:
                voluto = "".join(self.rng.choice(LETTERE + "0123456789+-") if self.rng.random() < 0.8
                                 else self.carattere().replace(" ", "_")
                                 for _ in range(self.rng.randint(1, limite)))
            else:
                voluto = self.testo_a_caso(limite, vuoto)
            testo = self.leggi_riga(tipo, voluto, limite)
            if len(testo) <= limite or (tipo == "scuola" and not testo.strip(" \t")):
                return testo
            self.scrivi(troppo_lungo(limite))

    def pausa(self):
        """Alla pausa: controllo, eventi, poi il tasto che la chiude."""
        rng, senza = self.rng, self.senza
        self.scrivi(PAUSA)
        self.controlla(None, "pausa")
        for _ in range(rng.choice([0, 0, 0, 1, 2])):
            evento = rng.choice(["ctrl-l", "ridimensiona", "sospendi"])
            if evento == "ctrl-l" and "ctrl-l" not in senza:
                self.scrivi_byte(b"\x0c", 0, ["ctrl-l"], bel=False)
                self.sporco = False
                self.alto = self.riga_alta = 0
                self.controlla(None, "Ctrl-L alla pausa")
            elif evento == "ridimensiona" and "ridimensiona" not in senza:
                self.ridimensiona(False, True)
                if "ctrl-l" not in senza:
                    self.passo("attendi")
                    if self.lettura:
                        self.ridimensiona(True, True)
                        self.passo("attendi")
                    self.scrivi_byte(b"\x0c", 0, ["ctrl-l"], bel=False)
                    self.sporco = False
                    self.alto = self.riga_alta = 0
                    self.controlla(None, "Ctrl-L alla pausa dopo il ridimensionamento")
            elif evento == "sospendi" and "sospendi" not in senza:
                self.sospendi(self.lettura)
                self.controlla(None, "pausa dopo fg")
        # il tasto della pausa
        r = rng.random()
        if r < 0.5:
            tasto = rng.choice(LETTERE + "0123456789 ")
        elif r < 0.6:
            tasto = "\r"
        elif r < 0.7:
            tasto = self.carattere()
        elif r < 0.8:
            tasto = rng.choice([v[0] for v in FRECCE.values()])
        elif r < 0.85 and "muti" not in senza:
            tasto = rng.choice(MUTI)
        elif r < 0.9 and "esc" not in senza:
            tasto = "\x1b"  # da solo: poi si attende sempre prima di battere altro
        elif "ignoti" not in senza:
            tasto = ignota(rng)
        else:
            tasto = "k"
        self.scrivi_byte(self.codifica(tasto), 0, ["pausa"], bel=False)
        self.scrivi(testi.DOPO_LA_PAUSA)

    # -- la sessione
    def genera(self):
        rng = self.rng
        self.lettura = False
        self.uno = self.finestra[0] < 2
        self.cieco = False  # la schermata di chiusura ha i crediti della compilazione
        self.passo("avvio")
        self.schermata_scuola()
        self.menu("I" if rng.random() < 0.8 else "i")
        self.pulisci()
        self.scrivi(NUMERO)
        n = rng.randint(1, 5)
        while True:
            testo = self.leggi_riga("numero", str(n))
            if testo == str(n):
                break
        self.pulisci()
        for i in range(n):
            self.scrivi(testi.ALUNNO_INSERITO % (i + 1))
            a = {}
            for campo, invito, limite in INVITI_ALUNNO:
                a[campo] = self.campo(campo, invito, limite, parola=campo == "voto")
            self.alunni.append(a)
        self.alunni.sort(key=lambda a: (a["cognome"].encode(self.cod), a["nome"].encode(self.cod)))
        self.scrivi(testi.PRIMA_DELLA_PAUSA)
        self.pausa()
        # l'elenco
        self.schermata_scuola()
        self.menu(rng.choice("Vv"), lettura=True)
        self.elenco()
        # la ricerca
        self.schermata_scuola()
        self.menu(rng.choice("Rr"), lettura=True)
        self.ricerca()
        self.schermata_scuola()
        self.lettura = False
        coda = b""
        if "pendenti" not in self.senza and rng.random() < 0.3:
            # Con E, nella stessa scrittura, il tasto della pausa finale e righe per chi legge
            # dopo: il programma le deve scartare finendo.
            coda = self.codifica(rng.choice(LETTERE + " \r"))
            for _ in range(rng.randint(1, 3)):
                coda += rng.choice([b"touch /tmp/registro-pendente", b"ls -l", b"E",
                                    self.codifica(self.testo_a_caso(12, vuoto=False))])
                coda += rng.choice([b"\r", b"\r", b"\n", b""])
        self.menu(rng.choice("Ee"), coda=coda)
        self.pulisci()
        self.scrivi(testi.FINE, True)
        self.cieco = True
        if not coda:
            self.pausa()
        self.passo("fine", stato=0)
        return self.taglia()

    def schermata_scuola(self):
        self.pulisci()
        nome = self.campo("scuola", SCUOLA, 39)
        if nome.strip(" \t"):  # vuota o di soli spazi e tabulazioni: resta quello di prima
            self.nomescuola = nome

    def menu(self, lettera, lettura=False, coda=b""):
        self.pulisci()
        self.scrivi(testo_menu(self.nomescuola))
        riga = None
        if lettura:
            # La pagina che segue deve stare tutta nella finestra, per leggerla.
            self.lettura = True
            if self.finestra[0] < 40:
                self.ridimensiona(True)
        self.leggi_riga("menu", lettera, coda=coda)
        return riga

    def elenco(self):
        self.pulisci()
        self.scrivi(testi.elenco_testa(self.nomescuola))
        for i, a in enumerate(self.alunni):
            self.scrivi(testi.ALUNNO_ELENCATO % (i + 1) + scheda(a, testi.ETICHETTE_ELENCO))
            if i > 0 and i % 2 == 0:
                self.scrivi(testi.PRIMA_DELLA_PAUSA)
                self.pausa()
        self.scrivi(testi.PRIMA_DELLA_PAUSA)
        self.pausa()

    def ricerca(self):
        rng = self.rng
        self.pulisci()
        self.scrivi(CHIAVE)
        parole = sorted({p for a in self.alunni for p in (a["cognome"], a["nome"]) if p})
        chiave = rng.choice(parole) if parole else "Nessuno"
        tab_da = None
        if "tab" not in self.senza and not self.vi and rng.random() < 0.4:
            for k in range(1, len(chiave) + 1):
                if [p for p in parole if p.startswith(chiave[:k])] == [chiave]:
                    tab_da = k
                    break
        chiave = self.leggi_riga("chiave", chiave, tab_da=tab_da)[:21]
        trovati = 0
        for a in self.alunni:
            if chiave in (a["cognome"], a["nome"]):
                self.scrivi(testi.TROVATO + scheda(a, testi.ETICHETTE_RICERCA))
                trovati += 1
                if trovati % 2 == 0:
                    self.scrivi(testi.PRIMA_DELLA_PAUSA)
                    self.pausa()
        self.scrivi(testi.TROVATI % (trovati, len(self.alunni)))
        if trovati == 0:
            self.scrivi(testi.NESSUNO)
        self.scrivi(ANCORA)
        self.leggi_riga("risposta", "2")

    def taglia(self):
        """In una parte delle sessioni un segnale arriva a un momento a caso, al posto della fine."""
        rng = self.rng
        if "segnali" in self.senza or rng.random() >= self.opz["segnali"]:
            return self.passi
        # non l'ultimo tasto: dopo quello il programma finisce da se'
        scritture = [k for k, p in enumerate(self.passi) if p["a"] == "scrivi"][:-1]
        k = rng.choice(scritture)
        passi = self.passi[:k + 1]
        if rng.random() < 0.5:
            passi.append({"a": "attendi"})
        modo = rng.choice(["ctrl-c", "SIGTERM", "SIGHUP"])
        if modo == "ctrl-c":
            passi.append({"a": "scrivi", "byte": "03", "ms": 0, "bel": True, "tasti": ["ctrl-c"]})
            passi.append({"a": "fine", "segnale": int(signal.SIGINT)})
        else:
            passi.append({"a": "segnale", "nome": modo})
            passi.append({"a": "fine", "segnale": int(getattr(signal, modo))})
        return passi


# ---------------------------------------------------------------- lo schermo atteso

def disegna(testo, colonne, cursore):
    """Le righe che testo lascia su un terminale largo colonne, dall'angolo in alto; le righe
    toccate da un pezzo non esatto; dove sta il cursore dopo cursore caratteri."""
    righe, incerte = [[]], set()
    r = c = 0
    pos = None
    k = 0
    for pezzo, esatto in testo:
        for ch in pezzo:
            if cursore is not None and k == cursore:
                pos = (r, c)
            k += 1
            if not esatto:
                incerte.add(r)
            if ch == "\n":
                r, c = r + 1, 0
                righe.append([])
                continue
            if ch == "\t":
                c = min((c // 8 + 1) * 8, colonne - 1)
                continue
            if c >= colonne:
                r, c = r + 1, 0
                righe.append([])
            riga = righe[r]
            riga.extend(" " * (c - len(riga)))
            if c < len(riga):
                riga[c] = ch
            else:
                riga.append(ch)
            c += 1
            if not esatto:
                incerte.add(r)
    if pos is None:
        pos = (r, c)
    testi = ["".join(x).ljust(colonne)[:colonne] for x in righe]
    return testi, incerte, pos


def normale(r, c, colonne):
    return (r + 1, 0) if c >= colonne else (r, c)


# ---------------------------------------------------------------- l'esecuzione

class Guasto(Exception):
    def __init__(self, tipo, dettaglio):
        super().__init__("%s: %s" % (tipo, dettaglio))
        self.tipo, self.dettaglio = tipo, dettaglio


SANITIZZATORI = [b"AddressSanitizer", b"LeakSanitizer", b"UndefinedBehaviorSanitizer",
                 b"runtime error:", b"==ERROR:", b"stack smashing"]
GREZZI = [(b"\x1b[?2004h", "incollatura tra parentesi accesa (ESC[?2004h)"),
          (b"\x1b(0", "disegno di linee (ESC ( 0)"),
          (b"\x1b]0;", "titolo della finestra"), (b"\x1b]1;", "titolo della finestra"),
          (b"\x1b]2;", "titolo della finestra")]
PULIZIA = b"\x1b[H\x1b[2J\x1b[3J"


class Esecuzione:
    def __init__(self, programma, amb, limite, cartella_locale):
        self.programma = programma
        self.amb = amb
        self.limite = limite
        self.locpath = cartella_locale
        self.grezzo = bytearray()
        self.diario = []
        self.t0 = time.time()
        self.eventi = b""
        self.fine = None
        self.bel_ammesso = False
        self.nuovo = bytearray()
        self.indice = -1

    def segna(self, cosa):
        self.diario.append([round(time.time() - self.t0, 4), cosa])

    def env(self, casa):
        e = {"PATH": "/usr/bin:/bin", "HOME": casa, "EDITOR": "/bin/false", "VISUAL": "/bin/false",
             "ASAN_OPTIONS": "color=never:detect_leaks=1:fast_unwind_on_malloc=0",
             "LSAN_OPTIONS": "suppressions=" + PERDITE, "UBSAN_OPTIONS": "color=never:print_stacktrace=1"}
        term = self.amb["term"]
        if term == "ignoto":
            e["TERM"] = "terminale-ignoto"
        elif term != "nessuno":
            e["TERM"] = term
        lingua = self.amb["lingua"]
        variabile = self.amb.get("variabile", "LANG")
        if lingua == "latin1":
            e["LOCPATH"] = self.locpath
            e[variabile] = "it_IT.ISO-8859-1"
        elif lingua != "nessuna":
            e[variabile] = lingua
        return e

    def avvia(self, casa):
        with open(os.path.join(casa, "ordine"), "w"):
            pass
        if self.amb["inputrc"]:
            with open(os.path.join(casa, ".inputrc"), "w") as f:
                f.write("$include /etc/inputrc\n")
                if self.amb["vi"]:
                    f.write("set editing-mode vi\n")
                if self.amb["macro"]:
                    f.write('"\\C-xm": "%s"\n' % self.amb["macro"])
        righe, colonne = self.amb["finestra"]
        try:
            # Readline legge sempre con il terminale non canonico: grezzo.
            self.capo = capo.Capo([self.programma], self.env(casa), (righe, colonne), attesa=self.limite,
                                  grezzo=True)
        except RuntimeError as e:
            raise Guasto("avvio", str(e))
        self.p, self.fd, self.ev, self.pid = self.capo.p, self.capo.fd, self.capo.ev, self.capo.pid
        # Il lato del programma resta aperto anche qui: dopo la fine si legge come lo leggerebbe
        # una shell, e nulla di quello che e' stato battuto deve esserci ancora.
        self.dopo = os.open(self.capo.terminale, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self.eventi = self.capo.eventi
        self.iniziale = self.capo.iniziale
        os.set_blocking(self.fd, False)
        self.schermo = pyte.Screen(colonne, righe)
        self.flusso = pyte.Stream(self.schermo)
        self.decodifica = codecs.getincrementaldecoder(self.amb["codifica"])(errors="replace")
        self.segna("avvio pid %d" % self.pid)

    def raccogli(self):
        # Il poll fa arrivare i byte ancora in viaggio dal programma: read da solo non li aspetta.
        select.select([self.fd], [], [], 0)
        while True:
            try:
                dati = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            except OSError:
                break
            if not dati:
                break
            self.grezzo += dati
            self.nuovo += dati
            self.flusso.feed(self.decodifica.decode(dati))
        try:
            e = os.read(self.ev, 4096)
            self.eventi += e
        except BlockingIOError:
            pass

    def evento(self):
        while b"\n" in self.eventi:
            riga, self.eventi = self.eventi.split(b"\n", 1)
            riga = riga.decode()
            self.segna("evento " + riga)
            if riga.startswith("uscito") or riga.startswith("segnale"):
                self.fine = riga
            return riga
        return None

    def guarda_nuovo(self):
        for s in SANITIZZATORI:
            if s in self.nuovo:
                raise Guasto("sanitizzatore", bytes(self.nuovo[self.nuovo.find(s) - 200:][:600]).decode("latin-1"))
        if b"\x07" in self.nuovo and not self.bel_ammesso:
            raise Guasto("campanello", "BEL fuori da una riga")
        self.nuovo = bytearray()
        self.bel_ammesso = False

    # -- l'attesa: quella di capo.py, la stessa delle prove al terminale
    def attendi(self):
        fino_a = time.time() + self.limite
        while True:
            self.raccogli()
            self.evento()
            if self.fine:
                raise Guasto("fine inattesa", "il programma e' finito: %s" % self.fine)
            if self.capo.attende():
                self.raccogli()
                self.guarda_nuovo()
                return
            if time.time() > fino_a:
                raise Guasto("attesa", "il programma non torna ad attendere")
            time.sleep(0.0005)

    def attendi_evento(self, atteso):
        fino_a = time.time() + self.limite
        while time.time() < fino_a:
            self.raccogli()
            e = self.evento()
            if e == atteso:
                return
            if self.fine:
                raise Guasto("fine inattesa", "atteso %r, avuto %r" % (atteso, self.fine))
            time.sleep(0.001)
        raise Guasto("attesa", "non arriva l'evento %r" % atteso)

    def esegui(self, passi):
        for k, passo in enumerate(passi):
            self.indice = k
            a = passo["a"]
            if a == "avvio":
                continue
            if a == "scrivi":
                dati = bytes.fromhex(passo["byte"])
                self.segna("scrivi %s" % passo["byte"])
                self.bel_ammesso = self.bel_ammesso or passo["bel"]
                os.write(self.fd, dati)
                self.raccogli()
                if passo["ms"]:
                    time.sleep(passo["ms"] / 1000)
            elif a == "attendi":
                self.attendi()
            elif a == "schermo":
                self.confronta(passo)
            elif a == "finestra":
                self.segna("finestra %dx%d" % (passo["righe"], passo["colonne"]))
                self.p.setwinsize(passo["righe"], passo["colonne"])
                self.schermo.resize(passo["righe"], passo["colonne"])
                # pyte tiene le tabulazioni della misura di prima; xterm le ha ogni 8 colonne
                self.schermo.tabstops = set(range(8, passo["colonne"], 8))
                # come xterm: il cursore resta dentro la finestra nuova
                self.schermo.cursor.x = min(self.schermo.cursor.x, passo["colonne"] - 1)
                self.schermo.cursor.y = min(self.schermo.cursor.y, passo["righe"] - 1)
            elif a == "ferma":
                self.segna("Ctrl-Z")
                os.write(self.fd, b"\x1a")
                self.attendi_evento("fermato")
                if termios.tcgetattr(self.fd) != self.iniziale:
                    raise Guasto("modi del terminale", "da fermo il terminale non e' com'era")
            elif a == "riprendi":
                self.segna("SIGCONT")
                os.killpg(self.pid, signal.SIGCONT)
                self.attendi_evento("ripreso")
            elif a == "segnale":
                self.segna(passo["nome"])
                # I byte ancora in viaggio arrivano prima del segnale: dopo, il programma li scarta.
                select.select([self.dopo], [], [], 0)
                os.kill(self.pid, getattr(signal, passo["nome"]))
            elif a == "fine":
                self.finisci(passo)

    def finisci(self, passo):
        inizio = time.time()
        fino_a = inizio + self.limite
        while not self.fine and time.time() < fino_a:
            self.raccogli()
            self.evento()
            time.sleep(0.001)
        self.raccogli()
        if not self.fine:
            raise Guasto("non finisce", "dopo %.1f s il programma non e' finito" % self.limite)
        atteso = "uscito 0" if "stato" in passo else "segnale %d" % passo["segnale"]
        try:
            self.guarda_nuovo()
        except Guasto as g:
            if g.tipo == "sanitizzatore":
                raise
        if self.fine != atteso:
            raise Guasto("fine sbagliata", "atteso %r, avuto %r" % (atteso, self.fine))
        if termios.tcgetattr(self.fd) != self.iniziale:
            raise Guasto("modi del terminale", "dopo la fine il terminale non e' com'era")
        for seq, cosa in GREZZI:
            if seq in self.grezzo:
                raise Guasto("byte grezzi", cosa)
        if self.amb["term"] in ("dumb", "nessuno") and b"\x1b" in self.grezzo:
            raise Guasto("byte grezzi", "ESC con TERM=%s" % self.amb["term"])
        if self.amb["term"] == "ignoto" and b"\x1b" in self.grezzo.replace(PULIZIA, b""):
            raise Guasto("byte grezzi", "ESC oltre la pulizia con un TERM ignoto")
        rimasti = self.rimasti()
        if rimasti:
            raise Guasto("battuto rimasto", "dopo la fine chi legge il terminale trova %r" % rimasti[:200])

    def rimasti(self):
        """Quello che chi legge dopo il programma troverebbe, senza righe: tutto quello che
        c'e' ancora, anche una riga non finita."""
        modi = termios.tcgetattr(self.dopo)
        crudi = list(modi)
        crudi[3] &= ~termios.ICANON
        crudi[6] = list(crudi[6])
        crudi[6][termios.VMIN] = crudi[6][termios.VTIME] = 0
        termios.tcsetattr(self.dopo, termios.TCSANOW, crudi)
        try:
            select.select([self.dopo], [], [], 0)
            return os.read(self.dopo, 4096)
        except OSError:
            return b""
        finally:
            termios.tcsetattr(self.dopo, termios.TCSANOW, modi)

    def confronta(self, passo):
        righe, colonne = self.schermo.lines, self.schermo.columns
        if colonne < 10 or righe < 2:
            return
        # Dove Readline scorre in orizzontale a video restano le righe come le ha scorse lei:
        # lo schermo non si controlla, come sotto le 10 colonne.
        scorrevole = self.amb["term"] in SCORREVOLI
        if scorrevole:
            return
        testo = [(t, e and not (eco and scorrevole)) for t, e, eco in passo["testo"]]
        # Una riga piu' alta della finestra Readline non la sa mostrare: come sotto le 10 colonne,
        # e fino alla prossima schermata scritta intera, se lo e' stata da allora.
        ultima = "".join(t for t, _ in testo).rsplit("\n", 1)[-1]
        if passo["riga"] and len(disegna([(ultima, True)], colonne, None)[0]) > righe:
            return
        if passo.get("riga_alta", 0) > righe:
            return
        attese, incerte, pos = disegna(testo, colonne, passo["cursore"])
        vere = self.schermo.display
        cy, cx = normale(self.schermo.cursor.y, self.schermo.cursor.x, colonne)
        er, ec = normale(pos[0], pos[1], colonne)
        scarto = cy - er
        dove = passo.get("nota", "")
        # Piu' in alto solo di quanto la schermata e' scorsa quando occupava piu' righe.
        spinta = max(0, passo.get("alto", 0) - righe)
        if self.amb["term"] not in SCORREVOLI and len(attese) <= righe and not -spinta <= scarto <= 0:
            raise Guasto("schermo", "%s: il cursore e' alla riga %d, atteso alla %d" % (dove, cy, er))
        for i, attesa in enumerate(attese):
            j = i + scarto
            if 0 <= j < righe and i not in incerte and vere[j] != attesa:
                raise Guasto("schermo", "%s: riga %d %r, attesa %r" % (dove, j, vere[j], attesa))
        for j in range(len(attese) + scarto, righe):
            if j >= 0 and vere[j].strip():
                raise Guasto("schermo", "%s: riga %d %r, attesa vuota" % (dove, j, vere[j]))
        if passo["riga"] and cx != ec:
            raise Guasto("cursore", "%s: colonna %d, attesa %d" % (dove, cx, ec))

    def chiudi(self):
        if hasattr(self, "dopo"):
            os.close(self.dopo)
            del self.dopo
        if hasattr(self, "capo"):
            self.capo.chiudi()


def una_sessione(lavoro):
    """Esegue un piano; restituisce (seme, tipo o None, caso)."""
    seme, opz, piano = lavoro
    if piano is None:
        g = Piano(seme, opz)
        passi = g.genera()
        amb = g.ambiente()
        amb["variabile"] = g.rng.choice(["LANG", "LC_ALL"])
    else:
        passi, amb = piano["passi"], piano["ambiente"]
    es = Esecuzione(opz["programma"], amb, opz["limite"], opz["locpath"])
    tipo = dettaglio = None
    with tempfile.TemporaryDirectory(prefix="tasti-", ignore_cleanup_errors=True) as casa:
        try:
            es.avvia(casa)
            es.esegui(passi)
        except Guasto as g:
            tipo, dettaglio = g.tipo, g.dettaglio
        except Exception:
            tipo, dettaglio = "errore della campagna", traceback.format_exc()
        finally:
            es.chiudi()
    caso = None
    if tipo:
        fatti = passi[:max(es.indice, 0) + 1]
        ultimi = [n for q in fatti if q["a"] == "scrivi" for n in q["tasti"]][-6:]
        dettaglio = "%s [ultimi tasti: %s]" % (dettaglio.rstrip(), " ".join(ultimi))
        caso = {"seme": seme, "tipo": tipo, "dettaglio": dettaglio, "ambiente": amb,
                "opzioni": {k: v for k, v in opz.items() if k != "locpath"},
                "diario": es.diario, "passo": es.indice, "schermo": es.schermo.display if hasattr(es, "schermo") else [],
                "uscita": bytes(es.grezzo).decode("latin-1"), "passi": passi}
    return seme, tipo, dettaglio, caso


def mostra(caso):
    """Gli ultimi passi prima del guasto e lo schermo com'era."""
    k = caso["passo"]
    for p in caso["passi"][max(0, k - 15):k + 1]:
        if p["a"] == "scrivi":
            print("  scrivi %r %s" % (bytes.fromhex(p["byte"]), " ".join(p["tasti"])))
        elif p["a"] == "schermo":
            print("  schermo: riga %r, cursore %s" % (p["testo"][-1][0], p["cursore"]))
        elif p["a"] != "attendi":
            print("  %s" % p)
    print("ambiente: %s" % caso["ambiente"])
    print("schermo:")
    for r in caso["schermo"]:
        print("  |%s|" % r)


def locale_latin1():
    cartella = tempfile.mkdtemp(prefix="tasti-locale-")
    r = subprocess.run(["localedef", "-i", "it_IT", "-f", "ISO-8859-1",
                        os.path.join(cartella, "it_IT.ISO-8859-1")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if r.returncode not in (0, 1) or not os.path.isdir(os.path.join(cartella, "it_IT.ISO-8859-1")):
        return None
    return cartella


def elenco(valore, ammessi, nome):
    scelti = [v for v in valore.split(",") if v] if valore else list(ammessi)
    for v in scelti:
        if v not in ammessi:
            sys.exit("%s: %r non e' fra %s" % (nome, v, ", ".join(ammessi)))
    return scelti


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--programma", default=os.path.join(RADICE, "build-san", "registro"))
    ap.add_argument("--sessions", type=int, default=100)
    ap.add_argument("--seconds", type=float, default=None)
    ap.add_argument("--almeno", type=int, default=0, help="sessioni da fare anche oltre --seconds")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--casi", default=os.path.join(tempfile.gettempdir(), "registro-tasti-casi"))
    ap.add_argument("--term", default="", help="fra " + ",".join(TERMINALI))
    ap.add_argument("--lingua", default="", help="fra " + ",".join(LINGUE))
    ap.add_argument("--senza", default="", help="tipi tolti, fra " + ",".join(TIPI))
    ap.add_argument("--segnali", type=float, default=0.15, help="parte delle sessioni finite da un segnale")
    ap.add_argument("--limite", type=float, default=10.0, help="secondi per ogni attesa")
    ap.add_argument("--replay", default=None)
    a = ap.parse_args()

    if a.replay:
        with open(a.replay) as f:
            caso = json.load(f)
        opz = dict(caso["opzioni"], programma=os.path.abspath(a.programma), limite=a.limite)
        opz["locpath"] = locale_latin1() if caso["ambiente"]["lingua"] == "latin1" else None
        _, tipo, dettaglio, nuovo = una_sessione((caso["seme"], opz, caso))
        if tipo:
            mostra(nuovo)
        print("rieseguito %s (seme %d): %s" % (a.replay, caso["seme"],
                                                "passa" if not tipo else "%s: %s" % (tipo, dettaglio)))
        return 1 if tipo else 0

    if not os.access(a.programma, os.X_OK):
        sys.exit("manca il programma %s (cmake --preset sanitizzatori && cmake --build --preset "
                 "sanitizzatori)" % a.programma)
    opz = {"programma": os.path.abspath(a.programma), "limite": a.limite, "segnali": a.segnali,
           "term": elenco(a.term, TERMINALI, "--term"), "lingua": elenco(a.lingua, LINGUE, "--lingua"),
           "senza": elenco(a.senza, TIPI, "--senza") if a.senza else []}
    opz["locpath"] = None
    if "latin1" in opz["lingua"]:
        opz["locpath"] = locale_latin1()
        if opz["locpath"] is None:
            print("localedef non riesce: niente sessioni in ISO-8859-1", file=sys.stderr)
            opz["lingua"] = [x for x in opz["lingua"] if x != "latin1"] or ["C.UTF-8"]
    seme = a.seed if a.seed is not None else random.SystemRandom().randrange(2 ** 32)
    print("campagna di tasti: seme %d, %d lavori, programma %s" % (seme, a.jobs, opz["programma"]),
          flush=True)
    os.makedirs(a.casi, exist_ok=True)
    fine_tempo = time.time() + a.seconds if a.seconds else None
    fatte, per_tipo, falliti = 0, {}, []
    inizio = time.time()

    def ancora(k):
        if k >= a.sessions:
            return False
        if fine_tempo and time.time() > fine_tempo and k >= a.almeno:
            return False
        return True

    with multiprocessing.Pool(a.jobs) as pool:
        in_corso = []
        k = 0
        while True:
            while len(in_corso) < a.jobs and ancora(k):
                s = (seme * 1000003 + k) % (2 ** 63)
                in_corso.append(pool.apply_async(una_sessione, ((s, opz, None),)))
                k += 1
            if not in_corso:
                break
            pronti = [r for r in in_corso if r.ready()]
            if not pronti:
                time.sleep(0.01)
                continue
            for r in pronti:
                in_corso.remove(r)
                s, tipo, dettaglio, caso = r.get()
                fatte += 1
                per_tipo[tipo or "passa"] = per_tipo.get(tipo or "passa", 0) + 1
                if tipo:
                    nome = os.path.join(a.casi, "caso-%d.json" % s)
                    with open(nome, "w") as f:
                        json.dump(caso, f, ensure_ascii=False, indent=1)
                    falliti.append(nome)
                    print("FALLITA seme %d (%s, TERM %s, %s): %s: %s\n  %s --replay %s"
                          % (s, caso["ambiente"]["lingua"], caso["ambiente"]["term"],
                             "x".join(map(str, caso["ambiente"]["finestra"])), tipo,
                             dettaglio.strip().splitlines()[-1][:300] if dettaglio else "",
                             sys.argv[0], nome), flush=True)
    durata = time.time() - inizio
    print("sessioni: %d in %.0f s; %s" % (fatte, durata, ", ".join(
        "%s %d" % kv for kv in sorted(per_tipo.items(), key=lambda kv: -kv[1]))))
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
