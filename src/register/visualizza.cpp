#include "register/visualizza.h"

#include "console/console.h"
#include "register/registro.h"

namespace {

void mostra(int i) {
  scrivi("\n\n\tAlunno numero ");
  scrivi_numero(i + 1);
  // Di proposito "Cognome: " (ricerca: "Cognome : "): le sessioni lo controllano byte per byte.
  scrivi("\n\n\tCognome: ");
  scrivi_scheda(alunno[i]);
}

}  // namespace

void visualizza() {
  pulisci_schermo();
  scrivi("\n\t\tElenco completo degli alunni della scuola - ");
  scrivi_visibile(nomescuola.str());
  scrivi(" -\n\n\t\t");
  for (int i = 0; i < numero; ++i) {
    mostra(i);
    // La prima pagina tiene tre schede, le altre due.
    if (i > 0 && i % 2 == 0) {
      scrivi("\n\n\t");
      pausa();
    }
  }
  scrivi("\n\n\t");
  pausa();
}
