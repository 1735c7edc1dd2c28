#include "console/testo.h"

int confronta_testi(const char* a, const char* b) {
  // Senza segno: una lettera accentata o un byte alto vengono dopo ogni carattere ASCII.
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}
