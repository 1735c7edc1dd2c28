// NFC con utf8proc, collegata staticamente come Readline.
#include <utf8proc.h>

#include <cstring>

#include "console/testo/normale.h"

std::size_t normalizza_tratto(const char* s, std::size_t n, char* dest, std::size_t cap) {
  // Un punto di codice ne puo' dare fino a quattro scomposto; il posto in piu' e' quello che
  // utf8proc_reencode vuole oltre il testo.
  utf8proc_int32_t punti[2 * kPostoNormale];
  const utf8proc_option_t modo = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  const utf8proc_ssize_t scomposti = utf8proc_decompose(
      reinterpret_cast<const utf8proc_uint8_t*>(s), static_cast<utf8proc_ssize_t>(n), punti,
      static_cast<utf8proc_ssize_t>(sizeof punti / sizeof punti[0] - 1), modo);
  if (scomposti < 0 || static_cast<std::size_t>(scomposti) >= sizeof punti / sizeof punti[0]) {
    return kNonCiSta;
  }
  const utf8proc_ssize_t byte = utf8proc_reencode(punti, scomposti, modo);
  if (byte < 0 || static_cast<std::size_t>(byte) > cap) return kNonCiSta;
  std::memcpy(dest, punti, static_cast<std::size_t>(byte));
  return static_cast<std::size_t>(byte);
}
