// Senza modifica della riga: la console di Windows ha la sua, e senza Readline le righe
// si leggono come le da' il terminale.
#include "console/riga/riga.h"

void riga_avvia(const Terminale& /*t*/) {}

const char* riga_avviso() {
  return nullptr;
}

bool riga_attiva() {
  return false;
}

std::size_t riga_leggi(char* /*buf*/, std::size_t /*n*/) {
  return 0;
}

void riga_completa_con(Nomi /*nomi*/) {}
