#!/usr/bin/env bash
# Prova delle prove: cambia il codice in un punto alla volta (un mutante) e guarda se una
# prova se ne accorge. Un mutante che passa tutte le prove e' un guasto che nessuno vedrebbe.
#
# Uso: strumenti/mutazioni.sh [--elenco] [--filtro TESTO] [--mutante N]... [--terminale]
#   --elenco        stampa i mutanti, numerati, e finisce: non compila nulla
#   --filtro TESTO  solo i mutanti dei file il cui percorso contiene TESTO
#   --mutante N     solo il mutante N dell'elenco (si puo' ripetere)
#   --terminale     per chi sopravvive alle altre prove, anche quelle allo pseudo-terminale
#
# Si lavora su una copia dei file del progetto (come sono ora, modifiche non registrate
# comprese) in una cartella temporanea, con la sua compilazione: l'albero di lavoro non si
# tocca mai, e la copia sparisce alla fine, anche con Ctrl-C o un segnale.
#
# I mutanti, sempre gli stessi e nello stesso ordine per lo stesso codice:
#   relazione  ogni operatore di relazione rovesciato: < e >=, > e <=, == e !=
#   limite     ogni numero o carattere confrontato, +1 e -1; dove il confronto non ha un
#              numero, il confine spostato (< e <=, > e >=); le costanti constexpr e le
#              capacita' dei campi (testo<N>), +1 e -1
#   logica     && e || scambiati
#   termine    un termine di && o || tolto (quando tutta l'espressione sta sulla riga)
#   chiamata   una chiamata che e' un'istruzione da sola, su una riga, tolta (al suo posto
#              {}); solo in src/console (con le sottocartelle) e src/register
#   testo      il primo carattere di ogni testo fra virgolette cambiato
# Mai nei commenti, nelle righe del preprocessore (#include, #pragma, ...), negli
# static_assert, ne' in <> dei template, ->, << o >>: un operatore binario e' sempre fra
# due spazi (clang-format), le parentesi dei template mai.
#
# I file: src/register, src/mainloop, src/console con le sue sottocartelle, tranne le prove
# (*_test.cpp, *_test.h) e
#   *-posix.cpp, *-win32.cpp  i lati della piattaforma (terminale/, testo/normale-*,
#                             mainloop/argomenti-*): li vedono solo le prove allo
#                             pseudo-terminale e quelle con Wine
#   riga/                     la colla di Readline: la raggiungono solo le prove allo
#                             pseudo-terminale, e assente.cpp non si compila con la
#                             preimpostazione predefinita; restano inclusioni.cpp e .h, codice
#                             puro con le sue prove di unita'
# testo/utf16.cpp e testo/tasto.cpp restano: li usano solo la console di Windows e i lati
# della piattaforma, ma hanno le loro prove di unita'.
#
# Per ogni mutante: si cambia la riga nella copia, si ricompilano registro e registro_test,
# si fanno girare le prove veloci (registro_test, poi le sessioni), e per chi passa anche
# quelle della riga di comando e dell'uscita (comando.*, uscita.*); poi si rimette il file.
# Un mutante che non compila si conta a parte. Ogni prova ha un tempo massimo: un mutante
# che gira per sempre conta come ucciso.
#
# I sopravvissuti ammessi, ciascuno con il suo perche', sono in mutazioni-accettate.txt,
# accanto a questo file: si riferiscono ma non contano. Finisce con 1 se ne sopravvive
# un altro. L'ultima riga e' "N killed, M survived, K did not compile".
set -euo pipefail

radice=$(cd "$(dirname "$0")/.." && pwd)
accettati=$radice/strumenti/mutazioni-accettate.txt
solo_elenco=0
filtro=
scelti=()
terminale=0
while [ $# -gt 0 ]; do
  case $1 in
    --elenco) solo_elenco=1 ;;
    --filtro) filtro=${2:?--filtro vuole un testo}; shift ;;
    --mutante) scelti+=("${2:?--mutante vuole un numero}"); shift ;;
    --terminale) terminale=1 ;;
    -h | --help) sed -n '5,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mutazioni.sh: opzione sconosciuta: $1" >&2; exit 2 ;;
  esac
  shift
