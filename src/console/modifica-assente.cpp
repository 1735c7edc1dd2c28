// Senza modifica della riga: la console di Windows ha la sua, e senza Readline le righe
// si leggono come le da' il terminale.
#include "console/modifica.h"

void modifica_avvia() {}

const char* modifica_avviso() {
  return nullptr;
}

bool modifica_attiva() {
  return false;
}

std::size_t modifica_leggi(char* /*buf*/, std::size_t /*n*/) {
  return 0;
}

void modifica_rimetti(char /*c*/) {}

void modifica_completa_con(Parole /*parole*/) {}
