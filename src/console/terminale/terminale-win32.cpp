// Terminale di Windows: l'API della console per pulire lo schermo e attendere un tasto.
// Nessun cmd.exe: cls e pause li fa il programma stesso. Alla console si legge e si scrive
// in UTF-16, cosi' il testo resta UTF-8 qualunque sia la sua codifica; file e tubi restano
// byte.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX  // niente macro min e max che rompono std::min
#endif
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "console/terminale/congedo.h"
#include "console/terminale/terminale.h"
#include "console/testo/utf16.h"

namespace {

constexpr std::size_t kPezzo = 4096;  // l'uscita passa a pezzi, con "\r\n" al posto di "\n"

// Quante unita' UTF-16 chiede al massimo una lettura della console.
constexpr std::size_t kUnitaLette = 2048;

// Un byte fuori sequenza si vede come nella codifica della console, come prima.
unita16 nella_codifica(unsigned char byte) {
  const char c = static_cast<char>(byte);
  wchar_t w[2];
  if (MultiByteToWideChar(GetConsoleOutputCP(), 0, &c, 1, w, 2) == 1) return w[0];
  return 0xFFFD;
}

// Il titolo della finestra trovato all'avvio, da rimettere tale e quale a ogni uscita. Un
// titolo sta in meno di 64 KB.
constexpr DWORD kTitolo = 32768;

// L'ultima riga non finita scritta alla console, da riscrivere dopo una riga scartata. Gli
// inviti del programma sono brevi: di uno piu' lungo si riscrive solo l'inizio.
constexpr std::size_t kInvitoTenuto = 512;

struct Stato {
  HANDLE ingresso = INVALID_HANDLE_VALUE;  // l'ingresso standard
  HANDLE uscita = INVALID_HANDLE_VALUE;    // l'uscita standard
  bool ingresso_console = false;           // l'ingresso standard e' la console
  bool uscita_console = false;             // l'uscita standard e' la console
  bool ingresso_tubo = false;              // l'ingresso standard e' un tubo
  // Una lettura della console, gia' in UTF-8: puo' essere piu' di quanto chiede il lettore.
  char letti_utf8[VersoUtf8::massimo(kUnitaLette)];
  std::size_t letti_pos = 0;        // il prossimo byte da dare di letti_utf8
  std::size_t letti_fine = 0;       // dopo l'ultimo
  VersoUtf8 verso_utf8;             // da UTF-16 letto, con un surrogato che attende il suo basso
  bool letto_a_capo = true;         // la console ha appena chiuso una riga
  DaUtf8 da_utf8{nella_codifica};   // verso la console, con una sequenza che attende il resto
  wchar_t titolo_trovato[kTitolo];  // il titolo della finestra all'avvio
  bool titolo_letto = false;        // titolo_trovato e' gia' stato letto
  bool titolo_nostro = false;       // c'era un titolo, e si puo' rimettere com'era
  bool titolo_cambiato = false;     // ora il titolo e' quello del programma
  char invito[kInvitoTenuto];       // l'ultima riga a video: scritta dopo l'ultimo a capo
  std::size_t invito_n = 0;         // quanti ne tiene invito
  bool console_letta = false;       // il programma ha cominciato a leggere la console
  bool gestore_messo = false;       // al_segnale e' fra i gestori della console
};
Stato con;

bool e_console(HANDLE h) {
  DWORD modo = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo) != 0;
}

// Un tasto vero: premuto, e non solo Maiuscole, Ctrl, Alt o un tasto di blocco.
bool tasto_premuto(const INPUT_RECORD& r) {
  if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown) return false;
  switch (r.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return false;
    default:
      return true;
  }
}

bool scrivi_tutto(HANDLE h, const char* buf, std::size_t n) {
  while (n > 0) {
    DWORD scritti = 0;
    const DWORD pezzo = n > 65536 ? 65536 : static_cast<DWORD>(n);
    if (!WriteFile(h, buf, pezzo, &scritti, nullptr) || scritti == 0) return false;
    buf += scritti;
    n -= scritti;
  }
  return true;
}

