#include "console/console.h"

#include <cstdlib>

#include "console/modifica.h"
#include "console/terminale.h"

void console_avvia() {
  terminale_avvia();
  modifica_avvia();
}

void pulisci_schermo() {
  // Senza un video da pulire si scrive il salto pagina, come fa cls su un file.
  if (terminale_uscita_video()) {
    terminale_pulisci();
  } else {
    scrivi("\f");
  }
  uscita_nuova_schermata();
}

void pausa() {
  scrivi("Premere un tasto per continuare . . . ");
  if (terminale_ingresso_interattivo()) {
    svuota_uscita();  // il messaggio deve essere a video prima di attendere
    terminale_attendi_tasto();
  }
  scrivi("\n");
}

void termina(int stato) {
  svuota_uscita();
  std::exit(stato);
}
