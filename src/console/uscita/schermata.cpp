#include "console/uscita/schermata.h"

#include <cstring>

namespace {

struct Stato {
  char byte[1 << 15];  // la copia; abbastanza per ogni schermata del programma
  std::size_t n = 0;   // i primi n byte sono la copia
};
Stato copia;

}  // namespace

void schermata_aggiungi(const char* testo, std::size_t n) {
  if (n >= sizeof copia.byte) {
    std::memcpy(copia.byte, testo + (n - sizeof copia.byte), sizeof copia.byte);
    copia.n = sizeof copia.byte;
    return;
  }
  const std::size_t resta = sizeof copia.byte - n;  // quanto della copia vecchia ci sta ancora
  if (copia.n > resta) {
    std::memmove(copia.byte, copia.byte + (copia.n - resta), resta);
    copia.n = resta;
  }
  std::memcpy(copia.byte + copia.n, testo, n);
  copia.n += n;
}

void schermata_svuota() {
  copia.n = 0;
}

const char* schermata_testo(std::size_t* n) {
  *n = copia.n;
  return copia.byte;
}

const char* schermata_ultima_riga(std::size_t* n) {
  std::size_t k = copia.n;
  while (k > 0 && copia.byte[k - 1] != '\n') --k;
  *n = copia.n - k;
  return copia.byte + k;
}

bool schermata_a_inizio_riga() {
  return copia.n == 0 || copia.byte[copia.n - 1] == '\n';
}
