#include "console/ingresso.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/lettore.h"
#include "console/modifica.h"
#include "console/normale.h"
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

// Il testo letto in p.grezzo (n byte) va in NFC e poi, se lo e', nel campo. Il campo tiene
// massimo caratteri di quattro byte: un testo che non ci sta in byte ne ha comunque troppi.
bool accetta(Esito e, const Posti& p) {
  if (salvo_fine(e) == Esito::ok) {
    const std::size_t n = lettore.lunghezza();
    // Quasi ogni testo e' ASCII: gia' in NFC, un carattere per byte.
    const bool ascii = tutto_ascii(p.grezzo, n);
    const std::size_t m = ascii ? n : normalizza(p.grezzo, n, p.cap_grezzo);
    // kNonCiSta non e' mai minore di p.cap.
    if (m < p.cap && (ascii ? n : conta_caratteri(p.grezzo, m)) <= p.massimo) {
      std::memcpy(p.campo, p.grezzo, m + 1);
      return true;
    }
  }
  scrivi("\n\tTesto troppo lungo: al massimo ");
  scrivi_numero(static_cast<int>(p.massimo));
  scrivi(" caratteri.\n\n");
  return false;
}

// Prima la forma NFC, poi il taglio: un accento staccato non resta fuori dal campo. Se la
// forma non ci sta, il testo resta com'e' arrivato.
void taglia_nel_campo(Esito e, const Posti& p) {
  salvo_fine(e);
  const std::size_t n = lettore.lunghezza();
  std::size_t k = std::min(n, p.massimo);  // ASCII: un byte, un carattere
  if (!tutto_ascii(p.grezzo, n)) {
    (void)normalizza(p.grezzo, n, p.cap_grezzo);
    k = std::min(taglia_caratteri(p.grezzo, p.massimo), p.cap - 1);
  }
  std::memcpy(p.campo, p.grezzo, k);
  p.campo[k] = '\0';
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

bool riga_breve_nel_campo(char* campo, std::size_t massimo) {
  return lettore.riga_ascii(campo, massimo);
}

bool leggi_nel_campo(const Posti& p) {
  return accetta(lettore.riga(p.grezzo, p.cap_grezzo), p);
}

bool parola_breve_nel_campo(char* campo, std::size_t massimo) {
  // La risposta si/no e il voto di una cifra, senza i giri della parola.
  return (massimo > 0 && lettore.parola_di_un_byte(campo)) || lettore.parola_ascii(campo, massimo);
}

bool leggi_parola_nel_campo(const Posti& p) {
  const bool ok = accetta(lettore.parola(p.grezzo, p.cap_grezzo), p);
  if (!ok) lettore.scarta_resto_riga();
  return ok;
}

void leggi_riga_tagliata(const Posti& p, Parole parole) {
  modifica_completa_con(parole);
  // Una riga ASCII che ci sta non ha nulla da tagliare ne' da portare in NFC.
  const bool ascii = lettore.riga_ascii(p.campo, p.massimo);
  const Esito e = ascii ? Esito::ok : lettore.riga(p.grezzo, p.cap_grezzo);
  modifica_completa_con(nullptr);
  if (!ascii) taglia_nel_campo(e, p);
}

void leggi_parola_tagliata(const Posti& p) {
  taglia_nel_campo(lettore.parola(p.grezzo, p.cap_grezzo), p);
}

char leggi_carattere() {
  char c = 0;
  salvo_fine(lettore.carattere(&c));
  return c;
}

bool leggi_intero(int* valore) {
  return salvo_fine(lettore.intero(valore)) == Esito::ok;
}
