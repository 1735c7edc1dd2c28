// Terminale POSIX: termios per l'attesa di un tasto, sequenze ANSI per pulire lo schermo.
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/tasto.h"
#include "console/terminale.h"
#include "console/uscita.h"

namespace {

// Le sequenze di controllo che il programma usa, tutte qui.
const char kCursoreInAlto[] = "\x1b[H";
const char kCancellaVideo[] = "\x1b[2J";
const char kCancellaScorrimento[] = "\x1b[3J";  // anche le righe uscite dal video
const unsigned char kRidisegna = 0x0c;          // Ctrl-L

bool ingresso_tty = false;
bool uscita_tty = false;
bool uscita_video = false;
Codifica codifica;
SenzaSequenze senza_sequenze;  // le righe lette senza modifica
int rimesso = -1;              // un byte letto oltre una riga, per chi legge dopo

// Quello che una lettura dal terminale ha trovato dopo qualche byte (la fine, un guasto)
// e che quindi restituisce la lettura seguente; 1 se non c'e' nulla in sospeso.
ssize_t in_sospeso = 1;

// La protezione in corso, letta anche dai gestori dei segnali: i modi da rimettere e la
// sequenza che spegne quello che un editor di riga ha acceso.
struct termios originale;
const char* azzeramento = "";
std::size_t lunghezza_azzeramento = 0;
volatile sig_atomic_t protetto = 0;
volatile sig_atomic_t ripreso = 0;  // il programma e' ripartito dopo Ctrl-Z: da ridisegnare

// I segnali la cui azione predefinita termina il programma, piu' Ctrl-Z che lo ferma.
// Restano fuori SIGKILL e SIGSTOP, che non si intercettano, e con i sanitizzatori i
// segnali di un guasto, che li riferiscono loro.
const int kSegnali[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,   SIGALRM, SIGPIPE,
    SIGABRT,   SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGTSTP,
#ifdef __linux__
    SIGIO,     SIGPWR,  // altrove la loro azione predefinita e' un'altra
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifndef REGISTRO_SANITIZZATORI
    SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,
#endif
};

#ifndef REGISTRO_SANITIZZATORI
// Una pila a parte per i segnali di un guasto: dopo uno stack overflow quella normale
// non ha piu' posto nemmeno per il gestore.
alignas(16) char pila_segnali[1 << 16];
#endif

bool di_guasto(int segnale) {
  return segnale == SIGSEGV || segnale == SIGBUS || segnale == SIGFPE || segnale == SIGILL;
}

bool entra_grezzo() {
  // Niente riga ne' eco, ma i segnali restano: Ctrl-C e Ctrl-Z funzionano come sempre.
  // TCSANOW e non TCSAFLUSH: i tasti battuti in anticipo restano.
  struct termios t = originale;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
}

// Sicura nei segnali: solo tcsetattr e write.
void rimetti_modi() {
  if (protetto == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &originale);
  if (lunghezza_azzeramento > 0) {
    const ssize_t r = write(STDOUT_FILENO, azzeramento, lunghezza_azzeramento);
    (void)r;  // un terminale che non si scrive non si azzera
  }
}

void rilancia(int segnale) {
  // Con l'azione predefinita e il segnale sbloccato, raise termina o ferma il processo.
  // Dentro un gestore di segnali un errore non avrebbe a chi essere detto.
  (void)signal(segnale, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, segnale);
  (void)sigprocmask(SIG_UNBLOCK, &s, nullptr);
  (void)raise(segnale);
}

void installa(int segnale);

// Solo funzioni sicure nei segnali: tcgetattr, tcsetattr, write, signal, sigprocmask, raise,
// sigaction.
void al_segnale(int segnale) {
  const int e = errno;
  struct termios modi;
  const bool da_riprendere = protetto != 0 && tcgetattr(STDIN_FILENO, &modi) == 0;
  rimetti_modi();
  rilancia(segnale);
  // Si arriva qui solo dopo Ctrl-Z, quando il processo riparte: la protezione continua.
  installa(segnale);
  if (da_riprendere) tcsetattr(STDIN_FILENO, TCSANOW, &modi);
  ripreso = 1;
  errno = e;
}

void installa(int segnale) {
  struct sigaction a;
  std::memset(&a, 0, sizeof a);
  a.sa_handler = al_segnale;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART | (di_guasto(segnale) ? SA_ONSTACK : 0);
  sigaction(segnale, &a, nullptr);
}

// Solo dove l'azione e' quella predefinita: un segnale ignorato da chi ci ha avviato
// (nohup) resta ignorato, e il gestore di un altro resta suo.
void installa_se_predefinito(int segnale) {
  struct sigaction prima;
  if (sigaction(segnale, nullptr, &prima) != 0) return;
  if ((prima.sa_flags & SA_SIGINFO) == 0 && prima.sa_handler == SIG_DFL) installa(segnale);
}

// Una volta sola, alla prima protezione: poi i gestori restano, e senza protezione in
// corso fanno quello che farebbe l'azione predefinita.
void intercetta_segnali() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
#ifndef REGISTRO_SANITIZZATORI
  stack_t pila;
  std::memset(&pila, 0, sizeof pila);
  pila.ss_sp = pila_segnali;
  pila.ss_size = sizeof pila_segnali;
  (void)sigaltstack(&pila, nullptr);
#endif
  for (const int segnale : kSegnali) installa_se_predefinito(segnale);
#ifdef SIGRTMIN
  // Da SIGRTMIN in su: quelli sotto li tiene per se' la libreria C.
  for (int segnale = SIGRTMIN; segnale <= SIGRTMAX; ++segnale) installa_se_predefinito(segnale);
#endif
}

