#!/usr/bin/env bash
# Misura una sessione tipo: 20 alunni, l'elenco intero, dieci ricerche, uscita.
# Riporta istruzioni (rispetto a cat che scrive la stessa uscita, e rispetto al pavimento:
# un programma C che scrive gli stessi byte con un solo write), scritture e attese,
# processi avviati. Poi la crescita: istruzioni sopra il pavimento per 0-20 alunni e 0-100
# ricerche, con i costi stimati. Misura e basta: non fallisce su una macchina lenta.
# Uso: bench/misura.sh [PROGRAMMA]   (predefinito build/registro)
set -euo pipefail
programma=$(realpath "${1:-$(dirname "$0")/../build/registro}")
for c in valgrind strace python3; do
  command -v $c >/dev/null || { echo "serve $c" >&2; exit 2; }
done
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

sessione=$lavoro/sessione.in
{
  echo "Istituto Comprensivo"; echo I; echo 20
  for k in $(seq 20 -1 1); do printf 'Cognome%02d\nNome%02d\n%dB\n%d\n' $k $k $((k % 5 + 1)) $((k % 10 + 1)); done
  echo "Istituto Comprensivo"; echo V
  echo "Istituto Comprensivo"; echo R
  for k in $(seq 1 10); do printf 'Cognome%02d\n%d\n' $((k * 2)) $((k < 10 ? 1 : 2)); done
  echo "Istituto Comprensivo"; echo E
} > "$sessione"
"$programma" < "$sessione" > "$lavoro/uscita"

# Il pavimento: gli stessi byte scritti con un solo write da un programma C statico, compilato
# come registro (stesso compilatore, -O2 -static-pie). Quello che registro spende in piu' e'
# il lavoro suo.
compilatore=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$(dirname "$programma")/CMakeCache.txt" 2> /dev/null || true)
pavimento() {  # USCITA ESEGUIBILE
  python3 -c '
import sys
dati = open(sys.argv[1], "rb").read()
print("#include <unistd.h>")
print("static const char uscita[] = {%s};" % ",".join(str(b) for b in dati))
print("int main(void) { return write(1, uscita, sizeof uscita) != (ssize_t)sizeof uscita; }")
' "$1" > "$2.c"
  "${compilatore:-c++}" -x c -O2 -static-pie -o "$2" "$2.c"
  cmp -s <("$2") "$1" || { echo "il pavimento non scrive la stessa uscita" >&2; exit 1; }
}
pavimento "$lavoro/uscita" "$lavoro/pavimento"

