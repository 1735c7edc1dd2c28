#include "register/riordino.h"

#include "register/registro.h"

namespace {

// Vero se la scheda portata va scambiata con quella che la segue.
bool va_dopo(const scheda& portata, const scheda& altra) {
  const int per_cognome = confronta_testi(portata.cognome.str(), altra.cognome.str());
  if (per_cognome != 0) return per_cognome > 0;
  return confronta_testi(portata.nome.str(), altra.nome.str()) > 0;
}

}  // namespace

void riordino() {
  // Bubble sort: ogni passata porta avanti la scheda piu' grande trovata fin li'.
  for (int passata = 0; passata < numero; ++passata) {
    int j = 0;
    scheda portata = alunno[0];
    for (int i = 1; i < numero; ++i) {
      if (va_dopo(portata, alunno[i])) {
        alunno[j] = alunno[i];
        alunno[i] = portata;
      } else {
        portata = alunno[i];
      }
      j = i;
    }
  }
}
