#include "mainloop/argomenti.h"

namespace {

// Nessuno trascina file su un programma da terminale: un nome resta un argomento sbagliato.
bool nessun_file(const char* /*a*/) {
  return false;
}

}  // namespace

Argomenti leggi_argomenti(int argc, char** argv) {
  return {argc, argv};
}

Piattaforma piattaforma_del_comando() {
  return {false, nessun_file};
}
