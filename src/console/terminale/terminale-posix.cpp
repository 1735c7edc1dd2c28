// Terminale POSIX: termios per l'attesa di un tasto, sequenze ANSI per pulire lo schermo.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/terminale/modi.h"
#include "console/terminale/terminale.h"
#include "console/testo/tasto.h"

namespace {

// Le sequenze di controllo che il programma scrive da se', tutte qui: cursore in alto,
// video cancellato, e anche le righe uscite dal video.
const char kPulizia[] = "\x1b[H\x1b[2J\x1b[3J";
const unsigned char kRidisegna = 0x0c;  // Ctrl-L
// I segni di un'incollatura tra parentesi, che non sono un tasto premuto.
const char kInizioIncollatura[] = "\x1b[200~";
const char kFineIncollatura[] = "\x1b[201~";

struct Stato {
  bool ingresso_tty = false;     // l'ingresso standard e' un terminale
  Codifica codifica;             // della tastiera, per dove finisce un tasto
  SenzaSequenze senza_sequenze;  // le righe lette senza modifica
  unsigned char rimessi[8];      // byte letti in anticipo, per la prossima lettura
  std::size_t n_rimessi = 0;     // quanti ce ne sono
  // Quello che una lettura dal terminale ha trovato dopo qualche byte (la fine, un guasto)
  // e che quindi restituisce la lettura seguente; 1 se non c'e' nulla in sospeso.
  ssize_t in_sospeso = 1;
};
Stato term;

// Una read che attende anche su un ingresso non bloccante: i byte letti, 0 alla fine, -1 se
// l'ingresso non si legge.
ssize_t leggi_ingresso(void* buf, std::size_t n) {
  for (;;) {
    const ssize_t r = read(STDIN_FILENO, buf, n);
    if (r >= 0) return r;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      (void)modi_attendi(-1, false);
    } else if (errno != EINTR) {
      return errno == EBADF ? 0 : -1;  // un ingresso chiuso non ha nulla da dare: e' la fine
    }
  }
}

// Il primo byte rimesso, tolto; -1 se non ce n'e'.
int riletto() {
  if (term.n_rimessi == 0) return -1;
  const int c = term.rimessi[0];
  --term.n_rimessi;
  std::memmove(term.rimessi, term.rimessi + 1, term.n_rimessi);
  return c;
}

// Un byte dal terminale, senza attendere piu' di ms: 1 letto, 0 alla fine, -1 guasto, -2
// scaduto.
int un_byte(unsigned char* c, int ms) {
  if (ms >= 0 && modi_attendi(ms, false) == Evento::scaduto) return -2;
  const ssize_t r = leggi_ingresso(c, 1);
  return r < 0 ? -1 : static_cast<int>(r);
}

std::size_t come_esito(ssize_t r) {
  return r < 0 ? kLetturaGuasta : static_cast<std::size_t>(r);
}

// Da un terminale un byte alla volta, fino all'a capo o finche' ne arrivano senza attendere:
// quello che segue la riga, anche se gia' battuto, resta al terminale per la pausa che viene.
std::size_t leggi_riga_terminale(char* buf, std::size_t n) {
  if (term.in_sospeso <= 0) {
    const ssize_t r = term.in_sospeso;
    term.in_sospeso = 1;
    return come_esito(r);
  }
  std::size_t k = 0;
  while (k < n) {
    const int c = riletto();
    if (c >= 0) {
      buf[k] = static_cast<char>(c);
    } else {
      const ssize_t r = leggi_ingresso(buf + k, 1);
      if (r <= 0) {
        if (k == 0) return come_esito(r);
        term.in_sospeso = r;
        break;
      }
    }
    if (!term.senza_sequenze.tieni(static_cast<unsigned char>(buf[k]))) continue;
    if (buf[k++] == '\n' || !terminale_ingresso_pronto()) break;
  }
  return k;
}