# Contro cat nell'ambiente di chi misura, come sempre; contro il pavimento in un ambiente fisso:
# l'avvio della glibc costa circa 500 istruzioni per ogni variabile d'ambiente, e cosi' la
# differenza non dipende da chi misura.
callgrind=(valgrind --tool=callgrind --callgrind-out-file=/dev/null)
istruzioni() { "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
ir_registro=$(istruzioni "${callgrind[@]}" "$programma" < "$sessione")
ir_cat=$(istruzioni "${callgrind[@]}" cat "$lavoro/uscita")
fisso=(env -i TERM=dumb "$(command -v valgrind)" "${callgrind[@]:1}")
fisso_registro=$(istruzioni "${fisso[@]}" "$programma" < "$sessione")
fisso_pavimento=$(istruzioni "${fisso[@]}" "$lavoro/pavimento" < /dev/null)

# Le chiamate di sistema: scritture sull'uscita, letture dell'ingresso, attese, processi.
traccia() { strace -f -qq -e trace=read,write,poll,fork,vfork,clone,clone3,execve -o "$lavoro/traccia" "$@" > /dev/null; }
conta() { grep -c -E "$1" "$lavoro/traccia" || true; }
riassunto() {
  scritture=$(conta '^[0-9]+ +write\(1,')
  letture=$(conta '^[0-9]+ +read\(0,')
  attese=$(conta '^[0-9]+ +poll\(\[\{fd=0.*= 0 \(Timeout\)')
  processi=$(( $(conta '^[0-9]+ +(fork|vfork|clone|clone3|execve)\(') - 1 ))  # meno l'avvio stesso
}

traccia "$programma" < "$sessione"
riassunto
da_file="scritture $scritture, letture $letture, attese $attese, processi avviati $processi"

# Battuta riga per riga: ogni riga arriva dopo che il programma si e' messo ad attendere.
python3 -c '
import sys, time
for riga in open(sys.argv[1], "rb"):
    time.sleep(0.02)
    sys.stdout.buffer.write(riga)
    sys.stdout.flush()
' "$sessione" | traccia "$programma"
riassunto
riga_per_riga="scritture $scritture, letture $letture, attese $attese, processi avviati $processi"

echo "sessione: $(wc -l < "$sessione") righe battute, $(wc -c < "$lavoro/uscita") byte scritti"
echo "istruzioni: registro $ir_registro, cat $ir_cat, rapporto $(python3 -c "print(f'{$ir_registro/$ir_cat:.3f}')")"
echo "pavimento (env -i TERM=dumb): registro $fisso_registro, pavimento $fisso_pavimento, differenza $((fisso_registro - fisso_pavimento))"
echo "da file:       $da_file"
echo "riga per riga: $riga_per_riga"

# La crescita: 0, 5, 10 e 20 alunni, con l'elenco e 0, 10 o 100 ricerche. Cognomi e nomi
# veri, battuti in ordine inverso; meta' delle ricerche trova un cognome, meta' nessuno.
cognomi=(Bianchi Bruno Colombo Conti Costa "De Luca" Esposito Ferrari Gallo Giordano
  Greco Lombardi Mancini Marino Moretti Ricci Rizzo Romano Rossi Russo)
nomi=(Giulia Marco Francesca Alessandro Sofia Luca Chiara Matteo Martina Lorenzo
  Sara Andrea Elena Davide Anna Simone Valentina Federico Alice Tommaso)
assenti=(Barbieri Caruso Fontana Galli Leone Marini Martini Rinaldi Santoro Villa)
crescita() {  # ALUNNI RICERCHE
  echo "Liceo Scientifico"; echo I; echo "$1"
  for ((k = $1 - 1; k >= 0; --k)); do
    printf '%s\n%s\n%dA\n%d\n' "${cognomi[k]}" "${nomi[k]}" $((k % 5 + 1)) $((k % 6 + 4))
  done
  echo "Liceo Scientifico"; echo V
  if (($2 > 0)); then
    echo "Liceo Scientifico"; echo R
    for ((r = 0; r < $2; ++r)); do
      if ((r % 2 == 0 && $1 > 0)); then echo "${cognomi[(r / 2) % $1]}"; else echo "${assenti[(r / 2) % 10]}"; fi
      echo $((r + 1 < $2 ? 1 : 2))
    done
  fi
  echo "Liceo Scientifico"; echo E
}
echo "crescita, istruzioni sopra il pavimento (env -i TERM=dumb):"
printf '  %-8s %10s %10s %10s\n' alunni "0 ricerche" "10" "100"
misure=$lavoro/misure
: > "$misure"
for alunni in 0 5 10 20; do
  riga=$(printf '  %-8s' $alunni)
  for ricerche in 0 10 100; do
    crescita $alunni $ricerche > "$lavoro/c.in"
    "$programma" < "$lavoro/c.in" > "$lavoro/c.out"
    pavimento "$lavoro/c.out" "$lavoro/c.pav"
    sopra=$(($(istruzioni "${fisso[@]}" "$programma" < "$lavoro/c.in") - $(istruzioni "${fisso[@]}" "$lavoro/c.pav" < /dev/null)))
    echo "$alunni $ricerche $sopra" >> "$misure"
    riga+=$(printf ' %10d' $sopra)
  done
  echo "$riga"
done
# Minimi quadrati su costo = fisso + a*alunni + r*ricerche + ar*alunni*ricerche.
python3 -c '
import sys
righe = [tuple(map(float, r.split())) for r in open(sys.argv[1])]
x = [[1, n, s, n * s] for n, s, _ in righe]
y = [c for _, _, c in righe]
a = [[sum(p[i] * p[j] for p in x) for j in range(4)] + [sum(p[i] * c for p, c in zip(x, y))] for i in range(4)]
for i in range(4):
    m = max(range(i, 4), key=lambda k: abs(a[k][i]))
    a[i], a[m] = a[m], a[i]
    for k in range(4):
        if k != i:
            f = a[k][i] / a[i][i]
            a[k] = [u - f * v for u, v in zip(a[k], a[i])]
b = [a[i][4] / a[i][i] for i in range(4)]
print("costi stimati: fisso %.0f, per alunno %.0f, per ricerca %.0f, per alunno per ricerca %.1f" % tuple(b))
' "$misure"