bool inizia_protezione(const char* azzera) {
  intercetta_segnali();
  if (tcgetattr(STDIN_FILENO, &originale) != 0) return false;
  azzeramento = azzera;
  lunghezza_azzeramento = std::strlen(azzera);
  // Un gestore che vede la protezione deve trovare anche i modi gia' scritti.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  protetto = 1;
  return true;
}

// Attende che fd sia pronto per gli eventi dati, al massimo ms millisecondi (-1 senza limite).
bool attendi(int fd, short eventi, int ms) {
  struct pollfd p = {fd, eventi, 0};
  for (;;) {
    const int r = poll(&p, 1, ms);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return true;  // l'errore lo dira' la lettura o la scrittura
  }
}

// Una read che attende anche su un ingresso non bloccante: i byte letti, 0 alla fine, -1 se
// l'ingresso non si legge.
ssize_t leggi_ingresso(void* buf, std::size_t n) {
  for (;;) {
    const ssize_t r = read(STDIN_FILENO, buf, n);
    if (r >= 0) return r;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      attendi(STDIN_FILENO, POLLIN, -1);
    } else if (errno != EINTR) {
      return errno == EBADF ? 0 : -1;  // un ingresso chiuso non ha nulla da dare: e' la fine
    }
  }
}

std::size_t come_esito(ssize_t r) {
  return r < 0 ? kLetturaGuasta : static_cast<std::size_t>(r);
}

// Da un terminale un byte alla volta, fino all'a capo o finche' ne arrivano senza attendere:
// quello che segue la riga, anche se gia' battuto, resta al terminale per la pausa che viene.
std::size_t leggi_riga_terminale(char* buf, std::size_t n) {
  if (in_sospeso <= 0) {
    const ssize_t r = in_sospeso;
    in_sospeso = 1;
    return come_esito(r);
  }
  std::size_t k = 0;
  while (k < n) {
    const ssize_t r = leggi_ingresso(buf + k, 1);
    if (r <= 0) {
      if (k == 0) return come_esito(r);
      in_sospeso = r;
      break;
    }
    if (!senza_sequenze.tieni(static_cast<unsigned char>(buf[k]))) continue;
    if (buf[k++] == '\n' || !terminale_ingresso_pronto()) break;
  }
  return k;
}

bool scrivi_tutto(int fd, const char* buf, std::size_t n) {
  while (n > 0) {
    const ssize_t r = write(fd, buf, n);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      attendi(fd, POLLOUT, -1);  // chi legge e' lento: si aspetta, non si rinuncia
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buf += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Attende che l'ingresso abbia un byte. Ctrl-Z resta bloccato fuori da ppoll, che lo
// sblocca insieme all'attesa: cosi' ogni ripresa la interrompe, e dopo fg si ridisegna.
void attendi_tasto(void (*al_riprendere)()) {
  sigset_t fermi;
  sigemptyset(&fermi);
  for (const int k : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&fermi, k);
  sigset_t prima;
  sigprocmask(SIG_BLOCK, &fermi, &prima);
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    if (ripreso != 0) {
      ripreso = 0;
      sigprocmask(SIG_SETMASK, &prima, nullptr);
      al_riprendere();
      sigprocmask(SIG_BLOCK, &fermi, nullptr);
      continue;  // un altro Ctrl-Z durante il ridisegno
    }
    if (ppoll(&p, 1, nullptr, &prima) >= 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &prima, nullptr);
}

// Legge i byte che seguono primo finche' arrivano in fretta e sono dello stesso tasto; il
// primo che non lo e' va in avanzo. Restituisce quanti byte sono in avanzo.
// Un tasto letto intero, con i suoi primi byte.
struct TastoLetto {
  char byte[8] = {};
  std::size_t n = 0;
  bool altro = false;  // letto un byte in piu', che non e' del tasto
  char dopo = 0;
};

// Legge i byte che seguono primo finche' arrivano in fretta e sono dello stesso tasto; il
// primo che non lo e' resta in dopo.
TastoLetto finisci_tasto(unsigned char primo) {
  TastoLetto t;
  t.byte[t.n++] = static_cast<char>(primo);
  Tasto tasto(primo, codifica.a_un_byte);
  unsigned char c;
  while (tasto.aperto() && attendi(STDIN_FILENO, POLLIN, kAttesaSeguitoMs) &&
         leggi_ingresso(&c, 1) == 1) {
    if (!tasto.aggiungi(c)) {
      t.altro = true;
      t.dopo = static_cast<char>(c);
      break;
    }
    if (t.n < sizeof t.byte) t.byte[t.n++] = static_cast<char>(c);
  }
  return t;
}

// I segni di un'incollatura tra parentesi non sono un tasto premuto.
bool segno_di_incollatura(const TastoLetto& t) {
  return t.n == 6 &&
         (std::memcmp(t.byte, "\x1b[200~", 6) == 0 || std::memcmp(t.byte, "\x1b[201~", 6) == 0);
}

// Il nome della codifica nel nome di una lingua ("it_IT.ISO-8859-1@euro"), in dest.
void codifica_nel_nome(const char* lingua, char* dest, std::size_t cap) {
  const char* punto = std::strchr(lingua, '.');
  dest[0] = '\0';
  if (punto == nullptr) return;
  (void)std::snprintf(dest, cap, "%.*s", static_cast<int>(std::strcspn(punto + 1, "@")), punto + 1);
}

// La codifica della tastiera e del video come la dice l'ambiente, prima che il programma
// fissi la sua lingua. Se la lingua non e' installata, dal suo nome.
Codifica codifica_dell_ambiente() {
  char nome[64] = "";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    (void)std::snprintf(nome, sizeof nome, "%s", nl_langinfo(CODESET));
  } else {
    for (const char* variabile : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(variabile);
      if (v == nullptr || *v == '\0') continue;
      codifica_nel_nome(v, nome, sizeof nome);
      break;
    }
  }
  (void)std::setlocale(LC_CTYPE, "C");  // il programma conta byte e caratteri da se'
  return codifica_da_nome(nome);
}

}  // namespace

