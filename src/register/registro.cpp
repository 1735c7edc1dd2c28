#include "register/registro.h"

#include "console/uscita.h"

testo<39> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;

void scrivi_scheda(const scheda& s, const char* etichetta_cognome) {
  scrivi(etichetta_cognome);
  scrivi(s.cognome.str());
  scrivi("\n\tNome : ");
  scrivi(s.nome.str());
  scrivi("\n\tClasse : ");
  scrivi(s.classe.str());
  scrivi("\n\tVoto : ");
  scrivi(s.voto.str());
}