bool scrivi_console(const wchar_t* u, std::size_t n, HANDLE h = con.uscita) {
  while (n > 0) {
    DWORD scritti = 0;
    const DWORD pezzo = n > 8192 ? 8192 : static_cast<DWORD>(n);
    if (!WriteConsoleW(h, u, pezzo, &scritti, nullptr) || scritti == 0) return false;
    u += scritti;
    n -= scritti;
  }
  return true;
}

// Alla console il testo va in UTF-16; altrove escono i byte come sono. n al massimo kPezzo.
bool manda(const char* buf, std::size_t n) {
  if (!con.uscita_console) return scrivi_tutto(con.uscita, buf, n);
  wchar_t unita[DaUtf8::massimo(kPezzo)];
  return scrivi_console(unita, con.da_utf8.converti(buf, n, unita));
}

// Prima di un'attesa, di una pulizia o dell'uscita: il resto di una sequenza non arriva piu'
// in tempo, e i suoi byte si mostrano uno per uno invece di sparire.
void mostra_sospesi() {
  if (!con.uscita_console) return;
  wchar_t unita[DaUtf8::massimo(0)];
  scrivi_console(unita, con.da_utf8.chiudi(unita));
}

// Tiene l'ultima riga non finita dell'uscita alla console: l'invito della prossima lettura.
void ricorda_invito(const char* buf, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (buf[k] == '\n') {
      con.invito_n = 0;
    } else if (con.invito_n < kInvitoTenuto) {
      con.invito[con.invito_n++] = buf[k];
    }
  }
}

// Dopo una riga scartata la console ha gia' fatto eco di "^Z" e dell'a capo: il campanello
// e l'invito di nuovo, perche' si veda che cosa attende il programma. Con l'uscita altrove
// niente: nel file andrebbero byte che il programma non scrive.
void rifiuta_riga() {
  if (!con.uscita_console) return;
  static const wchar_t kCampanello[] = L"\a";
  scrivi_console(kCampanello, 1);
  manda(con.invito, con.invito_n);
  mostra_sospesi();
}

// Una riga (o parte) dalla console; falso alla fine. Una riga che comincia con Ctrl-Z, per
// cmd la fine dell'ingresso, si scarta intera: un tasto battuto per abitudine (annulla) non
// deve chiudere il programma e perdere l'elenco.
bool leggi_console() {
  mostra_sospesi();
  con.console_letta = true;
  wchar_t unita[kUnitaLette];
  bool scarta = false;  // si e' a meta' di una riga che comincia con Ctrl-Z
  for (;;) {
    DWORD lette = 0;
    if (!ReadConsoleW(con.ingresso, unita, kUnitaLette, &lette, nullptr) || lette == 0)
      return false;
    const bool inizio = con.letto_a_capo;
    con.letto_a_capo = unita[lette - 1] == L'\n';
    if (scarta || (inizio && unita[0] == L'\x1a')) {
      // Una riga piu' lunga di una lettura si scarta fino al suo a capo.
      scarta = !con.letto_a_capo;
      if (!scarta) rifiuta_riga();
      continue;
    }
    // L'eco dell'Invio ha portato il cursore a una riga nuova: l'invito di prima e' finito.
    if (con.letto_a_capo) con.invito_n = 0;
    con.letti_fine = con.verso_utf8.converti(unita, lette, con.letti_utf8);
    con.letti_pos = 0;
    // Solo un surrogato alto: la coppia si chiude alla prossima.
    if (con.letti_fine > 0) return true;
  }
}

void pulisci_console() {
  // La pulizia passa accanto al flusso: chi chiama ha gia' scritto quello che c'era prima.
  mostra_sospesi();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(con.uscita, &info)) return;
  const DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD origine = {0, 0};
  DWORD fatte = 0;
  FillConsoleOutputCharacterA(con.uscita, ' ', celle, origine, &fatte);
  FillConsoleOutputAttribute(con.uscita, info.wAttributes, celle, origine, &fatte);
  SetConsoleCursorPosition(con.uscita, origine);
  con.invito_n = 0;  // il cursore e' all'inizio di una riga vuota
}

void rimetti_titolo() {
  if (!con.titolo_cambiato) return;
  con.titolo_cambiato = false;
  SetConsoleTitleW(con.titolo_trovato);
}

