#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "console/terminale/modi.h"

namespace {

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

// Quelli che interrompono un'attesa per ridisegnare: bloccati per tutta la protezione e
// sbloccati solo da ppoll insieme all'attesa, cosi' ognuno la interrompe sempre, e fra due
// tasti non si chiama sigprocmask.
const int kDellAttesa[] = {SIGTSTP, SIGWINCH, SIGCONT};

struct Stato {
  struct termios originale;               // i modi da rimettere, letti anche dal gestore
  const char* azzeramento = "";           // la sequenza che spegne quello che l'editor accende
  std::size_t lunghezza_azzeramento = 0;  // i suoi byte
  volatile sig_atomic_t protetto = 0;     // c'e' una protezione in corso
  volatile sig_atomic_t ripreso = 0;      // il programma e' ripartito dopo Ctrl-Z: da ridisegnare
  volatile sig_atomic_t ridimensionato = 0;  // la finestra e' cambiata
  bool gestori = false;                      // i gestori sono gia' al loro posto
  bool tastiera = false;                     // l'ingresso standard e' un terminale
  bool bloccati = false;                     // i segnali dell'attesa sono bloccati dalla protezione
  sigset_t fuori;  // la maschera di prima, che ppoll rimette mentre attende
#ifndef REGISTRO_SANITIZZATORI
  // Una pila a parte per i segnali di un guasto: dopo uno stack overflow quella normale
  // non ha piu' posto nemmeno per il gestore.
  alignas(16) char pila[1 << 16];
#endif
};
Stato modi;

bool di_guasto(int segnale) {
  return segnale == SIGSEGV || segnale == SIGBUS || segnale == SIGFPE || segnale == SIGILL;
}

// Vero se il programma ha il terminale: da dietro, tcsetattr e tcflush lo fermerebbero
// (SIGTTOU). Sicura nei segnali.
bool in_primo_piano() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Vero se una scrittura sull'uscita non attenderebbe: con il video fermato (Ctrl-S, Bloc
// Scorr) un gestore non deve restare appeso. Sicura nei segnali.
bool uscita_libera() {
  struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
}

// Sicura nei segnali: solo tcgetpgrp, getpgrp, tcsetattr, poll e write.
void rimetti_modi() {
  if (modi.protetto == 0 || !in_primo_piano()) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &modi.originale);
  if (modi.lunghezza_azzeramento > 0 && uscita_libera()) {
    const ssize_t r = write(STDOUT_FILENO, modi.azzeramento, modi.lunghezza_azzeramento);
    (void)r;  // un terminale che non si scrive non si azzera
  }
}

