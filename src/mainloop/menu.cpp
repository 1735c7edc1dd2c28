#include "mainloop/menu.h"

#include "console/console.h"
#include "mainloop/crediti.h"
#include "register/registro.h"

char scelta = 0;

char maiuscola(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void scuola() {
  console_nome_scuola(nomescuola.str());
  pulisci_schermo();
  // Quello che resta della riga della scelta non e' il nome: si attende una riga nuova.
  scarta_resto_riga();
  // Il passo torna prima di ogni menu': un Invio da solo, o uno spazio di troppo battuto a una
  // pausa, non deve cancellare il nome.
  chiedi_riga_o_lascia("\n\n\n\n\t\tInserisci il nome della scuola : \n\n\n\t\t\t", nomescuola);
  console_nome_scuola(nomescuola.str());
}

void menu() {
  pulisci_schermo();
  // Di proposito lo spazio in fondo al titolo: le sessioni lo controllano byte per byte.
  scrivi("\n\t\tElenco nominativo degli alunni della scuola \n\n\t\t\t\t");
  scrivi_visibile(nomescuola.str());
  scrivi(
      "\n\n"
      "\n\t\t\tMenu' principale\n\n\n"
      "\t- I - inserisci l'elenco degli alunni\n\n"
      "\t- V - visualizza l'elenco degli alunni\n\n"
      "\t- R - ricerca nominativo\n\n"
      "\t- E - esci\n\n\n"
      "\tDigita una scelta e premi invio : ");
  scelta = maiuscola(leggi_carattere());
}

void scelta_non_consentita() {
  pulisci_schermo();
  scrivi("\n\n\t\t\tScelta non consentita !!!\n\n\n\n\n\t\t");
  pausa();
}

void esci() {
  pulisci_schermo();
  scrivi("\n\n\n\t\t\tProgramma terminato.\n\n\n");
  scrivi("\n\n\t\t" REGISTRO_ISTITUTO " - " REGISTRO_CITTA "\n\n");
  scrivi("\n\t\t\t  Corso serale\n\n\n\n\n");
  scrivi("\t\t" REGISTRO_FIRMA_NOME " " REGISTRO_FIRMA_CLASSE " " REGISTRO_FIRMA_DATA
         "\n\n\n\n\n\t\t");
  pausa();
}
