#include "register/registro.h"

#include <climits>
#include <cstring>

#include "console/uscita.h"
#include "console/visibile.h"

testo<39> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;

void conta_apertura() {
  // controllo si confronta solo con 0: fermarsi al massimo non cambia nulla, traboccare si'.
  if (controllo < INT_MAX) ++controllo;
}

chiave prepara_chiave(const testo_chiave& t) {
  static_assert(sizeof t.c >= sizeof(chiave::parole), "si leggono 16 byte del testo");
  // Sedici byte a uno e sedici a zero: da 16 - n comincia la maschera di n byte a uno.
  static constexpr unsigned char uni[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  chiave k{t.str(), false, {0, 0}, {0, 0}};
  const std::size_t n = std::strlen(t.c) + 1;  // con lo zero finale
  if (n > sizeof k.parole) return k;
  k.breve = true;
  std::memcpy(k.maschere, uni + sizeof k.maschere - n, sizeof k.maschere);
  std::memcpy(k.parole, t.c, sizeof k.parole);
  return k;
}

void scrivi_scheda(const scheda& s) {
  // Chi chiama unisce l'etichetta del cognome al suo testo fisso: niente strlen ne' copia in piu'.
  scrivi_campo_visibile(s.cognome.c);
  scrivi("\n\tNome : ");
  scrivi_campo_visibile(s.nome.c);
  scrivi("\n\tClasse : ");
  scrivi_campo_visibile(s.classe.c);
  scrivi("\n\tVoto : ");
  scrivi_campo_visibile(s.voto.c);
}
