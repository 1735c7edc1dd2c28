#include "console/console.h"
#include "mainloop/menu.h"
#include "register/inserimento.h"
#include "register/ricerca.h"
#include "register/visualizza.h"

int main() {
  console_avvia();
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
