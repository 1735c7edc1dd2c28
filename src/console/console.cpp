#include "console/console.h"

#include <cstdlib>

#include "console/letture.h"
#include "console/riga/riga.h"
#include "console/terminale/terminale.h"
#include "console/uscita/uscita.h"

namespace {

struct Stato {
  Terminale terminale;  // quello che ingresso e uscita sanno fare, deciso all'avvio
};
Stato console;

}  // namespace

void console_avvia() {
  console.terminale = terminale_avvia();
  uscita_avvia(console.terminale);
  // Da un file i testi si contano in UTF-8 come sempre: solo alla tastiera la codifica e' certa.
  letture_avvia(console.terminale.ingresso_tty && console.terminale.codifica.a_un_byte);
}

void console_apri() {
  terminale_apri();
  riga_avvia(console.terminale);
}

void pulisci_schermo() {
  // Un avviso dell'avvio si deve poter leggere prima che la prima pulizia lo cancelli.
  if (const char* avviso = riga_avviso()) {
    svuota_uscita();
    scrivi_errore(avviso);
    pausa();
  }
  uscita_pulisci();
}

void pausa() {
  scrivi("Premere un tasto per continuare . . . ");
  if (console.terminale.ingresso_tty) {
    svuota_uscita();  // il messaggio deve essere a video prima di attendere
    // Dopo Ctrl-Z e fg la shell ha scritto sul video, e una finestra cambiata ha rifatto le
    // righe: la schermata torna com'era, e si attende ancora.
    while (terminale_attendi_tasto() == Attesa::ridisegna) uscita_ridisegna();
  }
  scrivi("\n");
}

void console_nome_scuola(const char* nome) {
  terminale_titolo(nome);
}

void scrivi_errore(const char* testo) {
  terminale_scrivi_errore(testo);
}

void termina(int stato) {
  svuota_uscita();
  terminale_congeda(stato);
  std::exit(stato);
}
