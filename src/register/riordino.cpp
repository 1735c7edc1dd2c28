#include "register/riordino.h"

#include <algorithm>

#include "register/registro.h"

namespace {

// Vero se a va dopo b: cognome, poi nome, byte per byte senza segno.
bool va_dopo(const scheda& a, const scheda& b) {
  const int per_cognome = confronta_testi(a.cognome.str(), b.cognome.str());
  if (per_cognome != 0) return per_cognome > 0;
  return confronta_testi(a.nome.str(), b.nome.str()) > 0;
}

// La prima posizione da 0 a fine in cui la scheda va dopo s; fine se nessuna. Le schede
// da 0 a fine sono gia' in ordine.
int primo_dopo(const scheda& s, int fine) {
  int da = 0;
  while (da < fine) {
    const int meta = da + (fine - da) / 2;
    if (va_dopo(alunno[meta], s)) {
      fine = meta;
    } else {
      da = meta + 1;
    }
  }
  return da;
}

}  // namespace

void riordino() {
  // Inserimento con ricerca binaria: ogni scheda va subito dopo l'ultima che non va dopo di
  // lei, quindi le schede uguali restano nell'ordine battuto.
  for (int i = 1; i < numero; ++i) {
    if (!va_dopo(alunno[i - 1], alunno[i])) continue;  // gia' al suo posto
    const scheda s = alunno[i];
    const int posto = primo_dopo(s, i - 1);
    std::copy_backward(alunno + posto, alunno + i, alunno + i + 1);
    alunno[posto] = s;
  }
}
