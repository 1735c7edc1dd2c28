#!/usr/bin/env bash
# Misura una sessione tipo: 20 alunni, l'elenco intero, dieci ricerche, uscita.
# Riporta istruzioni (rispetto a cat che scrive la stessa uscita), scritture e attese,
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

istruzioni() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
ir_registro=$(istruzioni "$programma" < "$sessione")
ir_cat=$(istruzioni cat "$lavoro/uscita")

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
echo "da file:       $da_file"
echo "riga per riga: $riga_per_riga"
