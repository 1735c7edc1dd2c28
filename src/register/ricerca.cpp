#include "register/ricerca.h"

#include "console/console.h"
#include "console/ingresso.h"
#include "register/registro.h"

namespace {

// Mostra le schede che corrispondono alla chiave, con una pausa ogni due; dice quante sono.
int cerca(const testo_chiave& testo) {
  const chiave k = prepara_chiave(testo);
  // Prima tutti i confronti, poi le schede: in un giro senza chiamate la chiave resta nei
  // registri.
  unsigned char trovate[kMassimoAlunni];
  int trovati = 0;
  for (int i = 0; i < numero; ++i) {
    if (uguale(k, alunno[i].cognome) || uguale(k, alunno[i].nome))
      trovate[trovati++] = static_cast<unsigned char>(i);
  }
  for (int t = 0; t < trovati; ++t) {
    // Di proposito "tovato": le sessioni lo controllano byte per byte.
    scrivi("\n\n\tNominativo tovato : \n\n\tCognome : ");
    scrivi_scheda(alunno[trovate[t]]);
    if (t % 2 == 1) {
      scrivi("\n\n\t");
      pausa();
    }
  }
  return trovati;
}

// Quello che Tab puo' completare: cognomi e nomi delle schede in uso.
const char* nome_del_registro(int k) {
  if (k < 0 || k >= 2 * numero) return nullptr;
  return k % 2 == 0 ? alunno[k / 2].cognome.str() : alunno[k / 2].nome.str();
}

// Una ricerca intera; vero se si vuole farne un'altra.
bool una_ricerca() {
  pulisci_schermo();
  // Due righe in un pezzo solo: una copia e un controllo del posto invece di due.
  scrivi(
      "\n\t\t\tRicerca per nominativo\n\n"
      "\tinserisci il cognome dell'alunno da cercare : ");
  scarta_resto_riga();
  testo_chiave chiave;
  leggi_riga_tagliata(chiave, nome_del_registro);
  const int trovati = cerca(chiave);
  // Di proposito "trovati 1 nominativi": le sessioni lo controllano byte per byte.
  scrivi("\n\n\tSono stati trovati ");
  scrivi_numero(trovati);
  scrivi(" nominativi su ");
  scrivi_numero(numero);
  // Il resto in un pezzo solo, con o senza il consiglio: una copia e un controllo del posto.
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
