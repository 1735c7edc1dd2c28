#!/usr/bin/env bash
# Controlla i documenti: i due README, manuale, LEGGIMI.txt, changelog e copyright sono in
# UTF-8 (solo LEGGIMI.txt può cominciare con il segno dell'ordine dei byte, per il Blocco
# note); questi, il manuale reso da man, --help e --version scrivono gli accenti con le
# lettere accentate e non con l'apostrofo, tranne i testi del programma citati fra
# virgolette; man mostra "perché" in una lingua UTF-8; ogni riga di --help e --version, su
# Linux e su Windows, sta in 79 colonne.
# Uso: strumenti/documenti.sh [CARTELLA_DI_COMPILAZIONE]   (predefinita build)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cartella=$(cd "${1:-$radice/build}" && pwd)
cd "$radice"
resi=$(mktemp -d)
trap 'rm -rf "$resi"' EXIT

# Il manuale come lo vede chi lo legge, in una lingua UTF-8 qualunque.
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$cartella/registro.1" > "$resi/manuale.txt" 2> "$resi/man.err"
if [ -s "$resi/man.err" ]; then
  echo "man -l registro.1 avverte:" >&2
  cat "$resi/man.err" >&2
  exit 1
fi
grep -q "perché" "$resi/manuale.txt" ||
  { echo "man -l registro.1 non mostra \"perché\": le lettere accentate non arrivano" >&2; exit 1; }
echo "man mostra le lettere accentate (\"perché\")"
"$cartella/registro" --help > "$resi/help.txt"
"$cartella/registro" --version > "$resi/version.txt"

/usr/bin/env python3 - "$resi" <<'FINE'
import glob
import os
import re
import sys

resi = sys.argv[1]
sbagli = []

# In UTF-8, e il segno dell'ordine dei byte solo dove serve.
for nome in ["README.md", "fuzz/README.md", "doc/registro.1.in", "doc/changelog.in",
             "doc/copyright.in", "doc/LEGGIMI.txt"]:
    dati = open(nome, "rb").read()
    if dati.startswith(b"\xef\xbb\xbf") and nome != "doc/LEGGIMI.txt":
        sbagli.append("%s: comincia con il segno dell'ordine dei byte" % nome)
    try:
        dati.decode("utf-8")
    except UnicodeDecodeError as e:
        sbagli.append("%s: non è UTF-8 al byte %d" % (nome, e.start))


def testi_del_programma():
    """I testi fra virgolette di src/, i letterali vicini uniti, gli spazi ridotti a uno."""
    letterale = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    testi = []
    for nome in sorted(glob.glob("src/**/*.cpp", recursive=True) + glob.glob("src/**/*.h", recursive=True)):
        if nome.endswith("_test.cpp"):
            continue
        codice = open(nome, encoding="utf-8").read()
        pezzi, fine = [], None
        for m in letterale.finditer(codice):
            if fine is not None and codice[fine:m.start()].strip() != "":
                testi.append("".join(pezzi))
                pezzi = []
            pezzi.append(m.group(1))
            fine = m.end()
        if pezzi:
            testi.append("".join(pezzi))
    uniti = []
    for t in testi:
        t = t.replace("\\n", " ").replace("\\t", " ").replace('\\"', '"').replace("\\\\", "\\")
        uniti.append(" ".join(t.split()))
    return uniti


programma = testi_del_programma()
# Le parole come e', piu', perche', gia', si', cioe', citta', finche', puo', cosi', menu',
# giu': ogni parola che finisce con una vocale e un apostrofo. "po'" è giusto così.
elisione = re.compile(r"(?<=\w)['’](?=\w)")
accento = re.compile(r"(?<![\w'’])(\w*[aeiouAEIOU])['’](?!\w)")
citazione = re.compile(r"[\"“]([^\"”\n]*(?:\n[^\"”\n]*)?)[\"”]")


def senza_testi_tenuti(testo):
    """Il testo con gli spazi al posto delle citazioni dei testi del programma."""
    def togli(m):
        dentro = " ".join(m.group(1).replace("’", "'").split())
        if dentro and any(dentro in t for t in programma):
            return "".join(c if c == "\n" else " " for c in m.group(0))
        return m.group(0)
    return citazione.sub(togli, testo)


documenti = [("README.md", "README.md"), ("il manuale reso da man", os.path.join(resi, "manuale.txt")),
             ("registro --help", os.path.join(resi, "help.txt")),
             ("registro --version", os.path.join(resi, "version.txt")),
             ("doc/LEGGIMI.txt", "doc/LEGGIMI.txt"), ("fuzz/README.md", "fuzz/README.md"),
             ("doc/changelog.in", "doc/changelog.in"), ("doc/copyright.in", "doc/copyright.in")]
for titolo, percorso in documenti:
    testo = open(percorso, encoding="utf-8-sig").read().replace("\r\n", "\n")
    originali = testo.split("\n")
    for numero, riga in enumerate(senza_testi_tenuti(testo).split("\n"), 1):
        for m in accento.finditer(elisione.sub("_", riga)):
            if m.group(1).lower() == "po":
                continue
            sbagli.append("%s:%d: accento scritto con l'apostrofo: %s"
                          % (titolo, numero, originali[numero - 1].strip()))
            break

# Una console di 80 colonne manda a capo gia' l'ottantesimo carattere: al massimo 79. Per
# Windows l'aiuto atteso da tests/comando (lo stesso byte per byte sotto Wine) e la
# versione con il commit piu' lungo che --version puo' dire.
cmake = open("CMakeLists.txt", encoding="utf-8").read()
contatto = re.search(r'set\(REGISTRO_CONTATTO "([^"]*)"\)', cmake).group(1)
versione = re.search(r"project\(registro VERSION ([0-9.]+)", cmake).group(1)


def atteso(nome):
    testo = open(os.path.join("tests/comando", nome), encoding="utf-8").read()
    return (testo.replace("@CONTATTO@", contatto).replace("@VERSIONE@", versione)
            .replace("@ORIGINE@", "commit 0123456789ab-modificato"))


colonne = [("registro --help", open(os.path.join(resi, "help.txt"), encoding="utf-8").read()),
           ("registro --version", open(os.path.join(resi, "version.txt"), encoding="utf-8").read()),
           ("registro.exe --help (tests/comando/aiuto_windows.txt)", atteso("aiuto_windows.txt")),
           ("registro.exe --version (tests/comando/versione.txt)", atteso("versione.txt"))]
for titolo, testo in colonne:
    for numero, riga in enumerate(testo.split("\n"), 1):
        if len(riga) > 79:
            sbagli.append("%s:%d: %d colonne, al massimo 79: %s" % (titolo, numero, len(riga), riga))

for s in sbagli:
    print(s, file=sys.stderr)
if sbagli:
    sys.exit("documenti: %d problemi" % len(sbagli))
print("documenti in UTF-8, accenti con le lettere accentate; --help e --version in 79 colonne")
FINE
