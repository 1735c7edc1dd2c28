#!/usr/bin/env bash
# Misura una sessione tipo: 20 alunni, l'elenco intero, dieci ricerche, uscita.
# Riporta istruzioni (rispetto a cat che scrive la stessa uscita, e rispetto al pavimento:
# un programma C che scrive gli stessi byte con un solo write), scritture e attese,
# processi avviati. Misura e basta: non fallisce su una macchina lenta.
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
python3 -c '
import sys
dati = open(sys.argv[1], "rb").read()
print("#include <unistd.h>")
print("static const char uscita[] = {%s};" % ",".join(str(b) for b in dati))
print("int main(void) { return write(1, uscita, sizeof uscita) != (ssize_t)sizeof uscita; }")
' "$lavoro/uscita" > "$lavoro/pavimento.c"
compilatore=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$(dirname "$programma")/CMakeCache.txt" 2> /dev/null || true)
"${compilatore:-c++}" -x c -O2 -static-pie -o "$lavoro/pavimento" "$lavoro/pavimento.c"
cmp -s <("$lavoro/pavimento") "$lavoro/uscita" || { echo "il pavimento non scrive la stessa uscita" >&2; exit 1; }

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