done

# Il lavoro di Python: l'elenco dei mutanti, il cambio di una riga, il resoconto.
py() {
  python3 - "$@" <<'PYTHON'
import json
import os
import re
import sys

CARTELLE = ("src/console/", "src/mainloop/", "src/register/")
# I lati della piattaforma: quello di Windows qui non si compila, quello POSIX lo vedono
# solo le prove allo pseudo-terminale.
PIATTAFORMA = ("-posix.cpp", "-win32.cpp")
# La colla di Readline si vede solo al terminale; le inclusioni hanno le loro prove di unita'.
RIGA = "src/console/riga/"
RIGA_PROVATI = {"src/console/riga/inclusioni.cpp", "src/console/riga/inclusioni.h"}
CHIAMATE_IN = ("src/console/", "src/register/")

TOKEN = re.compile(
    r"""(?P<spazio>[ \t]+)
      | (?P<commento>//[^\n]*)
      | (?P<blocco>/\*.*?\*/)
      | (?P<testo>"(?:\\.|[^"\\\n])*")
      | (?P<carattere>'(?:\\.|[^'\\\n])+')
      | (?P<numero>(?:0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*)
      | (?P<nome>[A-Za-z_][A-Za-z_0-9]*)
      | (?P<op><<=|>>=|->\*|->|<<|>>|<=|>=|==|!=|&&|\|\||::|\+\+|--|\S)""",
    re.X | re.S,
)
RELAZIONI = {"<": ">=", ">=": "<", ">": "<=", "<=": ">", "==": "!=", "!=": "=="}
CONFINI = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
PAROLE_CHIAVE = {"return", "if", "for", "while", "switch", "sizeof", "static_assert",
                 "case", "delete", "new", "throw", "else", "do"}


def righe_di_token(testo):
    """Per ogni riga i suoi token di codice: (inizio, fine, tipo, testo), colonne della riga."""
    righe = [[] for _ in testo.split("\n")]
    riga, inizio_riga, pos = 0, 0, 0
    while pos < len(testo):
        if testo[pos] == "\n":
            riga, inizio_riga, pos = riga + 1, pos + 1, pos + 1
            continue
        m = TOKEN.match(testo, pos)
        tipo, pezzo = m.lastgroup, m.group()
        if tipo == "blocco":
            a_capo = pezzo.count("\n")
            if a_capo:
                riga += a_capo
                inizio_riga = pos + pezzo.rfind("\n") + 1
        elif tipo not in ("spazio", "commento"):
            righe[riga].append((pos - inizio_riga, m.end() - inizio_riga, tipo, pezzo))
        pos = m.end()
    return righe


def fra_spazi(riga, t):
    return t[0] > 0 and riga[t[0] - 1] == " " and t[1] < len(riga) and riga[t[1]] == " "


def piu_uno(t, d):
    """Il numero o il carattere t spostato di d, scritto come lui."""
    pezzo = t[3]
    if t[2] == "carattere":
        return "(%s %s 1)" % (pezzo, "+" if d > 0 else "-")
    m = re.match(r"(0[xX])?([0-9a-fA-F]+)(.*)", pezzo)
    if m.group(1):
        v = int(m.group(2), 16) + d
        cifre = format(v, "x" if m.group(2).lower() == m.group(2) else "X")
        return ("-" if v < 0 else "") + m.group(1) + cifre.lstrip("-") + m.group(3)
    return str(int(m.group(2)) + d) + m.group(3)


def cambia(riga, t, nuovo):
    return riga[: t[0]] + nuovo + riga[t[1]:]


def termini(riga, toks, j):
    """Le due righe con un termine di toks[j] (&& o ||) tolto; None dove non si sa dove finisce."""
    op = toks[j][3]
    ferma = {"||"} if op == "||" else {"||", "&&"}
    fine_espr = {"?", ":", ";", ",", "=", "return", "{", "}"}
    # Da j verso un lato (passo -1 o +1) fino al confine del termine, fuori dalle parentesi
    # aperte per strada; None se la riga finisce prima.
    def confine(passo):
        entra, esce = ((")", "]"), ("(", "[")) if passo < 0 else (("(", "["), (")", "]"))
        prof, k = 0, j + passo
        while 0 <= k < len(toks):
            p = toks[k][3]
            if p in entra:
                prof += 1
            elif p in esce:
                if prof == 0:
                    break
                prof -= 1
            elif prof == 0 and (p in ferma or p in fine_espr):
                break
            k += passo
        return k - passo if 0 <= k < len(toks) else None
    sinistra = confine(-1)
    destra = confine(+1)
    risultati = []
    if sinistra is not None and destra is not None and sinistra < j < destra:
        risultati.append(riga[: toks[j - 1][1]] + riga[toks[destra][1]:])
        risultati.append(riga[: toks[sinistra][0]] + riga[toks[j + 1][0]:])
    return risultati


def chiamata(riga, toks):
    """La riga con la chiamata che e' un'istruzione da sola tolta, o None."""
    k = 0
    if toks and toks[0][3] in ("if", "for", "while") and len(toks) > 1 and toks[1][3] == "(":
        prof = 0
        for k in range(1, len(toks)):
            prof += {"(": 1, ")": -1}.get(toks[k][3], 0)
            if prof == 0:
                break
        k += 1
    elif toks and toks[0][3] == "else":
        k = 1
    inizio = k
    if [t[3] for t in toks[k:k + 3]] == ["(", "void", ")"]:
        k += 3
    if k >= len(toks) or toks[k][2] != "nome" or toks[k][3] in PAROLE_CHIAVE:
        return None
    k += 1
    while k + 1 < len(toks) and toks[k][3] in ("::", ".", "->") and toks[k + 1][2] == "nome":
        k += 2
    if k >= len(toks) or toks[k][3] != "(" or toks[-1][3] != ";":
        return None
    prof = 0
    for n in range(k, len(toks)):
        prof += {"(": 1, ")": -1}.get(toks[n][3], 0)
        if prof == 0:
            break
    if n != len(toks) - 2:
        return None
    return riga[: toks[inizio][0]] + "{}" + riga[toks[-1][1]:]


def primo_cambiato(pezzo):
    corpo = pezzo[1:-1]
    if not corpo:
        return '"X"'
    m = re.match(r"\\(x[0-9a-fA-F]+|[0-7]{1,3}|.)", corpo)
    primo = m.group() if m else corpo[0]
    return '"' + ("Y" if primo == "X" else "X") + corpo[len(primo):] + '"'


def mutanti_della_riga(percorso, riga, toks):
    if not toks or toks[0][3] == "#" or any(t[3] == "static_assert" for t in toks):
        return
    numeri = ("numero", "carattere")
    for j, t in enumerate(toks):
        prima = toks[j - 1] if j > 0 else None
        dopo = toks[j + 1] if j + 1 < len(toks) else None
        if t[3] in RELAZIONI and fra_spazi(riga, t):
            yield "relazione", cambia(riga, t, RELAZIONI[t[3]])
            vicini = [v for v in (prima, dopo) if v and v[2] in numeri]
            for v in vicini:
                yield "limite", cambia(riga, v, piu_uno(v, +1))
                yield "limite", cambia(riga, v, piu_uno(v, -1))
            if not vicini and t[3] in CONFINI:
                yield "limite", cambia(riga, t, CONFINI[t[3]])
        elif t[3] in ("&&", "||") and fra_spazi(riga, t):
            yield "logica", cambia(riga, t, "||" if t[3] == "&&" else "&&")
            for r in termini(riga, toks, j):
                yield "termine", r
        elif t[2] == "numero" and prima and prima[3] == "=" and toks[0][3] in ("constexpr", "static") \
                and any(x[3] == "constexpr" for x in toks[:j]):
            yield "limite", cambia(riga, t, piu_uno(t, +1))
            yield "limite", cambia(riga, t, piu_uno(t, -1))
        elif t[2] == "numero" and prima and prima[3] == "<" and j > 1 and toks[j - 2][3] == "testo":
            yield "limite", cambia(riga, t, piu_uno(t, +1))
            yield "limite", cambia(riga, t, piu_uno(t, -1))
        elif t[2] == "testo":
            yield "testo", cambia(riga, t, primo_cambiato(t[3]))
    if percorso.startswith(CHIAMATE_IN):
        r = chiamata(riga, toks)
        if r is not None:
            yield "chiamata", r


def da_mutare(percorso):
    nome = os.path.basename(percorso)
    if not nome.endswith((".cpp", ".h")) or nome.endswith(("_test.cpp", "_test.h")):
        return False
    if nome.endswith(PIATTAFORMA):
        return False
    return not percorso.startswith(RIGA) or percorso in RIGA_PROVATI


def file_da_mutare(radice):
    """I file delle cartelle e delle loro sottocartelle, in ordine di percorso."""
    scelti = []
    for cartella in CARTELLE:
        for dove, sotto, nomi in os.walk(os.path.join(radice, cartella)):
            sotto.sort()
            relativa = os.path.relpath(dove, radice).replace(os.sep, "/")
            scelti += [relativa + "/" + n for n in nomi if da_mutare(relativa + "/" + n)]
    return sorted(scelti)


def elenco(radice):
    mutanti, visti = [], set()
    for percorso in file_da_mutare(radice):
        with open(os.path.join(radice, percorso), encoding="utf-8") as f:
            testo = f.read()
        righe = testo.split("\n")
        for n, toks in enumerate(righe_di_token(testo)):
            for tipo, nuova in mutanti_della_riga(percorso, righe[n], toks):
                chiave = (percorso, n, nuova)
                if nuova != righe[n] and chiave not in visti:
                    visti.add(chiave)
                    mutanti.append({"file": percorso, "riga": n + 1, "tipo": tipo,
                                    "prima": righe[n], "dopo": nuova})
    for i, m in enumerate(mutanti, 1):
        m["n"] = i
    return mutanti


def leggi_accettati(percorso):
    """Le voci: file, poi prima:, dopo:, perche': su righe rientrate."""
    voci, voce = [], None
    with open(percorso, encoding="utf-8") as f:
        for numero, riga in enumerate(f, 1):
            riga = riga.rstrip("\n")
            if not riga.strip() or riga.startswith("#"):
                continue
            if not riga[0].isspace():
                voce = {"file": riga.strip(), "riga_elenco": numero}
                voci.append(voce)
                continue
            chiave, _, valore = riga.strip().partition(":")
            voce[chiave] = valore.strip()
    for v in voci:
        if not all(k in v for k in ("prima", "dopo", "perche'")):
            sys.exit("mutazioni-accettate.txt:%d: servono prima:, dopo: e perche':"
                     % v["riga_elenco"])
    return voci


def accettato(m, voci):
    for v in voci:
        if v["file"] == m["file"] and v["prima"] == m["prima"].strip() \
                and v["dopo"] == m["dopo"].strip():
            return v
    return None


def descrivi(m):
    return "%s:%d [%s]\n      %s\n    → %s" % (m["file"], m["riga"], m["tipo"],
                                              m["prima"].strip(), m["dopo"].strip())


def comando(argv):
    azione = argv[0]
    if azione == "elenco":  # radice uscita.json
        with open(argv[2], "w", encoding="utf-8") as f:
            json.dump(elenco(argv[1]), f)
    elif azione == "scegli":  # elenco.json filtro numeri...
        with open(argv[1], encoding="utf-8") as f:
            mutanti = json.load(f)
        numeri = {int(x) for x in argv[3:]}
        for m in mutanti:
            if argv[2] in m["file"] and (not numeri or m["n"] in numeri):
                print(m["n"])
    elif azione == "mostra":  # elenco.json numeri...
        with open(argv[1], encoding="utf-8") as f:
            mutanti = {m["n"]: m for m in json.load(f)}
        for x in argv[2:]:
            print("%4d %s" % (int(x), descrivi(mutanti[int(x)])))
    elif azione == "applica":  # elenco.json numero radice
        with open(argv[1], encoding="utf-8") as f:
            m = json.load(f)[int(argv[2]) - 1]
        percorso = os.path.join(argv[3], m["file"])
        with open(percorso, encoding="utf-8") as f:
            righe = f.read().split("\n")
        assert righe[m["riga"] - 1] == m["prima"], "la riga non e' piu' quella dell'elenco"
        righe[m["riga"] - 1] = m["dopo"]
        with open(percorso, "w", encoding="utf-8") as f:
            f.write("\n".join(righe))
        print(m["file"])
    elif azione == "resoconto":  # elenco.json risultati accettati completo terminale
        with open(argv[1], encoding="utf-8") as f:
            mutanti = {m["n"]: m for m in json.load(f)}
        voci = leggi_accettati(argv[3])
        esiti = []
        with open(argv[2], encoding="utf-8") as f:
            for riga in f:
                n, esito = riga.split(None, 1)
                esiti.append((mutanti[int(n)], esito.strip()))
        uccisi = [m for m, e in esiti if e.startswith("ucciso")]
        non_compila = [m for m, e in esiti if e == "non compila"]
        vivi = [m for m, e in esiti if e == "sopravvissuto"]
        ammessi = [(m, accettato(m, voci)) for m in vivi if accettato(m, voci)]
        sopravvissuti = [m for m in vivi if not accettato(m, voci)]
        if ammessi:
            print("\nSopravvissuti ammessi (mutazioni-accettate.txt):")
            for m, v in ammessi:
                print("%4d %s\n      perche': %s" % (m["n"], descrivi(m), v["perche'"]))
        ammessi_uccisi = [m for m in uccisi if accettato(m, voci)]
        if ammessi_uccisi:
            if argv[5] == "1":
                print("\nAmmessi e uccisi dalle prove al terminale (o la voce non serve più):")
            else:
                print("\nAmmessi ma uccisi: la loro voce in mutazioni-accettate.txt non serve più")
            for m in ammessi_uccisi:
                print("%4d %s" % (m["n"], descrivi(m)))
        if argv[4] == "1":
            elenco_intero = list(mutanti.values())
            orfane = [v for v in voci if not any(accettato(m, [v]) for m in elenco_intero)]
            for v in orfane:
                print("\nmutazioni-accettate.txt:%d: nessun mutante corrisponde (%s: %s)"
                      % (v["riga_elenco"], v["file"], v["prima"]))
        if sopravvissuti:
            print("\nSopravvissuti:")
            for m in sopravvissuti:
                print("%4d %s" % (m["n"], descrivi(m)))
        print("\n%d sopravvissuti ammessi" % len(ammessi))
        print("%d killed, %d survived, %d did not compile"
              % (len(uccisi), len(sopravvissuti), len(non_compila)))
        sys.exit(1 if sopravvissuti else 0)


comando(sys.argv[1:])
PYTHON
}

