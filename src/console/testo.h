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

/// Un campo di testo di N byte: al massimo N-1 caratteri e lo zero finale.
/// Si copia per assegnazione, che non puo' mai uscire dal campo.
template <std::size_t N>
struct testo {
  static_assert(N > 1, "un campo deve poter tenere almeno un carattere");
  /// Quanti caratteri ci stanno al massimo.
  static constexpr std::size_t massimo = N - 1;

  char c[N] = {};

  /// Il contenuto come stringa terminata da zero.
  const char* str() const { return c; }
};
