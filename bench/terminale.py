#!/usr/bin/python3
"""Il costo al terminale: registro e bash sullo stesso pseudo-terminale, nello stesso giro.

Uso: terminale.py PROGRAMMA [--righe K] [--memoria N]
Ogni tasto parte da solo, dopo l'eco del precedente, quando il programma attende di nuovo
(l'oracolo di tests/terminale/capo.py, da /proc). Le istruzioni le conta callgrind, e
callgrind_control ne scrive il conto a ogni punto fermo: l'avvio fino al primo invito, 40
lettere, K giri di una ricerca. Le chiamate di sistema le conta strace, la memoria la dice
/proc (VmHWM). Tutto due volte: con un inputrc vuoto e con /etc/inputrc. Misura e basta.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "tests", "terminale"))
import capo  # noqa: E402

FINESTRA = (24, 80)
LETTERE = b"abcdefghijklmnopqrstuvwxyzabcdefghijklmn"  # 40 tasti semplici
ATTESA = 120.0  # sotto valgrind l'avvio e' lento: solo un limite contro i blocchi
# Gli inviti come li riceve Readline: l'ultima riga scritta, con spazi al posto delle
# tabulazioni.
INVITO_COGNOME = "\tinserisci il cognome dell'alunno da cercare : ".expandtabs(8)
INVITO_ANCORA = "\tEffettuare una nuova ricerca (1=si/2=no)? ".expandtabs(8)
INVITO_SCUOLA = "\t\t\t".expandtabs(8)  # 24 spazi
GIRO = [b"Zeta\r", b"1\r"]  # un giro della ricerca: due righe battute


class Sessione:
    """Un programma su uno pseudo-terminale nuovo, attraverso il capo."""

    def __init__(self, comando, env):
        self.c = capo.Capo(comando, env, finestra=FINESTRA, attesa=ATTESA)
        self.uscita = b""

    def _raccogli(self):
        while True:
            try:
                self.uscita += self.c.p.read_nonblocking(65536, 0)
            except Exception:  # nulla da leggere, o il terminale chiuso
                return

    def attendi(self, testo=None):
        """Fino a quando il programma attende una lettura del terminale con tutto letto, e
        (se dato) testo e' arrivato a video."""
        fino_a = time.time() + ATTESA
        while True:
            self._raccogli()
            e = self.c.evento()
            if e is not None and e.startswith(("uscito", "segnale")):
                raise RuntimeError("il programma e' finito: %s" % e)
            if (testo is None or testo in self.uscita) and self.c.fermo():
                self._raccogli()
                return
            if time.time() > fino_a:
                raise RuntimeError("il programma non attende; ultima uscita %r" % self.uscita[-200:])
            time.sleep(0.001)

    def batti(self, tasti):
        """Un tasto alla volta, ciascuno quando il programma attende di nuovo."""
        for k in range(len(tasti)):
            prima = len(self.uscita)
            self.c.p.send(tasti[k:k + 1])
            fino_a = time.time() + ATTESA
            # l'eco prima, poi l'attesa
            while len(self.uscita) == prima and time.time() < fino_a:
                self._raccogli()
                time.sleep(0.0005)
            self.attendi()

    def chiudi(self):
        self.c.chiudi()


