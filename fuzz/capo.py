#!/usr/bin/python3
"""Fa da shell con il controllo dei lavori per fuzz/tasti.py, sul terminale che riceve.

Uso: capo.py EVENTI VIA PROGRAMMA [ARG...]
EVENTI e VIA sono due FIFO. Il programma va in un suo gruppo in primo piano, come con una
shell: solo cosi' Ctrl-Z lo ferma davvero (in un gruppo orfano il kernel scarta il SIGTSTP
che il programma rilancia). Il programma parte solo quando arriva un byte da VIA, cosi' chi
prova legge prima i modi del terminale. Su EVENTI: "pid N", "fermato", "ripreso",
"uscito N", "segnale N", una riga ciascuno.
"""

import os
import resource
import signal
import sys


def main():
    eventi = os.open(sys.argv[1], os.O_WRONLY)
    via_r, via_w = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(eventi)
        os.close(via_w)
        os.setpgid(0, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        # Python ignora SIGPIPE e SIGXFSZ: il programma li riceve predefiniti, come da una shell.
        for segnale in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT):
            signal.signal(segnale, signal.SIG_DFL)
        os.read(via_r, 1)  # solo quando il gruppo e' in primo piano
        os.close(via_r)
        os.execv(sys.argv[3], sys.argv[3:])
    os.close(via_r)
    os.setpgid(pid, pid)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, pid)
    os.write(eventi, b"pid %d\n" % pid)
    via = os.open(sys.argv[2], os.O_RDONLY)
    os.read(via, 1)
    os.write(via_w, b"x")
    while True:
        _, st = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
        if os.WIFSTOPPED(st):
            os.write(eventi, b"fermato\n")
        elif os.WIFCONTINUED(st):
            os.write(eventi, b"ripreso\n")
        elif os.WIFEXITED(st):
            os.write(eventi, b"uscito %d\n" % os.WEXITSTATUS(st))
            break
        else:
            os.write(eventi, b"segnale %d\n" % os.WTERMSIG(st))
            break


if __name__ == "__main__":
    try:
        main()
    finally:
        os._exit(0)
