#include "register/riordino.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "register/registro.h"

namespace {

// Vero se la scheda a va prima della scheda b: cognome, poi nome, byte per byte senza segno.
bool va_prima(const scheda& a, const scheda& b) {
  const int per_cognome = confronta_testi(a.cognome.str(), b.cognome.str());
  if (per_cognome != 0) return per_cognome < 0;
  return confronta_testi(a.nome.str(), b.nome.str()) < 0;
}

// Gli indici delle schede in ordine e il loro doppio per le fusioni; la copia delle schede
// da cui si rimettono in ordine. Statici: il registro non chiede mai memoria.
unsigned char indici[2][kMassimoAlunni];
scheda copia[kMassimoAlunni];

// Fonde a coppie, dal basso, tratti ordinati di larghezza che raddoppia: N log N confronti.
// std::merge a parita' prende dal primo tratto, quindi le schede uguali restano nell'ordine
// battuto. Restituisce gli indici in ordine.
const unsigned char* ordina_indici() {
  unsigned char* da = indici[0];
  unsigned char* a = indici[1];
  std::iota(da, da + numero, 0);
  const auto prima = [](unsigned char x, unsigned char y) {
    return va_prima(alunno[x], alunno[y]);
  };
  for (int larghezza = 1; larghezza < numero; larghezza *= 2) {
    for (int inizio = 0; inizio < numero; inizio += 2 * larghezza) {
      const int meta = std::min(inizio + larghezza, numero);
      const int fine = std::min(inizio + 2 * larghezza, numero);
      std::merge(da + inizio, da + meta, da + meta, da + fine, a + inizio, prima);
    }
    std::swap(da, a);
  }
  return da;
}

}  // namespace

void riordino() {
  // Si spostano indici e non schede: ogni scheda si copia al piu' due volte.
  const unsigned char* ordine = ordina_indici();
  std::copy_n(alunno, numero, copia);
  for (int k = 0; k < numero; ++k) {
    if (ordine[k] != k) alunno[k] = copia[ordine[k]];
  }
}
