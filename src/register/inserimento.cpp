#include "register/inserimento.h"

#include "console/console.h"
#include "register/registro.h"
#include "register/riordino.h"

namespace {

// Vero se si puo' sostituire l'elenco: alla prima apertura sempre, poi solo con 1.
bool conferma() {
  if (controllo == 0) return true;
  scrivi("\n\tIn memoria ci sono gia' dei dati, se si continua\n\n");
  // Di proposito "con questa operazioni": le sessioni lo controllano byte per byte.
  scrivi("\tcon questa operazioni, tutti i dati inseriti in precedenza\n\n");
  scrivi("\tandranno persi.\n\n");
  scrivi("\tContinuare con l'operazione ? 1 per confermare ... ");
  int risposta = 0;
  return leggi_intero(&risposta) && risposta == 1;
}

// Il numero degli alunni, da 0 alla capienza del registro; altro si rifiuta e si richiede.
int quanti() {
  for (;;) {
    // Di proposito i due spazi dopo "premi invio :": le sessioni li controllano byte per byte.
    scrivi("\tDigita il numero dei nominativi che vuoi inserire e premi invio :  ");
    int n = -1;
    if (leggi_intero(&n) && n >= 0 && n <= kMassimoAlunni) return n;
    scarta_resto_riga();
    scrivi("\n\tNumero non valido: inserisci un numero da 0 a ");
    scrivi_numero(kMassimoAlunni);
    scrivi(".\n\n");
  }
}

void chiedi_alunno(int i) {
  // Di proposito "Numero" (l'elenco ha "numero"): le sessioni lo controllano byte per byte.
  scrivi("\n\tAlunno Numero ");
  scrivi_numero(i + 1);
  scrivi("\n\n");
  // Via il resto della riga del numero o del voto precedente, non solo l'a capo.
  scarta_resto_riga();
  // Di proposito "inserisci" accanto a "Inserisci": le sessioni lo controllano byte per byte.
  chiedi_riga("\tinserisci il cognome : ", alunno[i].cognome);
  chiedi_riga("\tInserisci il nome : ", alunno[i].nome);
  chiedi_riga("\tinserisci la classe : ", alunno[i].classe);
  chiedi_parola("\tinserisci il voto : ", alunno[i].voto);
}

}  // namespace

void inserimento() {
  pulisci_schermo();
  const bool confermato = conferma();
  conta_apertura();  // anche quelle rinunciate
  if (!confermato) return;
  pulisci_schermo();
  // Di proposito lo spazio in fondo al titolo: le sessioni lo controllano byte per byte.
  scrivi("\n\t\t\tInserimento dei dati \n\n");
  numero = quanti();
  pulisci_schermo();
  for (int i = 0; i < numero; ++i) chiedi_alunno(i);
  riordino();
  scrivi("\n\n\t");
  pausa();
}
