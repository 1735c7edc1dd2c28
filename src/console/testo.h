// Testi a capacita' fissa, come li tiene il registro.
#pragma once

#include <cstddef>

/// Confronta due stringhe terminate da zero byte per byte, come valori senza segno:
/// negativo, zero o positivo come strcmp.
int confronta_testi(const char* a, const char* b);

/// Vero se le due stringhe sono uguali byte per byte.
inline bool testi_uguali(const char* a, const char* b) {
  return confronta_testi(a, b) == 0;
}

/// Quanti byte occupa il carattere che comincia in s: la lunghezza di una sequenza UTF-8
/// ben formata, altrimenti 1 (un byte di un'altra codifica vale un carattere). 0 sullo zero finale.
std::size_t byte_del_carattere(const char* s);

/// Quanti caratteri ha la stringa terminata da zero, contati come byte_del_carattere.
std::size_t conta_caratteri(const char* s);

/// Tronca s dopo i primi massimo caratteri, mai a meta' di un carattere.
void taglia_caratteri(char* s, std::size_t massimo);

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
