#include "register/registro.h"

#include <climits>

testo<39> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;

void conta_apertura() {
  // controllo si confronta solo con 0: fermarsi al massimo non cambia nulla, traboccare si'.
  if (controllo < INT_MAX) ++controllo;
}

namespace {

// Le etichette fra i campi di una scheda.
const char kNome[] = "\n\tNome : ";
const char kClasse[] = "\n\tClasse : ";
const char kVoto[] = "\n\tVoto : ";

}  // namespace

void scrivi_scheda(const scheda& s) {
  scrivi_visibile(s.cognome.str());
  scrivi(kNome);
  scrivi_visibile(s.nome.str());
  scrivi(kClasse);
  scrivi_visibile(s.classe.str());
  scrivi(kVoto);
  scrivi_visibile(s.voto.str());
}
