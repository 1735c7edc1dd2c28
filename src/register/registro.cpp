#include "register/registro.h"

#include <climits>
#include <cstring>

#include "console/uscita.h"

testo<39> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;

void conta_apertura() {
  // controllo si confronta solo con 0: fermarsi al massimo non cambia nulla, traboccare si'.
  if (controllo < INT_MAX) ++controllo;
}

chiave prepara_chiave(const char* testo) {
  chiave k{testo, false, {0, 0}, {0, 0}};
  const std::size_t n = std::strlen(testo) + 1;  // con lo zero finale
  if (n > sizeof k.parole) return k;
  k.breve = true;
  unsigned char maschera[sizeof k.maschere] = {};
  std::memset(maschera, 0xff, n);
  std::memcpy(k.maschere, maschera, sizeof k.maschere);
  std::memcpy(k.parole, testo, n);
  return k;
}

void scrivi_scheda(const scheda& s) {
  // Chi chiama unisce l'etichetta del cognome al suo testo fisso: niente strlen ne' copia in piu'.
  scrivi(s.cognome.str());
  scrivi("\n\tNome : ");
  scrivi(s.nome.str());
  scrivi("\n\tClasse : ");
  scrivi(s.classe.str());
  scrivi("\n\tVoto : ");
  scrivi(s.voto.str());
}
