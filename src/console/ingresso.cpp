#include "console/ingresso.h"

#include "console/console.h"
#include "console/lettore.h"
#include "console/terminale.h"

namespace {

std::size_t dalla_tastiera(char* buf, std::size_t n, void* /*contesto*/) {
  // Se la lettura deve attendere, quello che e' scritto va a video prima.
  if (!terminale_ingresso_pronto()) svuota_uscita();
  return terminale_leggi(buf, n);
}

Lettore lettore(dalla_tastiera, nullptr);

using Esito = Lettore::Esito;

// Nessuna schermata continua su un ingresso finito.
Esito salvo_fine(Esito e) {
  if (e == Esito::fine) {
    scrivi("\n");
    termina(0);
  }
  return e;
}

bool accetta(Esito e, std::size_t cap) {
  if (salvo_fine(e) == Esito::ok) return true;
  scrivi("\n\tTesto troppo lungo: al massimo ");
  scrivi_numero(static_cast<int>(cap - 1));
  scrivi(" caratteri.\n\n");
  return false;
}

}  // namespace

void scarta_resto_riga() {
  lettore.scarta_resto_riga();
}

bool prova_riga(const char* invito, char* dest, std::size_t cap) {
  scrivi(invito);
  return accetta(lettore.riga(dest, cap), cap);
}

bool prova_parola(const char* invito, char* dest, std::size_t cap) {
  scrivi(invito);
  const Esito e = lettore.parola(dest, cap);
  if (e == Esito::troppo_lungo) lettore.scarta_resto_riga();
  return accetta(e, cap);
}

void leggi_riga_tagliata(char* campo, std::size_t cap) {
  salvo_fine(lettore.riga(campo, cap));
}

void leggi_parola_tagliata(char* campo, std::size_t cap) {
  salvo_fine(lettore.parola(campo, cap));
}

char leggi_carattere() {
  char c = 0;
  salvo_fine(lettore.carattere(&c));
  return c;
}

bool leggi_intero(int* valore) {
  return salvo_fine(lettore.intero(valore)) == Esito::ok;
}
