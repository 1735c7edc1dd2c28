// Su Windows argv di main e' nella tabella codici: un nome con lettere che non ci sono le
// perderebbe. La riga di comando in UTF-16 le ha tutte.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Dopo windows.h, che definisce i tipi che usa.
#include <shellapi.h>

#include <cstddef>
#include <iterator>

#include "mainloop/argomenti.h"

namespace {

constexpr std::size_t kRiga = 32768;  // unita' UTF-16 della riga di comando piu' lunga

struct Stato {
  // Ogni unita' da' al massimo 3 byte in UTF-8, e ogni argomento ha il suo zero.
  char testi[3 * kRiga + kRiga];  // gli argomenti in UTF-8, uno dopo l'altro
  const char* puntatori[kRiga];   // dove comincia ciascuno in testi
  wchar_t largo[kRiga];           // un argomento di nuovo in UTF-16, per chiedere del file
};
Stato argomenti;

bool in_utf8(wchar_t* const* larghi, int n) {
  std::size_t usati = 0;
  for (int i = 0; i < n; ++i) {
    const int posto = static_cast<int>(sizeof argomenti.testi - usati);
    const int byte = WideCharToMultiByte(CP_UTF8, 0, larghi[i], -1, argomenti.testi + usati, posto,
                                         nullptr, nullptr);
    if (byte <= 0) return false;
    argomenti.puntatori[i] = argomenti.testi + usati;
    usati += static_cast<std::size_t>(byte);
  }
  return true;
}

bool nomina_file(const char* a) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, a, -1, argomenti.largo, static_cast<int>(kRiga));
  return n > 1 && GetFileAttributesW(argomenti.largo) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

Argomenti leggi_argomenti(int argc, char** argv) {
  int n = 0;
  wchar_t** larghi = CommandLineToArgvW(GetCommandLineW(), &n);
  if (larghi == nullptr) return {argc, argv};
  const bool riletti =
      n > 0 && static_cast<std::size_t>(n) <= std::size(argomenti.puntatori) && in_utf8(larghi, n);
  LocalFree(larghi);
  if (!riletti) return {argc, argv};
  return {n, argomenti.puntatori};
}

Piattaforma piattaforma_del_comando() {
  return {true, nomina_file};
}
