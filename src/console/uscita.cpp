#include "console/uscita.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "console/terminale.h"

buffer_uscita in_attesa;

namespace {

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

// L'invito di n byte nella copia della schermata, con ogni tabulazione fatta di spazi fino
// alla colonna seguente se comincia a inizio riga; com'e' se no, o se e' troppo lungo.
void copia_invito(const char* testo, std::size_t n, bool a_capo) {
  char riga[1024];
  std::size_t k = 0;
  std::size_t colonna = 0;
  std::size_t i = 0;
  for (; a_capo && i < n && k + 8 < sizeof riga; ++i) {
    if (testo[i] != '\t') {
      riga[k++] = testo[i];
      if ((static_cast<unsigned char>(testo[i]) & 0xc0) != 0x80) ++colonna;
      continue;
    }
    do riga[k++] = ' ';
    while (++colonna % 8 != 0);
  }
  if (a_capo && i == n) {
    copia_in_schermata(riga, k);
  } else {
    copia_in_schermata(testo, n);
  }
}

[[noreturn]] void uscita_perduta() {
  terminale_ripristina();
  terminale_scrivi_errore("registro: impossibile scrivere l'uscita del programma\n");
  terminale_congeda(1);
  // Quello che resta non si potra' mai scrivere: si esce subito, senza altre chiusure.
  std::_Exit(1);
}

}  // namespace

void svuota_uscita() {
  if (in_attesa.usati == 0) return;
  const std::size_t n = in_attesa.usati;
  in_attesa.usati = 0;
  if (tieni) copia_in_schermata(in_attesa.byte + da_copiare, n - da_copiare);
  da_copiare = 0;
  if (!terminale_scrivi(in_attesa.byte, n)) uscita_perduta();
}

void uscita_tieni_schermata() {
  tieni = true;
}

void uscita_nuova_schermata() {
  in_schermata = 0;
  da_copiare = in_attesa.usati;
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

void uscita_togli_invito() {
  if (!tieni) return;
  std::size_t inizio = in_attesa.usati;
  while (inizio > da_copiare && in_attesa.byte[inizio - 1] != '\n') --inizio;
  const bool a_capo =
      inizio > da_copiare || in_schermata == 0 || schermata[in_schermata - 1] == '\n';
  copia_in_schermata(in_attesa.byte + da_copiare, inizio - da_copiare);
  // Nella copia l'invito come lo scrive Readline, con gli spazi: un ridisegno in una finestra
  // piu' stretta lo deve mandare a capo come lei.
  copia_invito(in_attesa.byte + inizio, in_attesa.usati - inizio, a_capo);
  in_attesa.usati = inizio;
  // Un invito cominciato in una scrittura di prima e' gia' a video: lo si riscrive da capo.
  if (!a_capo) scrivi("\r");
  da_copiare = in_attesa.usati;
}

void uscita_scrivi_della_modifica(const char* byte, std::size_t n) {
  if (tieni) copia_in_schermata(in_attesa.byte + da_copiare, in_attesa.usati - da_copiare);
  da_copiare = in_attesa.usati;
  if (n <= sizeof in_attesa.byte - in_attesa.usati) {
    std::memcpy(in_attesa.byte + in_attesa.usati, byte, n);
    in_attesa.usati += n;
    da_copiare = in_attesa.usati;  // quello della modifica non e' parte della schermata
    svuota_uscita();
    return;
  }
  svuota_uscita();
  if (!terminale_scrivi(byte, n)) uscita_perduta();
}

namespace {

void ridisegna(bool con_invito) {
  if (!tieni) return;
  svuota_uscita();  // anche quello che non e' ancora a video e' parte della schermata
  std::size_t invito = 0;
  if (!con_invito) (void)uscita_ultima_riga(&invito);
  const std::size_t n = in_schermata - invito;
  // Senza sequenze per pulire (TERM=dumb) il salto pagina, come a ogni schermata.
  if (terminale_uscita_video()) {
    terminale_pulisci();
  } else {
    scrivi("\f");
  }
  da_copiare = in_attesa.usati;  // la pulizia va a video ma non e' parte della schermata
  svuota_uscita();
  if (!terminale_scrivi(schermata, n)) uscita_perduta();
}

}  // namespace

void uscita_ridisegna() {
  ridisegna(true);
}

void uscita_ridisegna_senza_invito() {
  ridisegna(false);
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

void scrivi_numero_qualsiasi(int n) {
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