lavoro=$(mktemp -d "${TMPDIR:-/tmp}/mutazioni.XXXXXX")
figlio=
pulisci() {
  trap - EXIT INT TERM
  if [ -n "$figlio" ]; then
    kill -TERM -- "-$figlio" "$figlio" 2> /dev/null || true
    wait "$figlio" 2> /dev/null || true
    kill -KILL -- "-$figlio" 2> /dev/null || true
  fi
  rm -rf "$lavoro"
}
trap pulisci EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Un comando con un tempo massimo, in un gruppo di processi suo (quello di timeout), da
# fermare tutto insieme: quello che un mutante lascia girare non sopravvive al suo turno.
esegui() {
  local limite=$1 stato=0
  shift
  timeout -k 5 "$limite" "$@" &
  figlio=$!
  wait "$figlio" || stato=$?
  kill -KILL -- "-$figlio" 2> /dev/null || true
  figlio=
  return "$stato"
}

elenco=$lavoro/elenco.json
if [ "$solo_elenco" = 1 ]; then
  py elenco "$radice" "$elenco"
  mapfile -t numeri < <(py scegli "$elenco" "$filtro" "${scelti[@]}")
  [ ${#numeri[@]} -eq 0 ] || py mostra "$elenco" "${numeri[@]}"
  echo "${#numeri[@]} mutanti"
  exit 0
fi

# La copia: i file del progetto che git conosce o che non ignora, come sono adesso.
copia=$lavoro/albero
mkdir "$copia"
# Un file tolto ma non ancora registrato non c'e' piu': resta fuori.
(
  cd "$radice"
  git ls-files -z --cached --others --exclude-standard | python3 -c '
import os, sys
nomi = [n for n in sys.stdin.buffer.read().split(b"\0") if n and os.path.lexists(n)]
sys.stdout.buffer.write(b"\0".join(sorted(set(nomi))))' | tar --null -T - -cf -
) | tar -C "$copia" -xf -
py elenco "$copia" "$elenco"
mapfile -t numeri < <(py scegli "$elenco" "$filtro" "${scelti[@]}")
echo "mutazioni.sh: ${#numeri[@]} mutanti, copia in $copia"

registro_test=$copia/build/tests/registro_test
compila() {
  esegui 900 cmake --build "$copia/build" -j2 --target registro registro_test \
    > "$lavoro/compilazione.log" 2>&1
}
# Le prove di un mutante, nella shell stessa (non in una sottoshell: il trap deve vedere
# il gruppo da fermare). L'uscita di un mutante che scrive senza fine si ferma a 64 MiB.
prova() {
  local limite=$1 stato=0
  shift
  esegui "$limite" bash -c 'ulimit -f 65536 && exec "$@"' prova "$@" > "$lavoro/prova.log" 2>&1 ||
    stato=$?
  # 124: il tempo e' scaduto a timeout, come "***Timeout" di ctest.
  [ "$stato" != 124 ] || echo "***Timeout" >> "$lavoro/prova.log"
  return "$stato"
}
prova_unita() { prova 10 "$registro_test" --gtest_brief=1; }
prova_ctest() { prova 600 ctest --test-dir "$copia/build" -R "$1" --timeout "$2" -j2 --stop-on-failure; }
# La prima prova che fallisce uccide il mutante; l'esito va in esito.
prove_del_mutante() {
  esito=sopravvissuto
  if ! prova_unita; then
    esito="ucciso (unita')"
  elif ! prova_ctest '^sessione\.' 10; then
    esito="ucciso (sessioni)"
  elif ! prova_ctest '^(comando|uscita)\.' 60; then
    esito="ucciso (comando o uscita)"
  elif [ "$terminale" = 1 ] && ! prova_ctest '^terminale\.' 60; then
    esito="ucciso (terminale)"
  fi
  if [ "$esito" != sopravvissuto ] && grep -q -e 'Timeout' "$lavoro/prova.log"; then
    esito="$esito, tempo scaduto"
  fi
}

inizio=$SECONDS
esegui 300 cmake --preset predefinito -S "$copia" > "$lavoro/configurazione.log" 2>&1 ||
  { cat "$lavoro/configurazione.log"; echo "mutazioni.sh: la copia non si configura" >&2; exit 2; }
compila || { cat "$lavoro/compilazione.log"; echo "mutazioni.sh: la copia non compila" >&2; exit 2; }
prove_del_mutante
if [ "$esito" != sopravvissuto ]; then
  cat "$lavoro/prova.log"
  echo "mutazioni.sh: le prove falliscono già senza mutanti: $esito" >&2
  exit 2
fi

originali=$lavoro/originali
mkdir -p "$originali"
(cd "$copia" && tar -cf - src) | tar -C "$originali" -xf -
risultati=$lavoro/risultati
: > "$risultati"
totale=${#numeri[@]}
fatti=0
for n in "${numeri[@]}"; do
  file=$(py applica "$elenco" "$n" "$copia")
  if compila; then
    prove_del_mutante
  else
    esito="non compila"
  fi
  cp "$originali/$file" "$copia/$file"
  fatti=$((fatti + 1))
  echo "$n $esito" >> "$risultati"
  printf '[%d/%d] %4d %s\n' "$fatti" "$totale" "$n" "$esito"
  [ "$esito" != sopravvissuto ] || py mostra "$elenco" "$n"
done
# L'oggetto dell'ultimo mutante resta nella copia, che sparisce.
completo=0
[ -n "$filtro" ] || [ ${#scelti[@]} -gt 0 ] || completo=1
echo
echo "durata: $(((SECONDS - inizio) / 60)) min $(((SECONDS - inizio) % 60)) s"
py resoconto "$elenco" "$risultati" "$accettati" "$completo" "$terminale"