class Conti:
    """callgrind con un conto scritto a ogni punto fermo."""

    def __init__(self, cartella):
        self.cartella = cartella
        self.n = 0

    def comando(self, argomenti):
        self.n += 1
        self.prefisso = os.path.join(self.cartella, "cg%d" % self.n)
        return ["valgrind", "--tool=callgrind", "--callgrind-out-file=%s.%%p" % self.prefisso] + argomenti

    def conta(self, s):
        """Le istruzioni dal conto precedente (o dall'avvio) a ora."""
        prima = set(glob.glob(self.prefisso + ".*"))
        subprocess.run(["callgrind_control", "-d", str(s.c.pid)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        fino_a = time.time() + ATTESA
        while time.time() < fino_a:
            nuovi = set(glob.glob(self.prefisso + ".*")) - prima
            for f in nuovi:
                with open(f) as d:
                    for riga in d:
                        if riga.startswith("totals:"):
                            return int(riga.split()[1])
            time.sleep(0.01)
        raise RuntimeError("callgrind non scrive il conto")


def ambiente(casa, inputrc, **altro):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": casa, "INPUTRC": inputrc,
           "PATH": "/usr/bin:/bin"}
    env.update(altro)
    return env


def bash_read():
    return ["bash", "--norc", "--noprofile", "-c",
            'while IFS= read -r -e -p "$P1" x && IFS= read -r -e -p "$P2" y; do :; done']


def bash_i():
    return ["bash", "--norc", "--noprofile", "-i"]


def verso_la_ricerca(s):
    """Dal nome della scuola (gia' battuto) al primo invito della ricerca."""
    s.batti(b"\r")
    s.attendi(b"Digita una scelta")
    s.batti(b"R\r")
    s.attendi(b"da cercare")


def giri(s, k):
    for _ in range(k):
        for riga in GIRO:
            s.batti(riga)


def istruzioni(programma, env_r, env_b, conti, k):
    r = {}
    # registro: l'avvio, 40 lettere al nome della scuola, K giri della ricerca
    s = Sessione(conti.comando([programma]), env_r)
    try:
        s.attendi(b"Inserisci il nome della scuola")
        r["avvio_r"] = conti.conta(s)
        s.batti(LETTERE)
        r["tasto_r"] = conti.conta(s) / len(LETTERE)
        s.batti(b"\x15Scuola")  # 40 lettere sono troppe per un nome: Ctrl-U e un nome vero
        verso_la_ricerca(s)
        conti.conta(s)
        giri(s, k)
        r["riga_r"] = conti.conta(s) / (2 * k)
    finally:
        s.chiudi()
    # bash -i con un invito di 24 spazi: l'avvio e le stesse 40 lettere
    s = Sessione(conti.comando(bash_i()), dict(env_b, PS1=INVITO_SCUOLA))
    try:
        s.attendi(INVITO_SCUOLA.encode())
        r["avvio_b"] = conti.conta(s)
        s.batti(LETTERE)
        r["tasto_b"] = conti.conta(s) / len(LETTERE)
    finally:
        s.chiudi()
    # bash read -e con gli stessi due inviti e gli stessi tasti
    s = Sessione(conti.comando(bash_read()), dict(env_b, P1=INVITO_COGNOME, P2=INVITO_ANCORA))
    try:
        s.attendi(INVITO_COGNOME.encode())
        conti.conta(s)
        giri(s, k)
        r["riga_b"] = conti.conta(s) / (2 * k)
    finally:
        s.chiudi()
    # bash -i che batte ":" e Invio a "$ ", per la scala
    s = Sessione(conti.comando(bash_i()), dict(env_b, PS1="$ "))
    try:
        s.attendi(b"$ ")
        conti.conta(s)
        for _ in range(k):
            s.batti(b":\r")
        r["riga_i"] = conti.conta(s) / k
    finally:
        s.chiudi()
    return r


def chiamate(programma, env_r, env_b, cartella):
    """Le chiamate di sistema, le scritture e i byte scritti per tasto semplice, da strace
    con l'ora di ogni chiamata: contano solo quelle fra il primo tasto e l'ultima attesa."""
    r = {}
    for chi, comando, env, invito in (("r", [programma], env_r, b"Inserisci il nome della scuola"),
                                      ("b", bash_i(), dict(env_b, PS1=INVITO_SCUOLA), INVITO_SCUOLA.encode())):
        traccia = os.path.join(cartella, "traccia-" + chi)
        s = Sessione(["strace", "-f", "-qq", "-ttt", "-o", traccia] + comando, env)
        try:
            s.attendi(invito)
            da = time.time()
            s.batti(LETTERE)
            a = time.time()
        finally:
            s.chiudi()
        nomi, scritture, byte = {}, 0, 0
        with open(traccia) as f:
            for riga in f:
                m = re.match(r"\d+ +(\d+\.\d+) (\w+)\((\d*)(.*)", riga)
                if not m or not da <= float(m.group(1)) <= a:
                    continue
                nome = m.group(2)
                nomi[nome] = nomi.get(nome, 0) + 1
                if nome == "write" and m.group(3) in ("1", "2"):
                    scritture += 1
                    fatti = re.search(r"= (\d+)$", riga)
                    byte += int(fatti.group(1)) if fatti else 0
        n = len(LETTERE)
        r["chiamate_" + chi] = sum(nomi.values()) / n
        r["quali_" + chi] = ", ".join("%s %g" % (k, v / n) for k, v in sorted(nomi.items(), key=lambda x: -x[1]))
        r["scritture_" + chi] = scritture / n
        r["byte_" + chi] = byte / n
    return r


def picco(pid):
    with open("/proc/%d/status" % pid) as f:
        for riga in f:
            if riga.startswith("VmHWM:"):
                return int(riga.split()[1])
    return 0


def memoria(programma, env_r, env_b, righe):
    r = {}
    s = Sessione([programma], env_r)
    try:
        s.attendi(b"Inserisci il nome della scuola")
        s.batti(b"Scuola")
        verso_la_ricerca(s)
        giri(s, righe // 2)
        r["memoria_r"] = picco(s.c.pid)
    finally:
        s.chiudi()
    s = Sessione(bash_read(), dict(env_b, P1=INVITO_COGNOME, P2=INVITO_ANCORA))
    try:
        s.attendi(INVITO_COGNOME.encode())
        giri(s, righe // 2)
        r["memoria_b"] = picco(s.c.pid)
    finally:
        s.chiudi()
    return r


def rapporto(a, b):
    return "%.2f" % (a / b) if b else "-"


def stampa(nome, r, righe):
    print("\n%s" % nome)
    print("| misura | registro | bash | rapporto |")
    print("|---|---|---|---|")

    def riga(testo, a, b, forma="{:,.0f}"):
        print("| %s | %s | %s | %s |" % (testo, forma.format(a), forma.format(b), rapporto(a, b)))

    riga("per riga battuta: la ricerca (Zeta Invio, 1 Invio), bash read -e con gli stessi inviti",
         r["riga_r"], r["riga_b"])
    riga("la stessa, bash -i che batte : Invio a \"$ \", per la scala", r["riga_r"], r["riga_i"])
    riga("per tasto semplice al nome della scuola (24 spazi d'invito), bash -i con 24 spazi, 40 lettere",
         r["tasto_r"], r["tasto_b"])
    riga("avvio, fino al primo invito a video e all'attesa (bash -i)", r["avvio_r"], r["avvio_b"])
    print("| chiamate di sistema per tasto semplice, tutte | %g (%s) | %g (%s) | %s |" % (
        r["chiamate_r"], r["quali_r"], r["chiamate_b"], r["quali_b"], rapporto(r["chiamate_r"], r["chiamate_b"])))
    print("| byte e scritture per tasto semplice | %g e %g | %g e %g | %s |" % (
        r["byte_r"], r["scritture_r"], r["byte_b"], r["scritture_b"], rapporto(r["scritture_r"], r["scritture_b"])))
    riga("picco di memoria dopo %d righe battute (KB)" % righe, r["memoria_r"], r["memoria_b"])


def main():
    a = argparse.ArgumentParser()
    a.add_argument("programma")
    a.add_argument("--righe", type=int, default=10, help="giri della ricerca contati da callgrind")
    a.add_argument("--memoria", type=int, default=1000, help="righe battute prima del picco di memoria")
    o = a.parse_args()
    programma = os.path.realpath(o.programma)
    cartella = tempfile.mkdtemp(prefix="costo-terminale-")
    try:
        casa = os.path.join(cartella, "casa")
        os.mkdir(casa)
        vuoto = os.path.join(cartella, "inputrc")
        open(vuoto, "w").close()
        for nome, inputrc in (("inputrc vuoto", vuoto), ("/etc/inputrc", "/etc/inputrc")):
            env = ambiente(casa, inputrc)
            r = istruzioni(programma, env, env, Conti(cartella), o.righe)
            r.update(chiamate(programma, env, env, cartella))
            r.update(memoria(programma, env, env, o.memoria))
            stampa(nome, r, o.memoria)
    finally:
        shutil.rmtree(cartella, ignore_errors=True)


if __name__ == "__main__":
    main()
