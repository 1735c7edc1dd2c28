#include "console/ingresso.h"

#include "console/console.h"
#include "console/lettore.h"
#include "console/modifica.h"
#include "console/terminale.h"

namespace {

std::size_t dalla_tastiera(char* buf, std::size_t n, void* /*contesto*/) {
  if (modifica_attiva()) return modifica_leggi(buf, n);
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