void terminale_avvia() {
  ingresso_tty = isatty(STDIN_FILENO) == 1;
  uscita_tty = isatty(STDOUT_FILENO) == 1;
  const char* term = std::getenv("TERM");
  // Senza TERM, o vuoto, nessuno sa quali sequenze capisca il terminale: come per dumb.
  const bool sa_pulire = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  uscita_video = uscita_tty && sa_pulire;
  if (ingresso_tty || uscita_tty) codifica = codifica_dell_ambiente();
  // Il terminale torna com'era anche se il programma finisce durante un'attesa.
  (void)std::atexit(terminale_ripristina);
}

bool terminale_ingresso_interattivo() {
  return ingresso_tty;
}

bool terminale_ingresso_pronto() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) != 0;  // anche un errore vuol dire che read non attende
}

std::size_t terminale_leggi(char* buf, std::size_t n) {
  if (ingresso_tty) return leggi_riga_terminale(buf, n);
  return come_esito(leggi_ingresso(buf, n));
}

bool terminale_scrivi(const char* buf, std::size_t n) {
  return scrivi_tutto(STDOUT_FILENO, buf, n);
}

void terminale_scrivi_errore(const char* testo) {
  (void)scrivi_tutto(STDERR_FILENO, testo, std::strlen(testo));  // non c'e' altri a cui dirlo
}

bool terminale_uscita_interattiva() {
  return uscita_tty;
}

Codifica terminale_codifica() {
  return codifica;
}

bool terminale_uscita_video() {
  return uscita_video;
}

void terminale_pulisci() {
  scrivi(kCursoreInAlto);
  scrivi(kCancellaVideo);
  scrivi(kCancellaScorrimento);
}

std::size_t terminale_attendi_tasto(char* avanzo, std::size_t cap, void (*al_riprendere)()) {
  if (!inizia_protezione("")) return 0;
  ripreso = 0;  // una ripresa di prima, durante una riga, l'ha gia' ridisegnata chi leggeva
  std::size_t n = 0;
  unsigned char c;
  if (!entra_grezzo()) {
    terminale_ripristina();
    return 0;
  }
  // Ctrl-L alla pausa ridisegna la schermata, come a una riga, e la pausa attende ancora;
  // cosi' anche dopo i segni di un'incollatura.
  for (;;) {
    if (rimesso >= 0) {
      c = static_cast<unsigned char>(terminale_riletto());
    } else {
      attendi_tasto(al_riprendere);
      if (leggi_ingresso(&c, 1) != 1) break;
    }
    if (c == kRidisegna) {
      al_riprendere();
      continue;
    }
    const TastoLetto t = finisci_tasto(c);
    if (segno_di_incollatura(t)) {
      if (t.altro) rimesso = static_cast<unsigned char>(t.dopo);  // il tasto vero, forse
      continue;
    }
    if (t.altro && cap > 0) avanzo[n++] = t.dopo;
    break;
  }
  terminale_ripristina();
  return n;
}

void terminale_rimetti(unsigned char c) {
  rimesso = c;
}

int terminale_riletto() {
  const int c = rimesso;
  rimesso = -1;
  return c;
}

void terminale_ripristina() {
  rimetti_modi();
  protetto = 0;
}

void terminale_proteggi(const char* azzeramento_editor) {
  (void)inizia_protezione(azzeramento_editor);
}

void terminale_fine_protezione() {
  protetto = 0;
}

void terminale_titolo(const char* /*scuola*/) {}

void terminale_congeda(int /*stato*/) {}
