// Testi a capacita' fissa, come li tiene il registro.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// Confronta due stringhe terminate da zero byte per byte, come valori senza segno:
/// negativo, zero o positivo come strcmp. In linea: l'ordinamento ne fa molti.
inline int confronta_testi(const char* a, const char* b) {
  // strcmp confronta i byte come unsigned char (lo vuole lo standard del C): una lettera
  // accentata o un byte alto vengono dopo ogni carattere ASCII.
  return std::strcmp(a, b);
}

/// Vero se le due stringhe sono uguali byte per byte.
inline bool testi_uguali(const char* a, const char* b) {
  return confronta_testi(a, b) == 0;
}

/// Quanti byte occupa il carattere che comincia in s: la lunghezza di una sequenza UTF-8
/// ben formata, altrimenti 1 (un byte di un'altra codifica vale un carattere). 0 sullo zero finale.
std::size_t byte_del_carattere(const char* s);

/// Quanti caratteri ha la stringa terminata da zero, contati come byte_del_carattere.
std::size_t conta_caratteri(const char* s);

/// Vero se gli n byte di s sono tutti ASCII, zeri compresi: allora sono n caratteri, e gia' in
/// NFC. In linea perche' e' il caso di quasi ogni testo letto: otto byte alla volta.
inline bool tutto_ascii(const char* s, std::size_t n) {
  std::uint64_t alti = 0;
  std::size_t k = 0;
  for (std::uint64_t otto; k + 8 <= n; k += 8) {
    std::memcpy(&otto, s + k, sizeof otto);
    alti |= otto;
  }
  if (n - k >= 4) {
    std::uint32_t quattro;
    std::memcpy(&quattro, s + k, sizeof quattro);
    alti |= quattro;
    k += 4;
  }
  if (n - k >= 2) {
    std::uint16_t due;
    std::memcpy(&due, s + k, sizeof due);
    alti |= due;
    k += 2;
  }
  if (k < n) alti |= static_cast<unsigned char>(s[k]);
  return (alti & 0x8080808080808080u) == 0;
}

/// Dove comincia il primo byte non ASCII (da 0x80 in su) fra gli n byte di s; n se non ce n'e'.
std::size_t primo_non_ascii(const char* s, std::size_t n);

/// Quanti caratteri hanno gli n byte di s (s[n] e' lo zero finale): come byte_del_carattere,
/// e uno zero vale un carattere come ogni altro.
std::size_t conta_caratteri(const char* s, std::size_t n);

/// Tronca s dopo i primi massimo caratteri, mai a meta' di un carattere; restituisce i byte
/// che restano.
std::size_t taglia_caratteri(char* s, std::size_t massimo);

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
