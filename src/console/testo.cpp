#include "console/testo.h"

#include <cstdint>
#include <cstring>

namespace {

bool seguito(unsigned char c) {
  return c >= 0x80 && c <= 0xbf;
}

// Lunghezza di una sequenza UTF-8 ben formata che comincia con primo, 0 se primo non ne
// comincia nessuna; il secondo byte ha limiti propri, che escludono forme troppo lunghe,
// surrogati e valori oltre U+10FFFF.
std::size_t attesi(unsigned char primo, unsigned char* minimo, unsigned char* massimo) {
  *minimo = 0x80;
  *massimo = 0xbf;
  if (primo >= 0xc2 && primo <= 0xdf) return 2;
  if (primo == 0xe0) *minimo = 0xa0;
  if (primo == 0xed) *massimo = 0x9f;
  if (primo >= 0xe0 && primo <= 0xef) return 3;
  if (primo == 0xf0) *minimo = 0x90;
  if (primo == 0xf4) *massimo = 0x8f;
  if (primo >= 0xf0 && primo <= 0xf4) return 4;
  return 0;
}

}  // namespace

std::size_t byte_del_carattere(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (p[0] < 0x80) return p[0] != 0 ? 1 : 0;  // ASCII, il caso di quasi ogni byte
  unsigned char minimo = 0;
  unsigned char massimo = 0;
  const std::size_t n = attesi(p[0], &minimo, &massimo);
  if (n == 0 || p[1] < minimo || p[1] > massimo) return 1;
  for (std::size_t k = 2; k < n; ++k) {
    if (!seguito(p[k])) return 1;  // anche lo zero finale interrompe la sequenza
  }
  return n;
}

std::size_t conta_caratteri(const char* s) {
  std::size_t n = 0;
  for (std::size_t k = byte_del_carattere(s); k > 0; k = byte_del_carattere(s)) {
    s += k;
    ++n;
  }
  return n;
}

std::size_t primo_non_ascii(const char* s, std::size_t n) {
  std::size_t k = 0;
  // Otto byte alla volta finche' sono tutti ASCII, poi quello che resta uno per uno.
  for (std::uint64_t otto; k + 8 <= n; k += 8) {
    std::memcpy(&otto, s + k, sizeof otto);
    if ((otto & 0x8080808080808080u) != 0) break;
  }
  while (k < n && static_cast<unsigned char>(s[k]) < 0x80) ++k;
  return k;
}

std::size_t conta_caratteri(const char* s, std::size_t n) {
  if (tutto_ascii(s, n)) return n;
  std::size_t conta = 0;
  for (std::size_t k = 0; k < n; ++conta) {
    const std::size_t b = byte_del_carattere(s + k);
    k += b > 0 ? b : 1;  // uno zero e' un carattere; una sequenza si ferma allo zero finale
  }
  return conta;
}

std::size_t taglia_caratteri(char* s, std::size_t massimo) {
  char* const inizio = s;
  for (std::size_t n = 0; n < massimo; ++n) {
    const std::size_t k = byte_del_carattere(s);
    if (k == 0) return static_cast<std::size_t>(s - inizio);
    s += k;
  }
  *s = '\0';
  return static_cast<std::size_t>(s - inizio);
}
