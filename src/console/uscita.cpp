#include "console/uscita.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "console/terminale.h"

buffer_uscita in_attesa;

namespace {

[[noreturn]] void uscita_perduta() {
  terminale_ripristina();
  terminale_scrivi_errore("registro: impossibile scrivere l'uscita del programma\n");
  // Quello che resta non si potra' mai scrivere: si esce subito, senza altre chiusure.
  std::_Exit(1);
}

}  // namespace

void svuota_uscita() {
  if (in_attesa.usati == 0) return;
  const std::size_t n = in_attesa.usati;
  in_attesa.usati = 0;
  if (!terminale_scrivi(in_attesa.byte, n)) uscita_perduta();
}

void scrivi_a_pezzi(const char* testo, std::size_t n) {
  while (n > 0) {
    if (in_attesa.usati == sizeof in_attesa.byte) svuota_uscita();
    const std::size_t k = std::min(n, sizeof in_attesa.byte - in_attesa.usati);
    std::memcpy(in_attesa.byte + in_attesa.usati, testo, k);
    in_attesa.usati += k;
    testo += k;
    n -= k;
  }
}

void scrivi_numero(int n) {
  char cifre[16];
  char* const fine = cifre + sizeof cifre;
  char* p = fine;
  auto v = static_cast<unsigned int>(n);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  scrivi(p, static_cast<std::size_t>(fine - p));
}
