#include "console/ingresso.h"

#include "console/console.h"
#include "console/lettore.h"
#include "console/modifica.h"
#include "console/terminale.h"

namespace {

std::size_t dalla_tastiera(char* buf, std::size_t n, void* /*contesto*/) {
  std::size_t letti = 0;
  if (modifica_attiva()) {
    letti = modifica_leggi(buf, n);
  } else {
    // Se la lettura deve attendere, quello che e' scritto va a video prima.
    if (!terminale_ingresso_pronto()) svuota_uscita();
    letti = terminale_leggi(buf, n);
  }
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

// Il campo tiene massimo caratteri di quattro byte: un testo che non ci sta in byte ne
// ha comunque troppi.
bool accetta(Esito e, const char* letto, std::size_t massimo) {
  if (salvo_fine(e) == Esito::ok && conta_caratteri(letto) <= massimo) return true;
  scrivi("\n\tTesto troppo lungo: al massimo ");
  scrivi_numero(static_cast<int>(massimo));
  scrivi(" caratteri.\n\n");
  return false;
}

}  // namespace

void rimetti_in_ingresso(const char* byte, std::size_t n) {
  // Con la modifica della riga i byte vanno a Readline, che li mostra alla prossima riga.
  if (modifica_attiva()) {
    for (std::size_t k = 0; k < n; ++k) modifica_rimetti(byte[k]);
    return;
  }
  // Non si perde nulla: una pausa lascia al piu' un byte, e fra due letture le pause di una
  // schermata sono molte meno di Lettore::kPostoInCoda.
  (void)lettore.accoda(byte, n);
}

void scarta_resto_riga() {
  lettore.scarta_resto_riga();
}

bool prova_riga(const char* invito, char* dest, std::size_t cap, std::size_t massimo) {
  scrivi(invito);
  const Esito e = lettore.riga(dest, cap);
  return accetta(e, dest, massimo);
}

bool prova_parola(const char* invito, char* dest, std::size_t cap, std::size_t massimo) {
  scrivi(invito);
  const Esito e = lettore.parola(dest, cap);
  const bool ok = accetta(e, dest, massimo);
  if (!ok) lettore.scarta_resto_riga();
  return ok;
}

void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo) {
  salvo_fine(lettore.riga(campo, cap));
  taglia_caratteri(campo, massimo);
}

void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo, Parole parole) {
  modifica_completa_con(parole);
  leggi_riga_tagliata(campo, cap, massimo);
  modifica_completa_con(nullptr);
}

void leggi_parola_tagliata(char* campo, std::size_t cap, std::size_t massimo) {
  salvo_fine(lettore.parola(campo, cap));
  taglia_caratteri(campo, massimo);
}

char leggi_carattere() {
  char c = 0;
  salvo_fine(lettore.carattere(&c));
  return c;
}

bool leggi_intero(int* valore) {
  return salvo_fine(lettore.intero(valore)) == Esito::ok;
}
