#include "register/ricerca.h"

#include "console/console.h"
#include "register/registro.h"

namespace {

// Mostra le schede il cui cognome o nome e' il testo cercato, con una pausa ogni due; dice
// quante sono.
int cerca(const testo_chiave& testo) {
  int trovati = 0;
  for (int i = 0; i < numero; ++i) {
    if (!testi_uguali(testo.str(), alunno[i].cognome.str()) &&
        !testi_uguali(testo.str(), alunno[i].nome.str()))
      continue;
    // Di proposito "tovato": le sessioni lo controllano byte per byte.
    scrivi("\n\n\tNominativo tovato : \n\n\tCognome : ");
    scrivi_scheda(alunno[i]);
    if (trovati++ % 2 == 1) {
      scrivi("\n\n\t");
      pausa();
    }
  }
  return trovati;
}

// Quello che Tab puo' completare: cognomi e nomi delle schede in uso.
Nomi nomi_del_registro(const char* (&nomi)[2 * kMassimoAlunni]) {
  Nomi n;
  n.testi = nomi;
  for (int i = 0; i < numero; ++i) {
    nomi[n.n++] = alunno[i].cognome.str();
    nomi[n.n++] = alunno[i].nome.str();
  }
  return n;
}

// Una ricerca intera; vero se si vuole farne un'altra.
bool una_ricerca() {
  pulisci_schermo();
  scrivi(
      "\n\t\t\tRicerca per nominativo\n\n"
      "\tinserisci il cognome dell'alunno da cercare : ");
  scarta_resto_riga();
  testo_chiave chiave;
  const char* nomi[2 * kMassimoAlunni];
  leggi_riga_tagliata(chiave, nomi_del_registro(nomi));
  const int trovati = cerca(chiave);
  // Di proposito "trovati 1 nominativi": le sessioni lo controllano byte per byte.
  scrivi("\n\n\tSono stati trovati ");
  scrivi_numero(trovati);
  scrivi(" nominativi su ");
  scrivi_numero(numero);
  // Di proposito "1=si", senza apostrofo: le sessioni lo controllano byte per byte.
  if (trovati == 0) {
    scrivi(
        ".\n\n\tProva ad effettuare la ricerca inserendo il nome al posto del cognome\n\n\t"
        "Effettuare una nuova ricerca (1=si/2=no)? ");
  } else {
    scrivi(".\n\n\tEffettuare una nuova ricerca (1=si/2=no)? ");
  }
  testo<1> risposta;  // conta solo il primo carattere della parola
  leggi_parola_tagliata(risposta);
  return risposta.c[0] == '1';
}

}  // namespace

void ricerca() {
  while (una_ricerca()) {
  }
}
