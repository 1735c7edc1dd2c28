// Le letture delle schermate, sopra il lettore: la fine dell'ingresso, la forma NFC e il
// controllo della lunghezza dei testi.
#include "console/letture.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/lettore.h"
#include "console/riga/riga.h"
#include "console/terminale/terminale.h"
#include "console/testo/normale.h"
#include "console/testo/utf8.h"

namespace {

std::size_t dalla_tastiera(char* buf, std::size_t n, void* /*contesto*/) {
  if (riga_attiva()) return riga_leggi(buf, n);
  // Se la lettura deve attendere, quello che e' scritto va a video prima.
  if (!terminale_ingresso_pronto()) svuota_uscita();
  return terminale_leggi(buf, n);
}

struct Stato {
  Lettore lettore{dalla_tastiera, nullptr};  // l'ingresso, con il resto della riga in attesa
  bool a_un_byte = false;  // la tastiera e' a un byte: un byte, un carattere, senza NFC
};
Stato letture;

using Esito = Lettore::Esito;

// Dove va un testo letto: grezzo tiene la riga come arriva, campo (cap byte) il testo in NFC,
// che ha al massimo massimo caratteri.
struct Posti {
  char grezzo[kPostoNormale];  // in NFC un carattere puo' venire da 9 byte (una sillaba
  std::size_t cap_grezzo;      // coreana scomposta; una lettera con tre segni ne occupa 8)
  char* campo;
  std::size_t cap;
  std::size_t massimo;

  // grezzo non si azzera: la lettura ci scrive la riga e il suo zero, e non si legge oltre.
  // cppcheck-suppress uninitMemberVar
  Posti(char* c, std::size_t n, std::size_t m)
      : cap_grezzo(std::min(9 * m + 1, sizeof grezzo)), campo(c), cap(n), massimo(m) {}
};

// Nessuna schermata continua su un ingresso finito. Un ingresso che non si legge non e'
// una fine normale: lo si dice, dopo l'uscita che c'era.
Esito salvo_fine(Esito e) {
  if (e == Esito::fine) {
    scrivi("\n");
    if (letture.lettore.guasto()) {
      svuota_uscita();
      scrivi_errore("registro: impossibile leggere l'ingresso\n");
      termina(1);
    }
    termina(0);
  }
  return e;
}

// Il testo letto in p.grezzo va in NFC e poi, se lo e', nel campo. Il campo tiene massimo
// caratteri di quattro byte: un testo che non ci sta in byte ne ha comunque troppi.
bool accetta(Esito e, Posti& p) {
  if (salvo_fine(e) == Esito::ok) {
    const std::size_t n = letture.lettore.lunghezza();
    // Un testo ASCII e' gia' in NFC, e ha un carattere per byte; cosi' ogni testo battuto a
    // una tastiera a un byte.
    const bool semplice = letture.a_un_byte || tutto_ascii(p.grezzo, n);
    const std::size_t m = semplice ? n : normalizza(p.grezzo, n, p.cap_grezzo);
    // kNonCiSta non e' mai minore di p.cap.
    if (m < p.cap && (semplice ? m : conta_caratteri(p.grezzo, m)) <= p.massimo) {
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
void taglia_nel_campo(Esito e, Posti& p) {
  salvo_fine(e);
  const std::size_t n = letture.lettore.lunghezza();
  // Un testo ASCII e' gia' in NFC, e ha un carattere per byte; cosi' a una tastiera a un byte.
  const bool semplice = letture.a_un_byte || tutto_ascii(p.grezzo, n);
  if (!semplice) (void)normalizza(p.grezzo, n, p.cap_grezzo);
  const std::size_t caratteri =
      semplice ? std::min(n, p.massimo) : taglia_caratteri(p.grezzo, p.massimo);
  const std::size_t k = std::min(caratteri, p.cap - 1);
  std::memcpy(p.campo, p.grezzo, k);
  p.campo[k] = '\0';
}

}  // namespace

void letture_avvia(bool un_byte_un_carattere) {
  letture.a_un_byte = un_byte_un_carattere;
}

void scarta_resto_riga() {
  letture.lettore.scarta_resto_riga();
}

bool leggi_nel_campo(char* campo, std::size_t cap, std::size_t massimo) {
  Posti p(campo, cap, massimo);
  return accetta(letture.lettore.riga(p.grezzo, p.cap_grezzo), p);
}

Lettura leggi_o_lascia(char* campo, std::size_t cap, std::size_t massimo) {
  Posti p(campo, cap, massimo);
  const Esito e = letture.lettore.riga(p.grezzo, p.cap_grezzo);
  salvo_fine(e);
  const std::size_t n = letture.lettore.lunghezza();
  // Una riga che terrebbe solo spazi, o niente, non e' un testo: anche lunga, non si rifiuta.
  const bool niente = n > 0 && p.grezzo[0] == '\0';  // uno zero in testa
  bool spazi = letture.lettore.bianca_fuori();
  for (std::size_t k = 0; k < n && spazi; ++k) spazi = p.grezzo[k] == ' ' || p.grezzo[k] == '\t';
  if (niente || spazi) return Lettura::lasciata;
  return accetta(e, p) ? Lettura::presa : Lettura::rifiutata;
}

bool leggi_parola_nel_campo(char* campo, std::size_t cap, std::size_t massimo) {
  Posti p(campo, cap, massimo);
  const bool ok = accetta(letture.lettore.parola(p.grezzo, p.cap_grezzo), p);
  if (!ok) letture.lettore.scarta_resto_riga();
  return ok;
}

void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo, Nomi nomi) {
  riga_completa_con(nomi);
  Posti p(campo, cap, massimo);
  const Esito e = letture.lettore.riga(p.grezzo, p.cap_grezzo);
  riga_completa_con(Nomi());
  taglia_nel_campo(e, p);
}

void leggi_parola_tagliata(char* campo, std::size_t cap, std::size_t massimo) {
  Posti p(campo, cap, massimo);
  taglia_nel_campo(letture.lettore.parola(p.grezzo, p.cap_grezzo), p);
}

char leggi_carattere() {
  char c = 0;
  salvo_fine(letture.lettore.carattere(&c));
  return c;
}

bool leggi_intero(int* valore) {
  return salvo_fine(letture.lettore.intero(valore)) == Esito::ok;
}
