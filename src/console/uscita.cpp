#include "console/uscita.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "console/terminale.h"

namespace {

// Abbastanza per un'intera sessione: l'uscita va allo schermo in poche scritture.
char buffer[1 << 16];
std::size_t usati = 0;

[[noreturn]] void uscita_perduta() {
  terminale_ripristina();
  terminale_scrivi_errore("registro: impossibile scrivere l'uscita del programma\n");
  // Quello che resta non si potra' mai scrivere: si esce subito, senza altre chiusure.
  std::_Exit(1);
}

}  // namespace

void svuota_uscita() {
  if (usati == 0) return;
  const std::size_t n = usati;
  usati = 0;
  if (!terminale_scrivi(buffer, n)) uscita_perduta();
}

void scrivi(const char* testo) {
  std::size_t n = std::strlen(testo);
  while (n > 0) {
    if (usati == sizeof buffer) svuota_uscita();
    const std::size_t k = std::min(n, sizeof buffer - usati);
    std::memcpy(buffer + usati, testo, k);
    usati += k;
    testo += k;
    n -= k;
  }
}

void scrivi_numero(int n) {
  char cifre[16];
  char* p = cifre + sizeof cifre;
  *--p = '\0';
  // In unsigned anche il piu' piccolo int cambia segno senza traboccare.
  unsigned int v = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) *--p = '-';
  scrivi(p);
}