// Quello che e' stato battuto e non letto non arriva alla shell dopo il programma.
void scarta_ingresso() {
  if (modi.tastiera && in_primo_piano()) (void)tcflush(STDIN_FILENO, TCIFLUSH);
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

// L'unico gestore. Solo funzioni sicure nei segnali: tcgetattr, tcsetattr, tcflush,
// tcgetpgrp, getpgrp, poll, write, signal, sigprocmask, raise, sigaction.
void al_segnale(int segnale) {
  if (segnale == SIGWINCH) {
    modi.ridimensionato = 1;
    return;
  }
  if (segnale == SIGCONT) {
    modi.ripreso = 1;
    return;
  }
  const int e = errno;
  struct termios adesso;
  const bool da_riprendere = modi.protetto != 0 && tcgetattr(STDIN_FILENO, &adesso) == 0;
  rimetti_modi();
  if (segnale != SIGTSTP) scarta_ingresso();  // Ctrl-Z ferma e basta
  rilancia(segnale);
  // Si arriva qui solo dopo Ctrl-Z, quando il processo riparte: la protezione continua.
  installa(segnale);
  if (da_riprendere) tcsetattr(STDIN_FILENO, TCSANOW, &adesso);
  modi.ripreso = 1;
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

// Una volta sola, all'apertura a un terminale o alla prima protezione: poi i gestori restano, e
// senza protezione in corso fanno quello che farebbe l'azione predefinita.
void intercetta_segnali() {
  if (modi.gestori) return;
  modi.gestori = true;
#ifndef REGISTRO_SANITIZZATORI
  stack_t pila;
  std::memset(&pila, 0, sizeof pila);
  pila.ss_sp = modi.pila;
  pila.ss_size = sizeof modi.pila;
  (void)sigaltstack(&pila, nullptr);
#endif
  for (const int segnale : kSegnali) installa_se_predefinito(segnale);
#ifdef SIGRTMIN
  // Da SIGRTMIN in su: quelli sotto li tiene per se' la libreria C.
  for (int segnale = SIGRTMIN; segnale <= SIGRTMAX; ++segnale) installa_se_predefinito(segnale);
#endif
  // La ripresa e la finestra cambiata le segue il programma, che ridisegna tutta la schermata.
  installa(SIGCONT);
  installa(SIGWINCH);
}

// Un'attesa senza eventi: un segnale la chiude come scaduta.
Evento attendi_e_basta(int ms) {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  const int r = poll(&p, 1, ms);
  if (r < 0 && errno != EINTR) return Evento::pronto;  // l'errore lo dira' la lettura
  return r > 0 ? Evento::pronto : Evento::scaduto;
}

}  // namespace

void modi_apri() {
  modi.tastiera = isatty(STDIN_FILENO) == 1;
  if (modi.tastiera) intercetta_segnali();
}

void modi_scarta_ingresso() {
  scarta_ingresso();
}

// I segnali dell'attesa.
sigset_t dell_attesa() {
  sigset_t s;
  sigemptyset(&s);
  for (const int k : kDellAttesa) sigaddset(&s, k);
  return s;
}

void sblocca() {
  if (!modi.bloccati) return;
  modi.bloccati = false;
  sigprocmask(SIG_SETMASK, &modi.fuori, nullptr);
}

bool modi_proteggi(const char* azzeramento) {
  intercetta_segnali();
  if (!modi.bloccati) {
    const sigset_t s = dell_attesa();
    modi.bloccati = sigprocmask(SIG_BLOCK, &s, &modi.fuori) == 0;
  }
  if (tcgetattr(STDIN_FILENO, &modi.originale) != 0) {
    sblocca();
    return false;
  }
  modi.azzeramento = azzeramento;
  modi.lunghezza_azzeramento = std::strlen(azzeramento);
  modi.ripreso = 0;
  modi.ridimensionato = 0;
  // Un gestore che vede la protezione deve trovare anche i modi gia' scritti.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  modi.protetto = 1;
  return true;
}

bool modi_grezzi() {
  // Niente riga ne' eco, ma i segnali restano: Ctrl-C e Ctrl-Z funzionano come sempre.
  // Ctrl-S e' un tasto come gli altri, e non ferma il video. TCSANOW e non TCSAFLUSH: i
  // tasti battuti in anticipo restano.
  struct termios t = modi.originale;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
}

void modi_ripristina() {
  rimetti_modi();
  modi.protetto = 0;
  sblocca();
}

void modi_fine_protezione() {
  modi.protetto = 0;
  sblocca();
}

Evento modi_attendi(int ms, bool eventi) {
  if (!eventi) return attendi_e_basta(ms);
  // Dentro una protezione i segnali sono gia' bloccati; fuori si bloccano per l'attesa.
  const bool gia = modi.bloccati;
  sigset_t prima;
  if (!gia) {
    const sigset_t attesa = dell_attesa();
    sigprocmask(SIG_BLOCK, &attesa, &prima);
  }
  const sigset_t* durante = gia ? &modi.fuori : &prima;
  struct timespec limite = {ms / 1000, (ms % 1000) * 1000000L};
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  Evento e = Evento::pronto;
  for (;;) {
    if (modi.ripreso != 0 || modi.ridimensionato != 0) {
      e = modi.ripreso != 0 ? Evento::ripreso : Evento::ridimensionato;
      modi.ripreso = 0;
      modi.ridimensionato = 0;
      break;
    }
    const int r = ppoll(&p, 1, ms < 0 ? nullptr : &limite, durante);
    if (r > 0 || (r < 0 && errno != EINTR)) break;  // un errore lo dira' la lettura
    if (r == 0) {
      e = Evento::scaduto;
      break;
    }
  }
  if (!gia) sigprocmask(SIG_SETMASK, &prima, nullptr);
  return e;
}

void modi_senza_flusso() {
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) != 0 || (t.c_iflag & IXON) == 0) return;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON);
  (void)tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

int modi_tasto_fine() {
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) != 0) return -1;
  const cc_t c = t.c_cc[VEOF];
  return c != _POSIX_VDISABLE ? c : -1;
}