bool scrivi_tutto(int fd, const char* buf, std::size_t n) {
  while (n > 0) {
    const ssize_t r = write(fd, buf, n);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Chi legge e' lento: si aspetta, non si rinuncia.
      struct pollfd p = {fd, POLLOUT, 0};
      (void)poll(&p, 1, -1);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buf += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool segno_di_incollatura(const TastoLetto& t) {
  return t.tenuti == 6 && (std::memcmp(t.byte, kInizioIncollatura, 6) == 0 ||
                           std::memcmp(t.byte, kFineIncollatura, 6) == 0);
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

Terminale terminale_avvia() {
  Terminale t;
  t.ingresso_tty = isatty(STDIN_FILENO) == 1;
  t.uscita_tty = isatty(STDOUT_FILENO) == 1;
  const char* nome = std::getenv("TERM");
  // Senza TERM, o vuoto, nessuno sa quali sequenze capisca il terminale: come per dumb.
  if (nome != nullptr && *nome != '\0' && std::strcmp(nome, "dumb") != 0) t.nome = nome;
  t.pulisce = t.uscita_tty && t.nome != nullptr;
  if (t.ingresso_tty || t.uscita_tty) t.codifica = codifica_dell_ambiente();
  term.ingresso_tty = t.ingresso_tty;
  term.codifica = t.codifica;
  // Il terminale torna com'era anche se il programma finisce durante un'attesa.
  (void)std::atexit(terminale_ripristina);
  return t;
}

void terminale_apri() {
  modi_apri();
}

bool terminale_ingresso_pronto() {
  if (term.n_rimessi > 0) return true;
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) != 0;  // anche un errore vuol dire che read non attende
}

std::size_t terminale_leggi(char* buf, std::size_t n) {
  if (term.ingresso_tty) return leggi_riga_terminale(buf, n);
  return come_esito(leggi_ingresso(buf, n));
}

bool terminale_scrivi(const char* buf, std::size_t n) {
  return scrivi_tutto(STDOUT_FILENO, buf, n);
}

void terminale_scrivi_errore(const char* testo) {
  (void)scrivi_tutto(STDERR_FILENO, testo, std::strlen(testo));  // non c'e' altri a cui dirlo
}

const char* terminale_pulizia() {
  return kPulizia;
}

void terminale_pulisci() {}

Attesa terminale_attendi_tasto() {
  if (!modi_proteggi("")) return Attesa::tasto;
  if (!modi_grezzi()) {
    modi_ripristina();
    return Attesa::tasto;
  }
  // Ctrl-L alla pausa ridisegna la schermata, come a una riga, e la pausa attende ancora;
  // cosi' anche dopo i segni di un'incollatura.
  Attesa a = Attesa::tasto;
  for (;;) {
    const Byte b = terminale_byte(-1);
    if (b.che == Byte::ripreso || b.che == Byte::ridimensionato) {
      a = Attesa::ridisegna;
      break;
    }
    if (b.che != Byte::byte) {
      a = Attesa::fine;
      break;
    }
    if (b.c == kRidisegna) {
      a = Attesa::ridisegna;
      break;
    }
    const TastoLetto t = terminale_finisci_tasto(b.c, term.codifica.a_un_byte, false);
    // Il byte dopo il tasto e' stato battuto per chi legge dopo; dopo i segni di
    // un'incollatura e' forse il tasto vero.
    if (t.altro >= 0) terminale_rimetti(static_cast<unsigned char>(t.altro));
    if (!segno_di_incollatura(t)) break;
  }
  modi_ripristina();
  return a;
}

void terminale_rimetti(unsigned char c) {
  // Ne arriva al piu' uno per lettura: il posto non manca mai.
  if (term.n_rimessi < sizeof term.rimessi) term.rimessi[term.n_rimessi++] = c;
}

void terminale_ripristina() {
  modi_ripristina();
}

void terminale_proteggi(const char* azzeramento) {
  (void)modi_proteggi(azzeramento);
}

void terminale_fine_protezione() {
  modi_fine_protezione();
}

Byte terminale_byte(int ms) {
  const int c = riletto();
  if (c >= 0) return {Byte::byte, static_cast<unsigned char>(c)};
  switch (modi_attendi(ms, ms < 0)) {
    case Evento::ripreso:
      return {Byte::ripreso, 0};
    case Evento::ridimensionato:
      return {Byte::ridimensionato, 0};
    case Evento::scaduto:
      return {Byte::scaduto, 0};
    case Evento::pronto:
      break;
  }
  unsigned char b = 0;
  const ssize_t r = leggi_ingresso(&b, 1);
  if (r == 1) return {Byte::byte, b};
  return {r == 0 ? Byte::fine : Byte::guasto, 0};
}

TastoLetto terminale_finisci_tasto(unsigned char primo, bool a_un_byte, bool lettere_intere) {
  TastoLetto t;
  t.byte[0] = static_cast<char>(primo);
  t.tenuti = t.tutti = 1;
  Tasto tasto(primo, a_un_byte);
  unsigned char c = 0;
  while (tasto.aperto()) {
    const int r = riletto();
    if (r >= 0) {
      c = static_cast<unsigned char>(r);
    } else if (un_byte(&c, lettere_intere && tasto.in_lettera() ? -1 : kAttesaSeguitoMs) != 1) {
      break;
    }
    if (!tasto.aggiungi(c)) {
      t.altro = c;
      break;
    }
    if (t.tenuti + 1 < sizeof t.byte) t.byte[t.tenuti++] = static_cast<char>(c);
    ++t.tutti;
  }
  t.intero = !tasto.aperto() && t.altro < 0;
  t.byte[t.tenuti] = '\0';
  return t;
}

Finestra terminale_finestra() {
  struct winsize w;
  std::memset(&w, 0, sizeof w);
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &w) != 0) (void)ioctl(STDOUT_FILENO, TIOCGWINSZ, &w);
  return {w.ws_row, w.ws_col};
}

int terminale_tasto_fine() {
  return modi_tasto_fine();
}

void terminale_senza_flusso() {
  modi_senza_flusso();
}

void terminale_lingua(const char* lingua) {
  setenv("LC_ALL", lingua, 1);
  (void)std::setlocale(LC_CTYPE, lingua);
}

void terminale_titolo(const char* /*scuola*/) {}

void terminale_congeda(int /*stato*/) {
  modi_scarta_ingresso();
}
