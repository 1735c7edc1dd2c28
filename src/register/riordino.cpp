#include "register/riordino.h"

#include <algorithm>

#include "register/registro.h"

namespace {

// Vero se la scheda a va prima della scheda b: cognome, poi nome, byte per byte senza segno.
bool va_prima(const scheda& a, const scheda& b) {
  const int per_cognome = confronta_testi(a.cognome.str(), b.cognome.str());
  if (per_cognome != 0) return per_cognome < 0;
  return confronta_testi(a.nome.str(), b.nome.str()) < 0;
}

}  // namespace

void riordino() {
  // Stabile: le schede uguali per cognome e nome restano nell'ordine in cui sono state battute.
  std::stable_sort(alunno, alunno + numero, va_prima);
}
