#include "console/testo.h"

#include <cstring>

int confronta_testi(const char* a, const char* b) {
  // strcmp confronta i byte come unsigned char (lo vuole lo standard del C): una lettera
  // accentata o un byte alto vengono dopo ogni carattere ASCII.
  return std::strcmp(a, b);
}