// Quello che si e' battuto o incollato per il programma e che non ha letto non deve
// arrivare a cmd quando il programma finisce. Prima della prima lettura era per chi viene
// dopo (--help, --version).
void scarta_ingresso() {
  if (con.ingresso_console && con.console_letta) FlushConsoleInputBuffer(con.ingresso);
}

// Ctrl-C, Ctrl-Interr, la finestra chiusa: l'ingresso non letto si scarta, il titolo torna
// com'era, e poi il gestore del sistema chiude il programma come sempre.
BOOL WINAPI al_segnale(DWORD /*segnale*/) {
  scarta_ingresso();
  rimetti_titolo();
  return FALSE;
}

void metti_gestore() {
  if (con.gestore_messo) return;
  con.gestore_messo = SetConsoleCtrlHandler(al_segnale, TRUE) != 0;
}

void leggi_titolo() {
  con.titolo_letto = true;
  const DWORD n = GetConsoleTitleW(con.titolo_trovato, kTitolo);
  // Senza titolo (Wine a uno pseudo-terminale) o con uno che non si rileggerebbe intero, il
  // titolo non si tocca.
  con.titolo_nostro = n > 0 && n < kTitolo - 1;
  if (!con.titolo_nostro) return;
  con.titolo_trovato[n] = L'\0';
  metti_gestore();
}

// Come il modo testo di Windows: ogni "\n" esce come "\r\n". Passa a manda_pezzo pezzi di
// al massimo kPezzo byte.
template <typename Manda>
bool con_ritorno_a_capo(const char* buf, std::size_t n, Manda manda_pezzo) {
  char pezzo[kPezzo];
  std::size_t usati = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (usati + 2 > sizeof pezzo) {
      if (!manda_pezzo(pezzo, usati)) return false;
      usati = 0;
    }
    if (buf[k] == '\n') pezzo[usati++] = '\r';
    pezzo[usati++] = buf[k];
  }
  return manda_pezzo(pezzo, usati);
}

unsigned long processi_della_console() {
  DWORD elenco[2];
  return GetConsoleProcessList(elenco, 2);  // 0 se non riesce, il numero intero se sono di piu'
}

// Il tasto si legge da CONIN$: l'ingresso standard puo' essere gia' alla sua fine. Senza
// invito scritto o tasto letto si chiude senza attendere.
void attendi_prima_di_chiudere() {
  static const wchar_t kInvito[] = L"Premere un tasto per continuare . . . ";
  mostra_sospesi();
  if (!scrivi_console(kInvito, std::size(kInvito) - 1)) return;
  HANDLE tastiera =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (tastiera == INVALID_HANDLE_VALUE) return;
  // Un tasto battuto prima che il messaggio comparisse non lo deve cancellare.
  FlushConsoleInputBuffer(tastiera);
  INPUT_RECORD r;
  DWORD letti = 0;
  while (ReadConsoleInputW(tastiera, &r, 1, &letti) && letti == 1) {
    if (tasto_premuto(r)) {
      scrivi_console(L"\r\n", 2);
      break;
    }
  }
  CloseHandle(tastiera);
}

}  // namespace

Terminale terminale_avvia() {
  con.ingresso = GetStdHandle(STD_INPUT_HANDLE);
  con.uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  con.ingresso_console = e_console(con.ingresso);
  con.uscita_console = e_console(con.uscita);
  con.ingresso_tubo = !con.ingresso_console && GetFileType(con.ingresso) == FILE_TYPE_PIPE;
  (void)std::atexit(mostra_sospesi);
  if (con.ingresso_console) metti_gestore();  // Ctrl-C scarta l'ingresso non letto
  Terminale t;
  t.ingresso_tty = con.ingresso_console;
  t.uscita_tty = con.uscita_console;
  t.pulisce = con.uscita_console;
  t.codifica = codifica_da_tabella(GetConsoleOutputCP());
  return t;
}

bool terminale_ingresso_pronto() {
  // Un file non fa mai attendere, un tubo solo se e' vuoto; la console si tratta sempre
  // come se dovesse attendere, che e' il caso di ogni riga battuta.
  if (con.ingresso_console) return false;
  if (!con.ingresso_tubo) return true;
  DWORD disponibili = 0;
  if (!PeekNamedPipe(con.ingresso, nullptr, 0, nullptr, &disponibili, nullptr)) return true;
  return disponibili > 0;
}

