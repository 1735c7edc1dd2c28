// NFC con NormalizeString di Windows: nessuna DLL in piu', la esporta kernel32.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "console/testo/normale.h"

std::size_t normalizza_tratto(const char* s, std::size_t n, char* dest, std::size_t cap) {
  // Con cap 0 WideCharToMultiByte direbbe quanto posto serve invece di scrivere.
  if (n >= kPostoNormale || cap == 0) return kNonCiSta;
  // Il tratto e' ben formato: la conversione non perde nulla. Un punto di codice scomposto ne
  // da' al massimo quattro, e NormalizeString vuole il posto della forma scomposta.
  wchar_t prima[kPostoNormale];
  wchar_t dopo[4 * kPostoNormale];
  const int unita = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s, static_cast<int>(n),
                                        prima, static_cast<int>(kPostoNormale));
  if (unita <= 0) return kNonCiSta;
  const int normali =
      NormalizeString(NormalizationC, prima, unita, dopo, static_cast<int>(4 * kPostoNormale));
  if (normali <= 0) return kNonCiSta;
  const int byte =
      WideCharToMultiByte(CP_UTF8, 0, dopo, normali, dest, static_cast<int>(cap), nullptr, nullptr);
  return byte > 0 ? static_cast<std::size_t>(byte) : kNonCiSta;
}
