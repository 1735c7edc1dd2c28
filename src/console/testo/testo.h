// testo/: codice puro, senza ingresso, uscita ne' stato. Tiene le regole sui byte che tutta
// la console usa: la tabella dell'UTF-8 (lunghezze, conteggio, taglio, UTF-16), il testo a
// capacita' fissa, la forma NFC, la grammatica dei tasti, le codifiche e la forma visibile
// dei caratteri di controllo. Non include nulla della console fuori da testo/: tutti gli
// altri moduli stanno sopra di lui. Nessuna risorsa del sistema passa di qui.
#pragma once

#include <cstddef>
#include <cstring>

/// Confronta due stringhe terminate da zero byte per byte, come valori senza segno:
/// negativo, zero o positivo come strcmp.
inline int confronta_testi(const char* a, const char* b) {
  // strcmp confronta i byte come unsigned char (lo vuole lo standard del C): una lettera
  // accentata o un byte alto vengono dopo ogni carattere ASCII.
  return std::strcmp(a, b);
}

/// Vero se le due stringhe sono uguali byte per byte.
inline bool testi_uguali(const char* a, const char* b) {
  // Quasi sempre due nomi diversi lo sono gia' dal primo byte.
  return a[0] == b[0] && confronta_testi(a, b) == 0;
}

/// Un elenco di nomi, dato come dati: n testi terminati da zero.
struct Nomi {
  const char* const* testi = nullptr;
  std::size_t n = 0;
};

/// Un campo di testo che tiene al massimo C caratteri e lo zero finale. Un carattere
/// UTF-8 occupa fino a 4 byte, quindi ci sta qualunque testo di C caratteri.
/// Si copia per assegnazione, che non puo' mai uscire dal campo.
template <std::size_t C>
struct testo {
  static_assert(C > 0, "un campo deve poter tenere almeno un carattere");
  /// Quanti caratteri ci stanno al massimo.
  static constexpr std::size_t massimo = C;
  /// Quanti byte occupa il campo, zero finale compreso.
  static constexpr std::size_t capacita = 4 * C + 1;

  char c[capacita] = {};

  /// Il contenuto come stringa terminata da zero.
  const char* str() const { return c; }
};