std::size_t terminale_leggi(char* buf, std::size_t n) {
  if (con.ingresso_console) {
    if (con.letti_pos == con.letti_fine && !leggi_console()) return 0;
    const std::size_t k = std::min(n, con.letti_fine - con.letti_pos);
    std::memcpy(buf, con.letti_utf8 + con.letti_pos, k);
    con.letti_pos += k;
    return k;
  }
  DWORD letti = 0;
  const DWORD chiesti = n > 65536 ? 65536 : static_cast<DWORD>(n);
  // Un tubo chiuso da chi scrive, o un ingresso che non c'e', vale come la fine.
  if (!ReadFile(con.ingresso, buf, chiesti, &letti, nullptr)) return 0;
  return letti;
}

bool terminale_scrivi(const char* buf, std::size_t n) {
  if (con.uscita_console) ricorda_invito(buf, n);
  return con_ritorno_a_capo(buf, n, manda);
}

void terminale_scrivi_errore(const char* testo) {
  // Gli a capo come quelli dell'uscita, anche in un file. Alla console in UTF-16, come
  // l'uscita: un nome con gli accenti si legge com'e', un byte fuori sequenza come nella
  // codifica della console.
  const HANDLE errore = GetStdHandle(STD_ERROR_HANDLE);
  const std::size_t n = std::strlen(testo);
  if (!e_console(errore)) {
    con_ritorno_a_capo(testo, n, [errore](const char* pezzo, std::size_t k) {
      return scrivi_tutto(errore, pezzo, k);
    });
    return;
  }
  DaUtf8 verso(nella_codifica);
  wchar_t unita[DaUtf8::massimo(kPezzo)];
  if (con_ritorno_a_capo(testo, n, [&](const char* pezzo, std::size_t k) {
        return scrivi_console(unita, verso.converti(pezzo, k, unita), errore);
      })) {
    scrivi_console(unita, verso.chiudi(unita), errore);
  }
}

void terminale_titolo(const char* scuola) {
  if (!con.titolo_letto) leggi_titolo();
  if (!con.titolo_nostro) return;
  static const wchar_t kNome[] = L"registro";
  static const wchar_t kTrattino[] = L" - ";
  constexpr std::size_t kScuola = 256;  // piu' del nome piu' lungo che si accetta
  wchar_t titolo[std::size(kNome) + std::size(kTrattino) + DaUtf8::massimo(kScuola)];
  wchar_t* fine = std::copy_n(kNome, std::size(kNome) - 1, titolo);
  const std::size_t n = std::min(std::strlen(scuola), kScuola);
  if (n > 0) {
    fine = std::copy_n(kTrattino, std::size(kTrattino) - 1, fine);
    DaUtf8 verso(nella_codifica);
    fine += verso.converti(scuola, n, fine);
    fine += verso.chiudi(fine);
  }
  *fine = L'\0';
  con.titolo_cambiato = true;
  SetConsoleTitleW(titolo);
}

void terminale_congeda(int stato) {
  const Congedo c = {processi_della_console(), con.ingresso_console, con.uscita_console,
                     stato == 0 ? Fine::normale : Fine::errore};
  if (attendere_prima_di_chiudere(c)) attendi_prima_di_chiudere();
  scarta_ingresso();
  rimetti_titolo();
}

const char* terminale_pulizia() {
  return nullptr;  // la console si pulisce con le sue chiamate
}

void terminale_pulisci() {
  pulisci_console();
}

Attesa terminale_attendi_tasto() {
  // ReadConsoleInput non fa eco e non tocca quello che il programma ha gia' letto;
  // Ctrl-C resta al sistema, e la console non cambia modo: non c'e' nulla da rimettere.
  mostra_sospesi();
  con.console_letta = true;
  INPUT_RECORD r;
  DWORD letti = 0;
  while (ReadConsoleInputA(con.ingresso, &r, 1, &letti) && letti == 1) {
    if (tasto_premuto(r)) return Attesa::tasto;
  }
  return Attesa::fine;
}

void terminale_ripristina() {}

void terminale_apri() {}

void terminale_rimetti(unsigned char /*c*/) {}
