#!/usr/bin/python3
"""Il capo: fa da shell con il controllo dei lavori sul terminale che riceve; da fuori lo si
avvia con pexpect (Capo) e si guarda da /proc quando il programma attende.

Uso: capo.py [--ingresso F] [--uscita F] [--errore F] [--ignora N,N...] [--shell 1] EVENTI VIA
PROGRAMMA [ARG...]
EVENTI e VIA sono due FIFO. Il programma va in un suo gruppo in primo piano, come con una
shell: solo cosi' Ctrl-Z lo ferma davvero (in un gruppo orfano, come con pexpect da solo, il
kernel scarta il SIGTSTP che il programma rilancia). Il programma parte solo quando arriva un
byte da VIA, cosi' chi prova legge prima i modi del terminale. Su EVENTI: "pid N", "fermato",
"ripreso", "uscito N", "segnale N", una riga ciascuno. --ingresso, --uscita ed --errore
mettono dei file al posto del terminale, come <, > e 2>; --ignora lascia ignorati quei segnali, come nohup.
--shell fa come bash: quando il programma si ferma si riprende il terminale, e dopo la fine
legge quello che e' rimasto da leggere, come la shell che torna all'invito, e lo dice in un
evento "resto HEX" dopo quello della fine.
"""

import os
import resource
import select
import signal
import sys
import tempfile
import termios
import time

QUI = os.path.abspath(__file__)


