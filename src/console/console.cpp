#include "console/console.h"

#include <cstddef>
#include <cstdlib>

#include "console/ingresso.h"
#include "console/modifica.h"
#include "console/terminale.h"
#include "console/uscita.h"
#include "console/visibile.h"

void console_avvia() {
  terminale_avvia();
  modifica_avvia();
  visibile_avvia(terminale_uscita_interattiva(), terminale_codifica());
}

void pulisci_schermo() {
  // Un avviso dell'avvio si deve poter leggere prima che la prima pulizia lo cancelli.
  if (const char* avviso = modifica_avviso()) {
    svuota_uscita();
    terminale_scrivi_errore(avviso);
    pausa();
  }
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
    // Quello che l'attesa ha letto oltre il tasto e' stato battuto dopo tutto cio' che e'
    // gia' in attesa, e li' torna.
    char avanzo[8];
    // Dopo Ctrl-Z e fg la shell ha scritto sul video: la schermata torna com'era.
    const std::size_t n = terminale_attendi_tasto(avanzo, sizeof avanzo, uscita_ridisegna);
    rimetti_in_ingresso(avanzo, n);
  }
  scrivi("\n");
}

void console_nome_scuola(const char* nome) {
  terminale_titolo(nome);
}

void termina(int stato) {
  svuota_uscita();
  terminale_congeda(stato);
  std::exit(stato);
}
