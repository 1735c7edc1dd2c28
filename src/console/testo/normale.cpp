#include "console/testo/normale.h"

#include <cstring>

#include "console/testo/utf8.h"

namespace {

// I byte del carattere ben formato che comincia in s; 0 per uno zero o per un byte fuori
// da ogni sequenza, che chiudono il tratto.
std::size_t ben_formato(const char* s) {
  const std::size_t k = byte_del_carattere(s);
  return k == 1 && static_cast<unsigned char>(*s) >= 0x80 ? 0 : k;
}

// La fine del tratto ben formato che comincia in s (s[n] e' lo zero finale).
std::size_t fine_tratto(const char* s, std::size_t n) {
  std::size_t k = 0;
  for (std::size_t b = ben_formato(s); k < n && b > 0; b = ben_formato(s + k)) k += b;
  return k;
}

}  // namespace

bool gia_normale(const char* s, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  for (std::size_t k = 0; k < n; ++k) {
    if (p[k] >= 0xcc) return false;
  }
  return true;
}

std::size_t normalizza(char* s, std::size_t n, std::size_t cap) {
  if (gia_normale(s, n)) return n < cap ? n : kNonCiSta;
  char forma[kPostoNormale];
  std::size_t m = 0;
  for (std::size_t k = 0; k < n;) {
    const std::size_t tratto = fine_tratto(s + k, n - k);
    if (tratto == 0) {
      if (m + 1 >= sizeof forma) return kNonCiSta;
      forma[m++] = s[k++];  // uno zero o un byte di un'altra codifica, tale e quale
      continue;
    }
    const std::size_t scritti = normalizza_tratto(s + k, tratto, forma + m, sizeof forma - 1 - m);
    if (scritti == kNonCiSta) return kNonCiSta;
    m += scritti;
    k += tratto;
  }
  if (m >= cap) return kNonCiSta;
  std::memcpy(s, forma, m);
  s[m] = '\0';
  return m;
}
