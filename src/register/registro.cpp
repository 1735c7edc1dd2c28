#include "register/registro.h"

#include <climits>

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

void scrivi_scheda(const scheda& s, const char* etichetta_cognome) {
  scrivi(etichetta_cognome);
  scrivi_visibile(s.cognome.str());
  scrivi("\n\tNome : ");
  scrivi_visibile(s.nome.str());
  scrivi("\n\tClasse : ");
  scrivi_visibile(s.classe.str());
  scrivi("\n\tVoto : ");
  scrivi_visibile(s.voto.str());
}
