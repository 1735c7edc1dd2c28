#include "ingresso.h"

#include "console.h"
#include "lettore.h"
#include "terminale.h"

namespace {

std::size_t dalla_tastiera(char* buf, std::size_t n, void* /*contesto*/) {
  // Se la lettura deve attendere, quello che e' scritto va a video prima.
  if (!terminale_ingresso_pronto()) svuota_uscita();
  const std::size_t letti = terminale_leggi(buf, n);
  return letti == kLetturaGuasta ? Lettore::kGuasto : letti;
}

Lettore lettore(dalla_tastiera, nullptr);

using Esito = Lettore::Esito;

// Nessuna schermata continua su un ingresso finito. Un ingresso che non si legge non e'
// una fine normale: lo si dice, dopo l'uscita che c'era.
Esito salvo_fine(Esito e) {
  if (e == Esito::fine) {
    scrivi("\n");
    if (lettore.guasto()) {
      svuota_uscita();
      terminale_scrivi_errore("registro: impossibile leggere l'ingresso\n");
      termina(1);
    }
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

void rimetti_in_ingresso(const char* byte, std::size_t n) {
  // Non si perde nulla: una pausa lascia al piu' un byte, e fra due letture le pause di una
  // schermata sono molte meno di Lettore::kPostoInCoda.
  (void)lettore.accoda(byte, n);
}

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