def figlio(via_r, opzioni, comando):
    os.setpgid(0, 0)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # Ctrl-\ e SIGABRT non lasciano core
    # Python ignora SIGPIPE e SIGXFSZ: il programma li riceve predefiniti, come da una shell.
    for segnale in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT):
        signal.signal(segnale, signal.SIG_DFL)
    for segnale in opzioni["ignora"]:
        signal.signal(segnale, signal.SIG_IGN)
    os.read(via_r, 1)  # solo quando il gruppo e' in primo piano
    os.close(via_r)
    if opzioni["ingresso"]:
        os.dup2(os.open(opzioni["ingresso"], os.O_RDONLY), 0)
    if opzioni["uscita"]:
        os.dup2(os.open(opzioni["uscita"], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 1)
    if opzioni["errore"]:
        os.dup2(os.open(opzioni["errore"], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
    os.execvp(comando[0], comando)


def resto():
    """Quello che il terminale ha ancora da leggere: come una shell che torna all'invito, in
    primo piano e senza righe. Poi i modi tornano come li ha lasciati il programma, perche'
    le prove li guardano."""
    os.tcsetpgrp(0, os.getpgrp())
    modi = termios.tcgetattr(0)
    crudi = list(modi)
    crudi[3] &= ~(termios.ICANON | termios.ECHO)
    crudi[6] = list(modi[6])
    crudi[6][termios.VMIN], crudi[6][termios.VTIME] = 0, 1  # al piu' 0,1 s per ogni pezzo
    termios.tcsetattr(0, termios.TCSANOW, crudi)
    letto = b""
    try:
        while True:
            pezzo = os.read(0, 4096)
            if not pezzo:
                return letto
            letto += pezzo
    finally:
        termios.tcsetattr(0, termios.TCSANOW, modi)


def main(argomenti):
    opzioni = {"ingresso": None, "uscita": None, "errore": None, "ignora": [], "shell": None}
    while argomenti[0].startswith("--"):
        nome, valore = argomenti[0][2:], argomenti[1]
        argomenti = argomenti[2:]
        opzioni[nome] = [int(n) for n in valore.split(",") if n] if nome == "ignora" else valore
    eventi = os.open(argomenti[0], os.O_WRONLY)
    via_r, via_w = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(eventi)
        os.close(via_w)
        figlio(via_r, opzioni, argomenti[2:])
    os.close(via_r)
    os.setpgid(pid, pid)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, pid)
    os.write(eventi, b"pid %d\n" % pid)
    via = os.open(argomenti[1], os.O_RDONLY)
    os.read(via, 1)
    os.write(via_w, b"x")
    while True:
        _, st = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
        if os.WIFSTOPPED(st):
            if opzioni["shell"]:  # il lavoro fermo va dietro: kill %1 lo trova li'
                os.tcsetpgrp(0, os.getpgrp())
            os.write(eventi, b"fermato\n")
        elif os.WIFCONTINUED(st):
            os.write(eventi, b"ripreso\n")
        elif os.WIFEXITED(st):
            os.write(eventi, b"uscito %d\n" % os.WEXITSTATUS(st))
            break
        else:
            os.write(eventi, b"segnale %d\n" % os.WTERMSIG(st))
            break
    if opzioni["shell"]:
        os.write(eventi, b"resto %s\n" % resto().hex().encode())


# Le chiamate in cui un processo attende senza scadenza (x86-64): read, poll, ppoll, select,
# pselect6, epoll_wait, epoll_pwait, con l'argomento che dice la scadenza.
SENZA_SCADENZA = {0: None, 7: (2, 0xffffffff), 271: (2, 0), 23: (4, 0), 270: (4, 0),
                  232: (3, 0xffffffff), 281: (3, 0xffffffff)}


def chiamata(percorso):
    """Da /proc/PID o /proc/PID/task/TID: la chiamata senza scadenza in cui il filo dorme,
    come (numero, argomenti), o None se corre, dorme altrove o non c'e' piu'."""
    try:
        with open(percorso + "/stat") as f:
            stato = f.read().rsplit(")", 1)[1].split()[0]
        with open(percorso + "/syscall") as f:
            parti = f.read().split()
    except (OSError, IndexError):
        return None
    if stato != "S" or len(parti) < 7 or parti[0] == "running":
        return None
    nr, arg = int(parti[0]), [int(x, 16) for x in parti[1:7]]
    if nr not in SENZA_SCADENZA:
        return None
    quale = SENZA_SCADENZA[nr]
    if quale and arg[quale[0]] & 0xffffffff != quale[1]:
        return None
    return nr, arg


class Capo:
    """Il programma avviato con pexpect attraverso capo.py, su uno pseudo-terminale nuovo."""

    def __init__(self, comando, env, finestra=(24, 80), eco=True, ingresso=None, uscita=None,
                 ignorati=(), registro=None, attesa=5.0, anche=(), grezzo=False, modi=None,
                 errore=None, shell=False):
        """comando: il programma e i suoi argomenti; env: tutto il suo ambiente; eco False:
        il terminale parte senza eco; registro riceve ogni byte letto dal terminale; anche:
        i nomi dei processi fuori dalla sessione che fanno parte del lavoro (wineserver);
        shell: il capo fa come bash (--shell). grezzo: il programma attende solo con il
        terminale senza righe e senza eco. Con Readline fra due righe il terminale torna un
        momento in modo riga, e la console di Wine lo prende solo dopo l'avvio: un'attesa
        vista allora non e' quella di un tasto. modi, se c'e', riceve i modi del terminale e
        li restituisce cambiati, prima che il programma parta."""
        self.anche = tuple(anche)
        self.grezzo = grezzo
        import pexpect  # solo da questa parte: il capo stesso gira senza
        self._cartella = tempfile.TemporaryDirectory(prefix="capo-")
        self.cartella = self._cartella.name
        self.ev = self.p = self.pid = None
        try:
            self._avvia(pexpect, comando, env, finestra, eco, ingresso, uscita, ignorati, registro,
                        attesa, modi, errore, shell)
        except BaseException:
            self.chiudi()  # con with, se l'avvio non riesce, nessuno chiamerebbe chiudi()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *errore):
        self.chiudi()

    def _avvia(self, pexpect, comando, env, finestra, eco, ingresso, uscita, ignorati, registro,
               attesa, modi, errore, shell):
        fifo_eventi = os.path.join(self.cartella, "eventi")
        fifo_via = os.path.join(self.cartella, "via")
        os.mkfifo(fifo_eventi)
        os.mkfifo(fifo_via)
        self.ev = os.open(fifo_eventi, os.O_RDONLY | os.O_NONBLOCK)
        opzioni = []
        for nome, valore in (("ingresso", ingresso), ("uscita", uscita), ("errore", errore)):
            if valore:
                opzioni += ["--" + nome, valore]
        if ignorati:
            opzioni += ["--ignora", ",".join(str(int(s)) for s in ignorati)]
        if shell:
            opzioni += ["--shell", "1"]
        # Il capo e' Python, che con una lingua che non c'e' metterebbe LC_CTYPE=C.UTF-8
        # nell'ambiente del programma: la lingua resta quella data.
        env = dict(env, PYTHONCOERCECLOCALE="0")
        self.p = pexpect.spawn(sys.executable, [QUI] + opzioni + [fifo_eventi, fifo_via] + list(comando),
                               env=env, dimensions=finestra, echo=eco, maxread=65536)
        self.p.logfile_read = registro
        self.p.delaybeforesend = None  # i tasti partono quando si battono, non 50 ms dopo
        self.fd = self.p.child_fd
        self.eventi = b""
        self.terminale = os.readlink("/proc/%d/fd/0" % self.p.pid)
        fino_a = time.time() + attesa
        while b"\n" not in self.eventi:
            if time.time() > fino_a:
                raise RuntimeError("il capo non parte")
            select.select([self.ev], [], [], 0.01)
            self.leggi_eventi()
        riga, self.eventi = self.eventi.split(b"\n", 1)
        self.pid = int(riga.split()[1])
        if modi:
            termios.tcsetattr(self.fd, termios.TCSANOW, modi(termios.tcgetattr(self.fd)))
        self.iniziale = termios.tcgetattr(self.fd)
        via = os.open(fifo_via, os.O_WRONLY)
        os.write(via, b"x")
        os.close(via)

    def leggi_eventi(self):
        try:
            self.eventi += os.read(self.ev, 4096)
        except BlockingIOError:
            pass

    def evento(self):
        """Il prossimo evento arrivato, o None."""
        self.leggi_eventi()
        if b"\n" not in self.eventi:
            return None
        riga, self.eventi = self.eventi.split(b"\n", 1)
        return riga.decode()

    def _processi(self):
        """I processi del lavoro: il capo e i suoi discendenti; con anche, ogni processo della
        sessione del capo (Wine ne stacca qualcuno dal capo) e quelli con quei nomi."""
        if not self.anche:
            processi, da_vedere = [], [str(self.p.pid)]
            while da_vedere:
                voce = da_vedere.pop()
                processi.append(voce)
                try:
                    for tid in os.listdir("/proc/%s/task" % voce):
                        with open("/proc/%s/task/%s/children" % (voce, tid)) as f:
                            da_vedere += f.read().split()
                except OSError:
                    continue
            return processi
        processi = []
        for voce in os.listdir("/proc"):
            if not voce.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % voce) as f:
                    nome, campi = f.read().split("(", 1)[1].rsplit(")", 1)
            except (OSError, IndexError, ValueError):
                continue
            # la sessione e' quella del capo
            if int(campi.split()[3]) == self.p.pid or nome.startswith(self.anche):
                processi.append(voce)
        return processi

    def _fili(self):
        """I fili di tutti i processi del lavoro, con il loro stato e i cambi di contesto. Lo
        stato conta: un filo svegliato mentre si guardava, se corre ancora, non ha cambiato
        contesto, e il tasto che l'ha svegliato l'ha gia' letto."""
        fili = {}
        for voce in self._processi():
            try:
                for tid in os.listdir("/proc/%s/task" % voce):
                    percorso = "/proc/%s/task/%s" % (voce, tid)
                    with open(percorso + "/status") as f:
                        cambi = [r for r in f if "ctxt_switches" in r or r.startswith("State:")]
                    fili[percorso] = cambi
            except (OSError, IndexError, ValueError):
                continue
        return fili

    def ingresso_letto(self):
        """Vero se il programma ha letto tutto quello che e' stato battuto. Il poll sul lato del
        programma fa prima arrivare al terminale i byte ancora in viaggio."""
        fd = os.open(self.terminale, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            pronti, _, _ = select.select([fd], [], [], 0)
        finally:
            os.close(fd)
        return not pronti

    def fermo(self):
        """Vero se ogni filo di ogni processo della sessione dorme, almeno uno in un'attesa
        senza scadenza del terminale, nessuno si e' mosso mentre si guardava, non c'e' nulla
        di battuto ancora da leggere e, se grezzo, il terminale non e' in modo riga."""
        prima = self._fili()
        attende = False
        for percorso in prima:
            try:
                with open(percorso + "/stat") as f:
                    stato = f.read().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                return False
            if stato != "S":
                return False
            c = chiamata(percorso)
            if c and (c[0] != 0 or self._e_il_terminale(percorso, c[1][0])):
                attende = True
        # Il modo del terminale si guarda mentre tutti dormono: visto prima o dopo, potrebbe
        # essere quello di un passaggio fra due letture.
        if self.grezzo and termios.tcgetattr(self.fd)[3] & (termios.ICANON | termios.ECHO):
            return False
        return attende and self.ingresso_letto() and self._fili() == prima

    def attende(self):
        """Vero se il programma attende chi batte: fermo, e se grezzo con il terminale non
        canonico. Lo stesso per le prove e per la campagna di tasti."""
        return self.fermo()

    def _e_il_terminale(self, percorso, fd):
        try:
            return os.readlink("%s/fd/%d" % (percorso, fd)) == self.terminale
        except OSError:
            return False

    def chiudi(self):
        """Uccide il lavoro e libera tutto; si puo' chiamare anche due volte."""
        if self.pid:
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        if self.p is not None:
            try:
                self.p.close(force=True)
            except Exception:
                pass
            self.p = None
        if self.ev is not None:
            os.close(self.ev)
            self.ev = None
        self._cartella.cleanup()


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    finally:
        os._exit(0)
