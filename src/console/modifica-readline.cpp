// La modifica della riga con GNU Readline, su un terminale POSIX. Readline dice solo da
// dove arriva una riga nuova: la riga e il suo a capo vanno nel buffer del lettore come se
// fossero stati battuti, e ogni regola sul resto della riga resta quella di sempre.
#include <poll.h>
#include <pwd.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <readline/tilde.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "console/inclusioni.h"
#include "console/modifica.h"
#include "console/normale.h"
#include "console/tasto.h"
#include "console/terminale.h"
#include "console/terminfo.h"
#include "console/uscita.h"
#include "console/visibile.h"

// Collegata staticamente, Readline porterebbe dentro il database degli utenti (espansione di
// ~utente, completamento dei nomi di utenti), e la glibc statica che lo carica cade. Il
// collegamento fa arrivare qui ogni chiamata (-Wl,--wrap): nessun utente si trova mai.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): i nomi li vuole --wrap
extern "C" {
struct passwd* __wrap_getpwnam(const char* /*nome*/) {
  return nullptr;
}
struct passwd* __wrap_getpwuid(uid_t /*uid*/) {
  return nullptr;
}
struct passwd* __wrap_getpwent() {
  return nullptr;
}
void __wrap_setpwent() {}
void __wrap_endpwent() {}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

// Il carattere con cui comincia ogni sequenza di un tasto speciale.
const int kEsc = 0x1b;
// Le righe che la cronologia tiene al massimo, solo in memoria.
const int kRigheInCronologia = 1000;
// Meno colonne di cosi' Readline non sa dove mettere il cursore (e in 2 divide per zero).
const int kColonneMinime = 10;
// COLUMNS e LINES valgono solo se il terminale non dice la sua misura, e non oltre.
const long kMisuraMassima = 1000;
// Le sequenze piu' lunghe di cosi' non sono legate a nulla: si scartano senza tenerle.
const std::size_t kSequenzaTenuta = 64;

// Tasti che non modificano nulla: F1-F12 (anche nella forma della console di Linux),
// Ins, PagSu, PagGiu. Readline ne inserirebbe un pezzo come testo, e /etc/inputrc di
// Debian lega Ins a quoted-insert, che metterebbe nel nome la sequenza del tasto dopo.
const char* const kTastiMuti[] = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[11~", "\x1b[12~", "\x1b[13~", "\x1b[14~",
    "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~",
    "\x1b[[A",  "\x1b[[B",  "\x1b[[C",  "\x1b[[D",  "\x1b[[E",  "\x1b[2~",  "\x1b[5~",  "\x1b[6~",
};
const char* const kMappe[] = {"emacs", "vi-insert", "vi-command"};

// Impostazioni dell'utente che il programma non puo' lasciare: incollare tra parentesi
// bloccherebbe i tasti, e il completamento non deve mai fermarsi su domande in inglese.
const char* const kImposte[][2] = {
    {"enable-bracketed-paste", "off"},    {"page-completions", "off"},
    {"completion-query-items", "1000"},   {"colored-stats", "off"},
    {"colored-completion-prefix", "off"},
};
// Con una codifica a un byte ogni byte alto e' una lettera, non un Meta.
const char* const kAUnByte[][2] = {
    {"input-meta", "on"}, {"convert-meta", "off"}, {"output-meta", "on"}};

bool attiva = false;
bool semplice = false;  // Readline come su un terminale senza sequenze (dumb)
Codifica codifica;
VoceTerminale voce;
int fine_ingresso = -1;  // il carattere VEOF del terminale, -1 se spento

// La riga avuta da Readline, data al lettore a pezzi; l'a capo e' il byte dopo la fine.
char* riga = nullptr;
std::size_t data = 0;
std::size_t lunghezza = 0;

Parole completamento = nullptr;

// I byte gia' letti che Readline deve ricevere com'erano, prima di ogni altro.
char in_coda[kSequenzaTenuta];
std::size_t coda_inizio = 0;
std::size_t coda_fine = 0;
// Un byte letto che non era del tasto prima di lui: torna al filtro come tasto nuovo.
int riletto = -1;
// Ctrl-V aspetta il tasto da mettere com'e': se il filtro lo scarta, Ctrl-V finisce senza, e
// non prende come suo il tasto dopo.
bool citando = false;

volatile sig_atomic_t ripreso = 0;         // alzato da SIGCONT: dopo fg si ridisegna
volatile sig_atomic_t ridimensionato = 0;  // alzato da SIGWINCH: la finestra e' cambiata
bool guasto = false;  // il terminale non si legge piu': non e' una fine normale

char invito[512];
long colonne_ambiente = 0;  // COLUMNS e LINES come erano all'avvio, 0 se non dicono nulla
long righe_ambiente = 0;
int righe_finestra = 24;
bool scorrimento_utente = false;  // horizontal-scroll-mode come lo vuole l'inputrc
bool pronta = false;              // rl_initialize e' gia' stata chiamata

char inputrc[4096];  // il file di Readline che si legge, per rileggerlo con C-x C-r
char avviso[4096 + 256];
bool avviso_dato = true;

int nulla(int /*quanti*/, int /*tasto*/) {
  return 0;
}

long misura_dall_ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  if (v == nullptr || *v < '1' || *v > '9') return 0;
  long n = 0;
  for (; *v >= '0' && *v <= '9'; ++v) {
    n = n * 10 + (*v - '0');
    if (n > kMisuraMassima) return kMisuraMassima;
  }
  return *v == '\0' ? n : 0;
}

// L'orizzontale serve dove una riga che va a capo non si puo' ridisegnare.
void imponi_scorrimento() {
  const bool acceso = semplice || righe_finestra == 1 || scorrimento_utente;
  rl_variable_bind("horizontal-scroll-mode", acceso ? "on" : "off");
}

// La misura la prende il programma e la da' a Readline, anche nell'ambiente: Readline
// rilegge COLUMNS e LINES da se' (rl_prefer_env_winsize) e li deve trovare uguali.
void misura_finestra() {
  struct winsize w;
  std::memset(&w, 0, sizeof w);
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &w) != 0) (void)ioctl(STDOUT_FILENO, TIOCGWINSZ, &w);
  long righe = w.ws_row;
  long colonne = w.ws_col;
  if (righe == 0) righe = righe_ambiente != 0 ? righe_ambiente : 24;
  if (colonne == 0) colonne = colonne_ambiente != 0 ? colonne_ambiente : 80;
  colonne = std::max(colonne, static_cast<long>(kColonneMinime));
  righe_finestra = static_cast<int>(righe);
  char numero[24];
  (void)std::snprintf(numero, sizeof numero, "%ld", colonne);
  setenv("COLUMNS", numero, 1);
  (void)std::snprintf(numero, sizeof numero, "%ld", righe);
  setenv("LINES", numero, 1);
  if (!pronta) return;  // rl_initialize le trovera' nell'ambiente
  rl_set_screen_size(static_cast<int>(righe), static_cast<int>(colonne));
  imponi_scorrimento();
}

// Ctrl-L: tutta la schermata di nuovo, non solo la riga dell'invito.
// L'invito lo riscrive Readline, con gli spazi al posto delle tabulazioni: cosi' sa dove va
// a capo anche in una finestra piu' stretta dell'invito.
int ridisegna(int /*quanti*/, int /*tasto*/) {
  misura_finestra();  // anche una finestra cambiata mentre il programma era fermo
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

// I segnali dopo i quali si ridisegna: arrivano solo durante l'attesa di un tasto, cosi'
// la interrompono sempre. Quelli che terminano il programma no: il gestore di terminale
// rimette il terminale e termina subito, dovunque il programma sia.
sigset_t segnali_dell_attesa() {
  sigset_t s;
  sigemptyset(&s);
  for (const int k : {SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCONT}) sigaddset(&s, k);
  return s;
}

bool ingresso_pronto() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// Attende il tasto con quei segnali bloccati fino a ppoll, che li sblocca insieme
// all'attesa: ognuno la interrompe, e si ridisegna prima di attendere ancora. Prima di
// attendere la riga a video si aggiorna: un tasto scartato non deve lasciare indietro l'eco.
int tasto_dal_terminale(FILE* f) {
  if (!ingresso_pronto()) rl_redisplay();
  const sigset_t attesa = segnali_dell_attesa();
  sigset_t prima;
  sigprocmask(SIG_BLOCK, &attesa, &prima);
  for (;;) {
    if (ripreso != 0 || ridimensionato != 0) {
      ripreso = 0;
      ridimensionato = 0;
      sigprocmask(SIG_SETMASK, &prima, nullptr);
      // Dopo fg la shell ha scritto sul video, e una finestra cambiata ha rifatto le
      // righe a modo suo: tutta la schermata di nuovo, come Ctrl-L.
      ridisegna(0, 0);
      sigprocmask(SIG_BLOCK, &attesa, nullptr);
      continue;
    }
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (ppoll(&p, 1, nullptr, &prima) > 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &prima, nullptr);
  return rl_getc(f);  // ora non attende: il byte c'e', o la fine, o l'errore
}

// Il prossimo byte entro l'attesa di un seguito, -1 se non arriva.
int byte_del_tasto(FILE* f) {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, kAttesaSeguitoMs) <= 0) return -1;
  const int c = rl_getc(f);
  return c >= 0 ? c : -1;
}

// Un tasto letto intero dai suoi byte.
struct Letto {
  char byte[kSequenzaTenuta];
  std::size_t tenuti = 0;  // i byte in byte, zero finale escluso
  std::size_t tutti = 0;   // i byte del tasto, anche quelli non tenuti
  bool intero = false;     // chiuso dal suo ultimo byte, non interrotto ne' scaduto
  int altro = -1;          // il byte letto dopo, che non era del tasto
};

Letto leggi_tasto(FILE* f, unsigned char primo) {
  Letto t;
  t.byte[0] = static_cast<char>(primo);
  t.tenuti = t.tutti = 1;
  Tasto tasto(primo, codifica.a_un_byte);
  while (tasto.aperto()) {
    const int d = byte_del_tasto(f);
    if (d < 0) break;
    if (!tasto.aggiungi(static_cast<unsigned char>(d))) {
      t.altro = d;
      break;
    }
    if (t.tenuti + 1 < sizeof t.byte) t.byte[t.tenuti++] = static_cast<char>(d);
    ++t.tutti;
  }
  t.intero = !tasto.aperto() && t.altro < 0;
  t.byte[t.tenuti] = '\0';
  return t;
}

// Vero se la sequenza intera fa qualcosa nella mappa in uso.
bool legata(const Letto& t) {
  if (t.tenuti != t.tutti) return false;
  int tipo = 0;
  return rl_function_of_keyseq(t.byte, rl_get_keymap(), &tipo) != nullptr && tipo != ISKMAP;
}

// Gli n byte di s vanno a Readline prima di ogni altro.
void accoda(const char* s, std::size_t n) {
  std::memcpy(in_coda, s, n);
  coda_inizio = 0;
  coda_fine = n;
}

// Il tasto va a Readline com'e': il primo byte ora, gli altri dopo.
int passa(const Letto& t) {
  accoda(t.byte + 1, t.tenuti - 1);
  return static_cast<unsigned char>(t.byte[0]);
}

bool in_emacs() {
  return rl_editing_mode == 1;
}

// Vero se Readline aspetta il prossimo comando, non il seguito di uno cominciato.
bool fra_due_comandi() {
  const unsigned long dentro = RL_STATE_MOREINPUT | RL_STATE_MULTIKEY | RL_STATE_ISEARCH |
                               RL_STATE_NSEARCH | RL_STATE_SEARCH | RL_STATE_NUMERICARG |
                               RL_STATE_CHARSEARCH;
  return (rl_readline_state & dentro) == 0;
}

// Vero se Readline sta aspettando testo da mettere nella riga, non un comando o altro.
bool scrive_nella_riga() {
  return fra_due_comandi() && (in_emacs() || rl_get_keymap() == rl_get_keymap_by_name("vi-insert"));
}

// ESC: un tasto da solo, Alt con un altro tasto, o una sequenza. Una sequenza che non fa
// nulla si scarta intera, di qualunque lunghezza; una interrotta anche, ma il byte che l'ha
// interrotta torna al filtro.
int filtra_esc(FILE* f) {
  Letto t = leggi_tasto(f, kEsc);
  if (t.tutti == 1) {
    // In emacs ESC da solo non fa nulla fino al tasto dopo, che arrivi presto o tardi: si
    // attende quello, perche' anche ESC, una pausa e poi Home sia Home.
    if (t.altro < 0 && in_emacs() && fra_due_comandi()) t.altro = tasto_dal_terminale(f);
    // In emacs ESC seguito da una sequenza intera e' quel tasto (ESC e poi Home va a Home).
    if (t.altro == kEsc && in_emacs()) {
      const Letto s = leggi_tasto(f, kEsc);
      if (s.tutti > 1 && s.intero) return legata(s) ? passa(s) : -1;
      riletto = s.altro;
      if (s.tutti == 1) accoda("\x1b", 1);
      return kEsc;
    }
    riletto = t.altro >= 0 ? t.altro : -1;
    return kEsc;
  }
  riletto = t.altro;
  return t.intero && legata(t) ? passa(t) : -1;
}

// Un byte che non fa parte di una lettera ben formata va nella riga da se', dove e' stato
// battuto: Readline lo terrebbe da parte aspettando il resto della lettera.
int metti_sparsi(const Letto& t) {
  riletto = t.altro;
  if (!scrive_nella_riga()) return passa(t);
  rl_insert_text(t.byte);
  return -1;
}

int filtra_alto(FILE* f, unsigned char c) {
  if (codifica.a_un_byte) {
    const char b = static_cast<char>(c);
    return controllo_da_non_inserire(&b, 1, codifica) ? -1 : c;
  }
  const Letto t = leggi_tasto(f, c);
  if (!t.intero || t.tutti == 1) return metti_sparsi(t);
  return controllo_da_non_inserire(t.byte, t.tenuti, codifica) ? -1 : passa(t);
}

// Un a capo di Windows incollato ("\r\n") e' un a capo solo.
int filtra_ritorno(FILE* f) {
  if (riletto < 0 && ingresso_pronto()) {
    const int d = rl_getc(f);
    if (d >= 0 && d != '\n') riletto = d;  // una fine o un guasto li ritrova la lettura dopo
  }
  return '\r';
}

// Ctrl-D su una riga vuota non chiude: Readline lo prenderebbe come la fine prima di ogni
// legame, e a meta' dell'inserimento si perderebbe tutto l'elenco.
bool fine_da_scartare(int c) {
  return c == fine_ingresso && rl_end == 0 && fra_due_comandi();
}

// Un tasto del terminale dato al filtro: il byte per Readline, o -1 se non gli arriva nulla.
int filtra(FILE* f, int c) {
  if (c == kEsc) return filtra_esc(f);
  if (c >= 0x80) return filtra_alto(f, static_cast<unsigned char>(c));
  if (c == '\r') return filtra_ritorno(f);
  if (fine_da_scartare(c)) {
    rl_ding();
    return -1;
  }
  return c;
}

// Al posto di rl_getc: un tasto che non fa nulla non arriva a Readline, che altrimenti ne
// inserirebbe la coda come testo.
int filtra_tasti(FILE* f) {
  for (;;) {
    if (coda_inizio < coda_fine) return static_cast<unsigned char>(in_coda[coda_inizio++]);
    int c = riletto;
    riletto = -1;
    if (c < 0) c = terminale_riletto();
    if (c < 0) c = tasto_dal_terminale(f);
    if (c < 0) {
      if (c == READERR) guasto = true;
      return c;  // la fine, o un guasto: li deve vedere Readline
    }
    const int r = filtra(f, c);
    if (r != -1) return r;
    if (citando) return EOF;  // a quoted-insert: nessun tasto, nulla da inserire
  }
}

int in_attesa() {
  if (coda_inizio < coda_fine || riletto >= 0) return 1;
  return ingresso_pronto() ? 1 : 0;
}

char* nessun_nome(const char* /*testo*/, int /*stato*/) {
  return nullptr;
}

bool variabile_accesa(const char* nome) {
  const char* v = rl_variable_value(nome);
  return v != nullptr && std::strcmp(v, "on") == 0;
}

// Un carattere di s (n byte al massimo) come carattere largo, minuscolo; un byte che non
// fa una lettera vale da se'. Restituisce quanti byte ha preso.
std::size_t minuscolo(const char* s, std::size_t n, bool trattini, wint_t* c) {
  std::mbstate_t stato;
  std::memset(&stato, 0, sizeof stato);
  wchar_t w = 0;
  std::size_t k = std::mbrtowc(&w, s, n, &stato);
  if (k == 0 || k > n) {
    k = 1;
    w = static_cast<wchar_t>(static_cast<unsigned char>(*s) | 0x110000);  // mai una lettera
  }
  *c = std::towlower(static_cast<wint_t>(w));
  if (trattini && *c == L'-') *c = L'_';
  return k;
}

// Vero se parola comincia con i primi n byte di testo, come vuole completion-ignore-case:
// maiuscole e minuscole uguali anche per le lettere accentate, e con completion-map-case
// anche "-" e "_".
bool comincia_con(const char* parola, const char* testo, std::size_t n) {
  if (!variabile_accesa("completion-ignore-case")) return std::strncmp(parola, testo, n) == 0;
  const bool trattini = variabile_accesa("completion-map-case");
  std::size_t i = 0;
  std::size_t j = 0;
  const std::size_t m = std::strlen(parola);
  while (j < n) {
    if (i >= m) return false;
    wint_t a = 0;
    wint_t b = 0;
    i += minuscolo(parola + i, m - i, trattini, &a);
    j += minuscolo(testo + j, n - j, trattini, &b);
    if (a != b) return false;
  }
  return true;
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
    if (*p != '\0' && comincia_con(p, battuto, n)) return strdup(p);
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

void imponi_impostazioni();

// Il file di Readline e i suoi $include, prima di darli a Readline: una catena senza fine
// finirebbe la pila.
bool inputrc_sicuro() {
  return inclusioni_limitate(inputrc, std::getenv("HOME"));
}

// C-x C-r rilegge l'inputrc: poi le impostazioni del programma tornano a valere.
int rileggi(int quanti, int tasto) {
  if (!inputrc_sicuro()) {
    rl_ding();
    return 0;
  }
  // L'inputrc riletto dice il suo scorrimento; senza, vale quello che diceva prima.
  rl_variable_bind("horizontal-scroll-mode", scorrimento_utente ? "on" : "off");
  rl_re_read_init_file(quanti, tasto);
  imponi_impostazioni();
  return 0;
}

// Ctrl-V (quoted-insert) di Readline, sapendo che aspetta il suo tasto.
int cita(int quanti, int tasto) {
  citando = true;
  const int r = rl_quoted_insert(quanti, tasto);
  citando = false;
  return r;
}

// Al posto di ogni legame di una funzione, in ogni mappa, un'altra.
void sostituisci(rl_command_func_t* vecchia, rl_command_func_t* nuova) {
  for (const char* nome : kMappe) {
    Keymap mappa = rl_get_keymap_by_name(nome);
    char** sequenze = rl_invoking_keyseqs_in_map(vecchia, mappa);
    if (sequenze == nullptr) continue;
    for (char** s = sequenze; *s != nullptr; ++s) {
      if (nuova != nullptr) rl_bind_keyseq_in_map(*s, nuova, mappa);
      std::free(*s);
    }
    std::free(static_cast<void*>(sequenze));
    if (nuova == nullptr) rl_unbind_function_in_map(vecchia, mappa);
  }
}

// Dopo ogni lettura dell'inputrc: quello che il programma non lascia all'utente.
void imponi_impostazioni() {
  for (const auto& v : kImposte) rl_variable_bind(v[0], v[1]);
  if (codifica.a_un_byte)
    for (const auto& v : kAUnByte) rl_variable_bind(v[0], v[1]);
  scorrimento_utente = variabile_accesa("horizontal-scroll-mode");
  imponi_scorrimento();
  // I segni di un'incollatura restano sequenze che non fanno nulla: il filtro le scarta.
  sostituisci(rl_bracketed_paste_begin, nullptr);
  // L'espansione di ~utente cercherebbe nel database degli utenti.
  sostituisci(rl_tilde_expand, nullptr);
  sostituisci(rl_vi_tilde_expand, nullptr);
  sostituisci(rl_re_read_init_file, rileggi);
  sostituisci(rl_quoted_insert, cita);
  for (const char* t : kTastiMuti) lega_dappertutto(t, nulla);
  lega_dappertutto("\x0c", ridisegna);
}

// Quando Readline prepara il terminale: incollare tra parentesi resta spento, qualunque
// cosa abbia detto l'inputrc.
void prepara_terminale(int meta) {
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_prep_terminal(meta);
  // Readline ha appena legato di nuovo il tasto lnext del terminale (Ctrl-V) a quoted-insert.
  sostituisci(rl_quoted_insert, cita);
}

// ~utente resta com'e', anche in un $include dell'inputrc: nessuna ricerca fra gli utenti.
char* tilde_letterale(char* utente) {
  const std::size_t n = std::strlen(utente);
  auto* r = static_cast<char*>(std::malloc(n + 2));
  if (r == nullptr) return nullptr;
  r[0] = '~';
  std::memcpy(r + 1, utente, n + 1);
  return r;
}

// L'invito come lo scrive Readline: l'ultima riga della schermata, con ogni tabulazione
// fatta di spazi fino alla colonna seguente e senza i caratteri che non occupano posto.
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
  // L'invito lo scrive Readline, con spazi al posto delle tabulazioni: solo cosi' sa dove va
  // a capo in una finestra piu' stretta, e dov'e' il cursore. Va a video insieme al resto.
  uscita_togli_invito();
  // Una ripresa di prima l'ha gia' ridisegnata la pausa; la finestra si misura sempre.
  ripreso = 0;
  ridimensionato = 0;
  misura_finestra();
  lega_tab();
  terminale_proteggi(voce.azzeramento);
  riga = readline(prepara_invito());
  terminale_fine_protezione();
  // Un byte letto dopo la riga (dietro un "\r") e' di chi legge dopo, anche di una pausa.
  if (riletto >= 0) terminale_rimetti(static_cast<unsigned char>(riletto));
  riletto = -1;
  if (riga == nullptr) return false;
  ricorda(riga);
  lunghezza = std::strlen(riga);
  // Con invito e riga vuoti il cursore e' a inizio riga e Readline non va a capo: l'Invio
  // deve pero' andare a capo, come nella copia della schermata.
  if (invito[0] == '\0' && lunghezza == 0) uscita_scrivi_della_modifica("\n", 1);
  data = 0;
  uscita_aggiungi_eco(riga, lunghezza);
  uscita_aggiungi_eco("\n", 1);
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

// Il file che Readline leggera': INPUTRC, poi ~/.inputrc se c'e', poi /etc/inputrc.
void scegli_inputrc() {
  const char* casa = std::getenv("HOME");
  const char* scelto = std::getenv("INPUTRC");
  // Senza HOME Readline cercherebbe ~ negli utenti del sistema; INPUTRC vuoto vale non dato.
  if (casa == nullptr && (scelto == nullptr || *scelto == '\0')) {
    setenv("INPUTRC", "/etc/inputrc", 1);
    scelto = "/etc/inputrc";
  }
  if (scelto == nullptr || *scelto == '\0') {
    (void)std::snprintf(inputrc, sizeof inputrc, "%s/.inputrc", casa);
    if (access(inputrc, R_OK) != 0) (void)std::snprintf(inputrc, sizeof inputrc, "/etc/inputrc");
  } else {
    (void)std::snprintf(inputrc, sizeof inputrc, "%s", scelto);
  }
  if (inputrc_sicuro()) return;
  (void)std::snprintf(avviso, sizeof avviso,
                      "registro: %s include se stesso, o più di %d file uno dentro l'altro: "
                      "il programma parte senza quelle impostazioni di Readline.\n",
                      inputrc, kInclusioniMassime);
  avviso_dato = false;
  const bool sistema =
      std::strcmp(inputrc, "/etc/inputrc") != 0 && inclusioni_limitate("/etc/inputrc", casa);
  (void)std::snprintf(inputrc, sizeof inputrc, "%s", sistema ? "/etc/inputrc" : "/dev/null");
  setenv("INPUTRC", inputrc, 1);
}

void prepara_readline() {
  // Readline rimette la lingua dall'ambiente a ogni riga: la si fissa li'. In C ogni byte
  // e' un carattere; C.UTF-8 nella glibc e' incorporata.
  const char* lingua = codifica.a_un_byte ? "C" : "C.UTF-8";
  setenv("LC_ALL", lingua, 1);
  scegli_inputrc();
  colonne_ambiente = misura_dall_ambiente("COLUMNS");
  righe_ambiente = misura_dall_ambiente("LINES");
  misura_finestra();
  rl_readline_name = "registro";
  if (semplice) rl_terminal_name = "dumb";
  rl_instream = stdin;
  rl_outstream = uscita_di_readline();
  rl_change_environment = 0;
  rl_prefer_env_winsize = 1;
  // I segnali che terminano il programma li gestisce il terminale, subito: Readline li
  // rimanda, e uno arrivato dopo il suo ultimo controllo andrebbe perso.
  rl_catch_signals = 0;
  tilde_expansion_preexpansion_hook = tilde_letterale;
  rl_prep_term_function = prepara_terminale;
  rl_initialize();
  pronta = true;
  (void)std::setlocale(LC_CTYPE, lingua);
  rl_getc_function = filtra_tasti;
  rl_input_available_hook = in_attesa;
  rl_attempted_completion_function = completa;
  rl_completion_entry_function = nessun_nome;
  rl_completer_word_break_characters = "";  // la parola e' la riga intera
  imponi_impostazioni();
  misura_finestra();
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

// Il terminale per Readline: quello di TERM se terminfo lo conosce e le sue sequenze si
// possono copiare, altrimenti uno senza sequenze. Falso se nemmeno quello e' sicuro.
bool scegli_terminale() {
  const char* term = std::getenv("TERM");
  const bool nominato = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  if (nominato) voce = leggi_voce(term);
  if (voce.trovata && voce.sicura) return true;
  voce = VoceTerminale();
  semplice = true;
  const VoceTerminale muto = leggi_voce("dumb");
  return !muto.trovata || muto.sicura;
}

void leggi_fine_ingresso() {
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  const cc_t c = t.c_cc[VEOF];
  if (c != _POSIX_VDISABLE) fine_ingresso = c;
}

}  // namespace

void modifica_avvia() {
  // Emacs manda righe intere e ne fa l'eco da se', come per la shell.
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1 || std::getenv("INSIDE_EMACS"))
    return;
  codifica = terminale_codifica();
  if (!scegli_terminale()) return;
  attiva = true;
  leggi_fine_ingresso();
  prepara_readline();
  intercetta_video();
  uscita_tieni_schermata();
}

bool modifica_attiva() {
  return attiva;
}

const char* modifica_avviso() {
  if (avviso_dato) return nullptr;
  avviso_dato = true;
  return avviso;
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
