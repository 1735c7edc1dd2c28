// La modifica della riga con GNU Readline, su un terminale POSIX. Readline dice solo da
// dove arriva una riga nuova: la riga e il suo a capo vanno nel buffer del lettore come se
// fossero stati battuti, e ogni regola sul resto della riga resta quella di sempre.
#include <readline/history.h>
#include <readline/readline.h>
#include <readline/tilde.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/riga/completa.h"
#include "console/riga/filtro.h"
#include "console/riga/inputrc.h"
#include "console/riga/mappe.h"
#include "console/riga/riga.h"
#include "console/riga/terminfo.h"
#include "console/riga/video.h"
#include "console/terminale/terminale.h"
#include "console/uscita/uscita.h"

namespace {

// Le righe che la cronologia tiene al massimo, solo in memoria.
const int kRigheInCronologia = 1000;

struct Stato {
  bool attiva = false;        // le righe arrivano da Readline
  VoceTerminale voce;         // la voce di terminfo data a Readline
  char* riga = nullptr;       // la riga avuta da Readline, data al lettore a pezzi
  std::size_t data = 0;       // i byte gia' dati; dopo l'ultimo viene l'a capo
  std::size_t lunghezza = 0;  // i byte della riga
};
Stato riga;

// ~utente resta com'e', anche in un $include dell'inputrc: nessuna ricerca fra gli utenti.
char* tilde_letterale(char* utente) {
  const std::size_t n = std::strlen(utente);
  auto* r = static_cast<char*>(std::malloc(n + 2));
  if (r == nullptr) return nullptr;
  r[0] = '~';
  std::memcpy(r + 1, utente, n + 1);
  return r;
}

void ricorda(const char* testo) {
  if (*testo == '\0') return;
  const HIST_ENTRY* ultima = history_get(history_base + history_length - 1);
  if (ultima != nullptr && std::strcmp(ultima->line, testo) == 0) return;
  add_history(testo);
}

bool nuova_riga() {
  // L'invito lo scrive Readline, con spazi al posto delle tabulazioni: solo cosi' sa dove va
  // a capo in una finestra piu' stretta, e dov'e' il cursore. Va a video insieme al resto.
  uscita_togli_invito();
  video_misura();
  completa_lega_tab();
  terminale_proteggi(riga.voce.azzeramento);
  riga.riga = readline(video_invito());
  terminale_fine_protezione();
  if (riga.riga == nullptr) return false;
  ricorda(riga.riga);
  riga.lunghezza = std::strlen(riga.riga);
  // Con invito e riga vuoti il cursore e' a inizio riga e Readline non va a capo: l'Invio
  // deve pero' andare a capo, come nella copia della schermata.
  if (video_invito()[0] == '\0' && riga.lunghezza == 0) uscita_scrivi_della_modifica("\n", 1);
  riga.data = 0;
  uscita_aggiungi_riga(riga.riga);
  return true;
}

// Quello che Readline scrive va a video nella stessa scrittura dell'uscita in attesa.
ssize_t scrivi_per_readline(void* /*cookie*/, const char* byte, std::size_t n) {
  uscita_scrivi_della_modifica(byte, n);
  return static_cast<ssize_t>(n);
}

FILE* uscita_di_readline() {
  cookie_io_functions_t funzioni;
  std::memset(&funzioni, 0, sizeof funzioni);
  funzioni.write = scrivi_per_readline;
  FILE* f = fopencookie(nullptr, "w", funzioni);
  return f != nullptr ? f : stdout;
}

void prepara_readline(const Terminale& t, bool semplice) {
  // Readline rimette la lingua dall'ambiente a ogni riga: la si fissa li'. In C ogni byte
  // e' un carattere; C.UTF-8 nella glibc e' incorporata.
  const char* lingua = t.codifica.a_un_byte ? "C" : "C.UTF-8";
  terminale_lingua(lingua);
  inputrc_scegli();
  video_avvia(semplice);
  filtro_avvia(t.codifica, terminale_tasto_fine());
  mappe_avvia();
  rl_readline_name = "registro";
  rl_terminal_name = semplice ? "dumb" : t.nome;
  rl_instream = stdin;
  rl_outstream = uscita_di_readline();
  rl_change_environment = 0;
  rl_prefer_env_winsize = 1;
  // I segnali li gestisce il terminale, subito: Readline li rimanderebbe, e uno arrivato
  // dopo il suo ultimo controllo andrebbe perso. La finestra cambiata la segue il
  // programma, che ridisegna tutta la schermata.
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  tilde_expansion_preexpansion_hook = tilde_letterale;
  rl_initialize();
  terminale_lingua(lingua);
  video_pronta();
  rl_getc_function = filtro_leggi;
  rl_input_available_hook = filtro_in_attesa;
  completa_avvia();
  mappe_imponi();
  video_misura();
  using_history();
  stifle_history(kRigheInCronologia);
}

// Il terminale per Readline: quello di TERM se terminfo lo conosce e le sue sequenze si
// possono copiare, altrimenti uno senza sequenze. Falso se nemmeno quello e' sicuro.
bool scegli_terminale(const Terminale& t, bool* semplice) {
  if (t.nome != nullptr) riga.voce = leggi_voce(t.nome);
  *semplice = false;
  if (riga.voce.trovata && riga.voce.sicura) return true;
  riga.voce = VoceTerminale();
  *semplice = true;
  const VoceTerminale muto = leggi_voce("dumb");
  return !muto.trovata || muto.sicura;
}

}  // namespace

void riga_avvia(const Terminale& t) {
  // Emacs manda righe intere e ne fa l'eco da se', come per la shell.
  if (!t.ingresso_tty || !t.uscita_tty || std::getenv("INSIDE_EMACS")) return;
  bool semplice = false;
  if (!scegli_terminale(t, &semplice)) return;
  riga.attiva = true;
  prepara_readline(t, semplice);
  uscita_tieni_schermata();
}

bool riga_attiva() {
  return riga.attiva;
}

const char* riga_avviso() {
  return inputrc_avviso();
}

std::size_t riga_leggi(char* buf, std::size_t n) {
  if (riga.riga == nullptr && !nuova_riga()) return filtro_guasto() ? kLetturaGuasta : 0;
  std::size_t k = 0;
  while (k < n && riga.data < riga.lunghezza) buf[k++] = riga.riga[riga.data++];
  if (k < n) {
    buf[k++] = '\n';
    std::free(riga.riga);
    riga.riga = nullptr;
  }
  return k;
}

void riga_completa_con(Nomi nomi) {
  completa_con(nomi);
}
