// La modifica della riga con GNU Readline, su un terminale POSIX. Readline dice solo da
// dove arriva una riga nuova: la riga e il suo a capo vanno nel buffer del lettore come se
// fossero stati battuti, e ogni regola sul resto della riga resta quella di sempre.
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <signal.h>
#include <termcap.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/modifica.h"
#include "console/normale.h"
#include "console/tasto.h"
#include "console/terminale.h"
#include "console/uscita.h"

namespace {

// Il carattere con cui comincia ogni sequenza di un tasto speciale.
const int kEsc = 0x1b;
// Le voci di terminfo che spengono quello che Readline puo' accendere: il tastierino in
// modo applicazione (enable-keypad) e il tasto Meta (enable-meta-key). Incollare tra
// parentesi resta sempre spento.
const char* const kSpegni[] = {"ke", "mo"};
// Le righe che la cronologia tiene al massimo, solo in memoria.
const int kRigheInCronologia = 1000;
// La codifica dei testi e dei tasti, qualunque sia la lingua dell'ambiente.
const char kCaratteri[] = "C.UTF-8";

// Tasti che non modificano nulla: F1-F12 (anche nella forma della console di Linux),
// Ins, PagSu, PagGiu. Readline ne inserirebbe un pezzo come testo, e /etc/inputrc di
// Debian lega Ins a quoted-insert, che metterebbe nel nome la sequenza del tasto dopo.
const char* const kTastiMuti[] = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[11~", "\x1b[12~", "\x1b[13~", "\x1b[14~",
    "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~",
    "\x1b[[A",  "\x1b[[B",  "\x1b[[C",  "\x1b[[D",  "\x1b[[E",  "\x1b[2~",  "\x1b[5~",  "\x1b[6~",
};
const char* const kMappe[] = {"emacs", "vi-insert", "vi-command"};

bool attiva = false;

// La riga avuta da Readline, data al lettore a pezzi; l'a capo e' il byte dopo la fine.
char* riga = nullptr;
std::size_t data = 0;
std::size_t lunghezza = 0;

Parole completamento = nullptr;

// I byte di una sequenza gia' letta che Readline deve ancora ricevere.
char in_coda[16];
std::size_t coda_inizio = 0;
std::size_t coda_fine = 0;

volatile sig_atomic_t ripreso = 0;         // alzato da SIGCONT: dopo fg si ridisegna
volatile sig_atomic_t ridimensionato = 0;  // alzato da SIGWINCH: la finestra e' cambiata
bool guasto = false;  // il terminale non si legge piu': non e' una fine normale

char invito[512];
char azzeramento[64];  // quello che un segnale scrive per spegnere cio' che Readline ha acceso

int nulla(int /*quanti*/, int /*tasto*/) {
  return 0;
}

// Ctrl-L: tutta la schermata di nuovo, non solo la riga dell'invito.
// L'invito lo riscrive Readline, con gli spazi al posto delle tabulazioni: cosi' sa dove va
// a capo anche in una finestra piu' stretta dell'invito.
int ridisegna(int /*quanti*/, int /*tasto*/) {
  uscita_ridisegna_senza_invito();
  rl_set_prompt(invito);  // dove l'invito va a capo dipende dalla larghezza, forse nuova
  rl_on_new_line();
  rl_redisplay();
  return 0;
}

void al_segnale_del_video(int segnale) {
  if (segnale == SIGCONT) ripreso = 1;
  if (segnale == SIGWINCH) ridimensionato = 1;
}

// I segnali che Readline gestisce da se' (e SIGCONT, il nostro): arrivano solo durante
// l'attesa di un tasto, cosi' la interrompono sempre.
sigset_t segnali_dell_attesa() {
  sigset_t s;
  sigemptyset(&s);
  for (const int k :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCONT}) {
    sigaddset(&s, k);
  }
  return s;
}

// Dopo Ctrl-Z e fg Readline rimette il terminale ma non ridisegna; e un segnale gestito
// mentre Readline non attende in rl_getc non ne interrompe l'attesa che segue. Qui si
// attende il tasto con quei segnali bloccati fino a ppoll, che li sblocca insieme
// all'attesa: ognuno la interrompe, e si gestisce e si ridisegna prima di attendere ancora.
int tasto_dal_terminale(FILE* f) {
  const sigset_t attesa = segnali_dell_attesa();
  sigset_t prima;
  sigprocmask(SIG_BLOCK, &attesa, &prima);
  for (;;) {
    if (rl_pending_signal() != 0 || ripreso != 0 || ridimensionato != 0) {
      sigprocmask(SIG_SETMASK, &prima, nullptr);
      rl_check_signals();
      // Dopo fg la shell ha scritto sul video, e una finestra cambiata ha rifatto le
      // righe a modo suo: tutta la schermata di nuovo, come Ctrl-L.
      bool da_ridisegnare = ripreso != 0;
      ripreso = 0;
      if (ridimensionato != 0) {
        ridimensionato = 0;
        rl_reset_screen_size();
        da_ridisegnare = true;
      }
      if (da_ridisegnare) ridisegna(0, 0);
      sigprocmask(SIG_BLOCK, &attesa, nullptr);
      continue;
    }
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (ppoll(&p, 1, nullptr, &prima) > 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &prima, nullptr);
  return rl_getc(f);  // ora non attende: il byte c'e', o la fine, o l'errore
}

bool arriva_subito() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, kAttesaSeguitoMs) > 0;
}

int byte_del_tasto(FILE* f) {
  return arriva_subito() ? rl_getc(f) : -1;
}

// Vero se la sequenza intera fa qualcosa nella mappa in uso.
bool legata(const char* sequenza) {
  int tipo = 0;
  return rl_function_of_keyseq(sequenza, rl_get_keymap(), &tipo) != nullptr && tipo != ISKMAP;
}

// Gli n byte di s vanno a Readline prima di ogni altro.
void accoda(const char* s, std::size_t n) {
  std::memcpy(in_coda, s, n);
  coda_inizio = 0;
  coda_fine = n;
}

// Al posto di rl_getc: una sequenza di un tasto che non fa nulla non arriva a Readline,
// che altrimenti ne inserirebbe la coda come testo. ESC da solo, ESC seguito da un altro
// tasto (Alt) e le sequenze legate passano; una sequenza interrotta non passa, ma il
// byte che l'ha interrotta si'.
int filtra_tasti(FILE* f) {
  for (;;) {
    if (coda_inizio < coda_fine) return static_cast<unsigned char>(in_coda[coda_inizio++]);
    const int c = tasto_dal_terminale(f);
    if (c == READERR) guasto = true;
    if (c != kEsc) return c;
    char s[sizeof in_coda];
    std::size_t n = 1;
    s[0] = static_cast<char>(kEsc);
    Tasto tasto(kEsc);
    int d = -1;
    while (tasto.aperto() && n + 1 < sizeof s && (d = byte_del_tasto(f)) >= 0 &&
           tasto.aggiungi(static_cast<unsigned char>(d))) {
      s[n++] = static_cast<char>(d);
      d = -1;
    }
    s[n] = '\0';
    const bool altro = d >= 0;  // un byte letto che non era del tasto
    const bool intera = !tasto.aperto() && !altro;
    if (n == 1 || (intera && legata(s))) {
      if (altro) s[n++] = static_cast<char>(d);
      accoda(s + 1, n - 1);
      return kEsc;
    }
    if (altro) {
      const char resto = static_cast<char>(d);
      accoda(&resto, 1);
    }
  }
}

int in_attesa() {
  if (coda_inizio < coda_fine) return 1;
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

char* nessun_nome(const char* /*testo*/, int /*stato*/) {
  return nullptr;
}

char* prossima_parola(const char* testo, int stato) {
  static int k = 0;
  // I nomi sono tenuti in NFC: si confrontano con la forma NFC di quello che e' battuto.
  static char battuto[kPostoNormale];
  static std::size_t n = 0;
  if (stato == 0) {
    k = 0;
    n = std::min(std::strlen(testo), sizeof battuto - 1);
    std::memcpy(battuto, testo, n);
    battuto[n] = '\0';
    const std::size_t m = normalizza(battuto, n, sizeof battuto);
    if (m != kNonCiSta) n = m;  // se la forma non ci sta, resta com'e' battuto
  }
  for (const char* p = completamento(k); p != nullptr; p = completamento(k)) {
    ++k;
    if (*p != '\0' && std::strncmp(p, battuto, n) == 0) return strdup(p);
  }
  return nullptr;
}

// Tab completa la riga intera con le parole date, senza aggiungere nulla dopo e senza
// mai cercare nomi di file o di utenti.
char** completa(const char* testo, int /*inizio*/, int /*fine*/) {
  rl_attempted_completion_over = 1;
  rl_completion_suppress_append = 1;
  rl_completion_append_character = '\0';
  if (completamento == nullptr) return nullptr;
  return rl_completion_matches(testo, prossima_parola);
}

void lega_dappertutto(const char* sequenza, rl_command_func_t* funzione) {
  for (const char* nome : kMappe)
    rl_bind_keyseq_in_map(sequenza, funzione, rl_get_keymap_by_name(nome));
}

void lega_tab() {
  rl_command_func_t* tab = completamento != nullptr ? rl_complete : rl_insert;
  rl_bind_key_in_map('\t', tab, rl_get_keymap_by_name("emacs"));
  rl_bind_key_in_map('\t', tab, rl_get_keymap_by_name("vi-insert"));
}

void lega_tasti() {
  // Una riga incollata deve valere come righe battute una per una.
  rl_variable_bind("enable-bracketed-paste", "off");
  for (const char* t : kTastiMuti) lega_dappertutto(t, nulla);
  lega_dappertutto("\x0c", ridisegna);
}

// L'invito come lo deve sapere Readline per ridisegnare: l'ultima riga scritta, con ogni
// tabulazione fatta di spazi fino alla colonna seguente. Le tabulazioni vere nell'invito
// di Readline rovinano lo schermo quando si modifica una riga che va a capo.
const char* prepara_invito() {
  std::size_t n = 0;
  const char* r = uscita_ultima_riga(&n);
  std::size_t k = 0;
  std::size_t colonna = 0;
  for (std::size_t i = 0; i < n && k + 9 < sizeof invito; ++i) {
    const auto c = static_cast<unsigned char>(r[i]);
    if (c == '\t') {
      do invito[k++] = ' ';
      while (++colonna % 8 != 0);
    } else if (c >= 0x20 && c != 0x7f) {
      invito[k++] = static_cast<char>(c);
      if ((c & 0xc0) != 0x80) ++colonna;
    }
  }
  invito[k] = '\0';
  return invito;
}

void ricorda(const char* testo) {
  if (*testo == '\0') return;
  const HIST_ENTRY* ultima = history_get(history_base + history_length - 1);
  if (ultima != nullptr && std::strcmp(ultima->line, testo) == 0) return;
  add_history(testo);
}

bool nuova_riga() {
  svuota_uscita();
  // Una ripresa di prima l'ha gia' ridisegnata la pausa; una finestra cambiata si misura.
  ripreso = 0;
  if (ridimensionato != 0) {
    ridimensionato = 0;
    rl_reset_screen_size();
  }
  lega_tab();
  rl_already_prompted = 1;  // l'invito e' gia' a video, tabulazioni comprese
  terminale_proteggi(azzeramento);
  riga = readline(prepara_invito());
  terminale_fine_protezione();
  if (riga == nullptr) return false;
  ricorda(riga);
  lunghezza = std::strlen(riga);
  data = 0;
  uscita_aggiungi_eco(riga, lunghezza);
  uscita_aggiungi_eco("\n", 1);
  return true;
}

bool terminale_adatto() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  char voce[4096];
  return tgetent(voce, term) == 1;  // senza la voce di terminfo, solo righe semplici
}

// Le sequenze si leggono ora: un gestore di segnali puo' solo scriverle.
void prepara_azzeramento() {
  char area[256];
  char* libero = area;
  std::size_t k = 0;
  for (const char* voce : kSpegni) {
    const char* v = tgetstr(voce, &libero);
    if (v == nullptr) continue;  // il terminale non ha questa modalita'
    const std::size_t n = std::strlen(v);
    if (k + n >= sizeof azzeramento) continue;
    std::memcpy(azzeramento + k, v, n);
    k += n;
  }
  azzeramento[k] = '\0';
}

void prepara_readline() {
  // Readline rimette la lingua dall'ambiente a ogni riga: la si fissa li'.
  setenv("LC_ALL", kCaratteri, 1);
  // Senza HOME Readline cercherebbe ~ negli utenti del sistema (getpwuid).
  if (std::getenv("HOME") == nullptr) setenv("INPUTRC", "/etc/inputrc", 0);
  rl_readline_name = "registro";
  rl_instream = stdin;
  rl_outstream = stdout;
  rl_change_environment = 0;
  rl_initialize();
  prepara_azzeramento();
  // Nella glibc C.UTF-8 e' incorporata; se mancasse, Readline conterebbe byte e non lettere.
  (void)std::setlocale(LC_CTYPE, kCaratteri);
  lega_tasti();
  rl_getc_function = filtra_tasti;
  rl_input_available_hook = in_attesa;
  rl_attempted_completion_function = completa;
  rl_completion_entry_function = nessun_nome;
  rl_completer_word_break_characters = "";  // la parola e' la riga intera
  using_history();
  stifle_history(kRigheInCronologia);
}

// La finestra cambiata la segue il programma, non Readline: cosi' ridisegna tutta la
// schermata, e sa la misura nuova anche se e' cambiata fuori da una riga.
void intercetta_video() {
  rl_catch_sigwinch = 0;
  struct sigaction a;
  std::memset(&a, 0, sizeof a);
  a.sa_handler = al_segnale_del_video;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &a, nullptr);
  sigaction(SIGWINCH, &a, nullptr);
}

}  // namespace

void modifica_avvia() {
  attiva = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 && terminale_adatto();
  if (!attiva) return;
  prepara_readline();
  intercetta_video();
  uscita_tieni_schermata();
}

bool modifica_attiva() {
  return attiva;
}

std::size_t modifica_leggi(char* buf, std::size_t n) {
  if (riga == nullptr && !nuova_riga()) return guasto ? kLetturaGuasta : 0;
  std::size_t k = 0;
  while (k < n && data < lunghezza) buf[k++] = riga[data++];
  if (k < n) {
    buf[k++] = '\n';
    std::free(riga);
    riga = nullptr;
  }
  return k;
}

void modifica_rimetti(char c) {
  rl_stuff_char(static_cast<unsigned char>(c));
}

void modifica_completa_con(Parole parole) {
  completamento = parole;
}
