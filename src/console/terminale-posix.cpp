// Terminale POSIX: termios per l'attesa di un tasto, sequenze ANSI per pulire lo schermo.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/terminale.h"
#include "console/uscita.h"

namespace {

// Le sequenze di controllo che il programma usa, tutte qui.
const char kCursoreInAlto[] = "\x1b[H";
const char kCancellaVideo[] = "\x1b[2J";
const char kCancellaScorrimento[] = "\x1b[3J";  // anche le righe uscite dal video

bool ingresso_tty = false;
bool uscita_video = false;

// Lo stato del terminale durante l'attesa di un tasto, letto anche dai segnali.
struct termios originale;
volatile sig_atomic_t grezzo = 0;

const int kSegnali[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
struct sigaction precedenti[sizeof kSegnali / sizeof kSegnali[0]];

bool entra_grezzo() {
  // Niente riga ne' eco, ma i segnali restano: Ctrl-C e Ctrl-Z funzionano come sempre.
  struct termios t = originale;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // Il segno va prima: un segnale che arriva a meta' rimette comunque il terminale,
  // e rimetterlo com'era non fa danni. TCSANOW e non TCSAFLUSH: i tasti battuti in
  // anticipo restano.
  grezzo = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0) return true;
  grezzo = 0;
  return false;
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

void installa(int segnale, struct sigaction* prima);

// Solo funzioni sicure nei segnali: tcsetattr, signal, sigprocmask, raise, sigaction.
void al_segnale(int segnale) {
  const int e = errno;
  const bool era_grezzo = grezzo != 0;
  terminale_ripristina();
  rilancia(segnale);
  // Si arriva qui solo dopo Ctrl-Z, quando il processo riparte: l'attesa continua.
  installa(segnale, nullptr);
  if (era_grezzo) entra_grezzo();
  errno = e;
}

void installa(int segnale, struct sigaction* prima) {
  struct sigaction a;
  std::memset(&a, 0, sizeof a);
  a.sa_handler = al_segnale;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  sigaction(segnale, &a, prima);
}

void intercetta_segnali() {
  for (std::size_t k = 0; k < sizeof kSegnali / sizeof kSegnali[0]; ++k) {
    // Un segnale ignorato da chi ci ha avviato (nohup) resta ignorato.
    sigaction(kSegnali[k], nullptr, &precedenti[k]);
    if (precedenti[k].sa_handler != SIG_IGN) installa(kSegnali[k], nullptr);
  }
}

void rilascia_segnali() {
  for (std::size_t k = 0; k < sizeof kSegnali / sizeof kSegnali[0]; ++k) {
    sigaction(kSegnali[k], &precedenti[k], nullptr);
  }
}

bool leggi_byte(unsigned char* c) {
  for (;;) {
    const ssize_t r = read(STDIN_FILENO, c, 1);
    if (r == 1) return true;
    if (r < 0 && errno == EINTR) continue;
    return false;
  }
}

// Un tasto solo puo' mandare piu' byte: una freccia (ESC [ A), una lettera accentata in UTF-8.
// Si prendono solo i byte gia' arrivati che appartengono allo stesso tasto.
void finisci_tasto(unsigned char primo) {
  unsigned char c = primo;
  if (primo == 0x1b) {
    if (!terminale_ingresso_pronto() || !leggi_byte(&c) || (c != '[' && c != 'O')) return;
    // ESC O x: un byte ancora; ESC [ ...: fino al byte finale, da 0x40 a 0x7e.
    const bool csi = c == '[';
    while (terminale_ingresso_pronto() && leggi_byte(&c) && csi && !(c >= 0x40 && c <= 0x7e)) {
    }
    return;
  }
  int seguito = primo >= 0xf0 ? 3 : primo >= 0xe0 ? 2 : primo >= 0xc0 ? 1 : 0;
  while (seguito-- > 0 && terminale_ingresso_pronto() && leggi_byte(&c)) {
  }
}

}  // namespace

void terminale_avvia() {
  ingresso_tty = isatty(STDIN_FILENO) == 1;
  const char* term = std::getenv("TERM");
  uscita_video = isatty(STDOUT_FILENO) == 1 && !(term != nullptr && std::strcmp(term, "dumb") == 0);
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
  for (;;) {
    const ssize_t r = read(STDIN_FILENO, buf, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) return 0;  // un ingresso chiuso o illeggibile vale come la fine
  }
}

bool terminale_scrivi(const char* buf, std::size_t n) {
  while (n > 0) {
    const ssize_t r = write(STDOUT_FILENO, buf, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buf += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

void terminale_scrivi_errore(const char* testo) {
  const ssize_t r = write(STDERR_FILENO, testo, std::strlen(testo));
  (void)r;  // non c'e' piu' nessuno a cui dirlo
}

bool terminale_uscita_video() {
  return uscita_video;
}

void terminale_pulisci() {
  scrivi(kCursoreInAlto);
  scrivi(kCancellaVideo);
  scrivi(kCancellaScorrimento);
}

void terminale_attendi_tasto() {
  if (tcgetattr(STDIN_FILENO, &originale) != 0) return;
  intercetta_segnali();
  unsigned char c;
  if (entra_grezzo() && leggi_byte(&c)) finisci_tasto(c);
  terminale_ripristina();
  rilascia_segnali();
}

void terminale_ripristina() {
  if (grezzo == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &originale);
  grezzo = 0;
}
