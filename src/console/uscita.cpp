#include "uscita.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "terminale.h"

namespace {

// Abbastanza per un'intera sessione: l'uscita va allo schermo in poche scritture.
char buffer[1 << 16];
std::size_t usati = 0;

// La copia di quello che e' a video dall'ultima pulizia, solo quando la modifica della
// riga puo' chiedere di ridisegnarlo (Ctrl-L). Se si riempie tiene la parte piu' recente.
char schermata[1 << 15];
std::size_t in_schermata = 0;
std::size_t da_copiare = 0;  // da dove il buffer fa parte della schermata
bool tieni = false;

void copia_in_schermata(const char* testo, std::size_t n) {
  if (n >= sizeof schermata) {
    std::memcpy(schermata, testo + (n - sizeof schermata), sizeof schermata);
    in_schermata = sizeof schermata;
    return;
  }
  const std::size_t resta = sizeof schermata - n;  // quanto della copia vecchia ci sta ancora
  if (in_schermata > resta) {
    std::memmove(schermata, schermata + (in_schermata - resta), resta);
    in_schermata = resta;
  }
  std::memcpy(schermata + in_schermata, testo, n);
  in_schermata += n;
}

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
  if (tieni) copia_in_schermata(buffer + da_copiare, n - da_copiare);
  da_copiare = 0;
  if (!terminale_scrivi(buffer, n)) uscita_perduta();
}

void uscita_tieni_schermata() {
  tieni = true;
}

void uscita_nuova_schermata() {
  in_schermata = 0;
  da_copiare = usati;
}

void uscita_aggiungi_eco(const char* testo, std::size_t n) {
  if (tieni) copia_in_schermata(testo, n);
}

const char* uscita_ultima_riga(std::size_t* n) {
  std::size_t k = in_schermata;
  while (k > 0 && schermata[k - 1] != '\n') --k;
  *n = in_schermata - k;
  return schermata + k;
}

void uscita_ridisegna() {
  svuota_uscita();
  terminale_pulisci();
  da_copiare = usati;  // la pulizia va a video ma non e' parte della schermata
  svuota_uscita();
  if (!terminale_scrivi(schermata, in_schermata)) uscita_perduta();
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
