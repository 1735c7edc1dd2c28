#include "console/console.h"
#include "mainloop/comando.h"
#include "mainloop/menu.h"
#include "register/inserimento.h"
#include "register/ricerca.h"
#include "register/visualizza.h"

int main(int argc, char** argv) {
  console_avvia();
  // Con un argomento il programma finisce qui, prima che la tastiera si prepari: aiuto e
  // versione non toccano il terminale.
  esegui_comando(argc, argv);
  console_apri();
  for (;;) {
    scuola();
    menu();
    switch (scelta) {
      case 'I':
        inserimento();
        break;
      case 'V':
        visualizza();
        break;
      case 'R':
        ricerca();
        break;
      case 'E':
        esci();
        termina(0);
      default:
        scelta_non_consentita();
    }
  }
}
