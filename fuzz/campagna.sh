#!/usr/bin/env bash
# Una campagna di AFL++ sul programma vero, con AddressSanitizer e UBSan, attraverso
# l'ingresso standard. I semi sono gli ingressi delle sessioni di prova.
# Uso: fuzz/campagna.sh [SECONDI]   (predefinito 3600; la campagna lunga e' in fuzz/README.md)
# Finisce con 1 se trova un crash o un blocco, e ne stampa gli ingressi.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
durata=${1:-3600}
lavoro=${REGISTRO_FUZZ_DIR:-$radice/build-afl}

CC=afl-clang-fast CXX=afl-clang-fast++ cmake -S "$radice" -B "$lavoro" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREGISTRO_PROVE=OFF -DREGISTRO_SANITIZZATORI=ON > /dev/null
cmake --build "$lavoro" --parallel --target registro > /dev/null

semi=$lavoro/semi
rm -rf "$semi" "$lavoro/uscite"
mkdir -p "$semi"
for f in "$radice"/tests/sessioni/*.in; do
  if [ -s "$f" ]; then cp "$f" "$semi/"; fi
done

export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
# Un giro del programma dura pochi millisecondi: oltre un secondo e' un blocco.
if ! timeout $((durata + 300)) afl-fuzz -V "$durata" -t 1000 -m none -i "$semi" -o "$lavoro/uscite" \
  -x "$radice/fuzz/registro.dict" -- "$lavoro/registro" > "$lavoro/afl.log" 2>&1; then
  tail -n 30 "$lavoro/afl.log"
  echo "afl-fuzz non e' andato a buon fine" >&2
  exit 2
fi

stat() { sed -n "s/^$1 *: //p" "$lavoro/uscite/default/fuzzer_stats"; }
echo "durata $(stat run_time) s, esecuzioni $(stat execs_done) ($(stat execs_per_sec)/s)," \
  "percorsi $(stat corpus_count), copertura $(stat bitmap_cvg)," \
  "crash $(stat saved_crashes), blocchi $(stat saved_hangs)"

trovati=0
for f in "$lavoro"/uscite/default/crashes/id:* "$lavoro"/uscite/default/hangs/id:*; do
  [ -e "$f" ] || continue
  trovati=1
  echo "=== $f"
  od -c "$f" | head -n 40
done
exit $trovati
