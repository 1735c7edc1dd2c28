// Terminale di Windows: l'API della console per pulire lo schermo e attendere un tasto.
// Nessun cmd.exe: cls e pause li fa il programma stesso.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX  // niente macro min e max che rompono std::min
#endif
#include <windows.h>

#include <cstring>

#include "terminale.h"
#include "uscita.h"

namespace {

const char kSaltoPagina[] = "\f";  // quello che scrive cls quando l'uscita non e' la console

HANDLE ingresso = INVALID_HANDLE_VALUE;
HANDLE uscita = INVALID_HANDLE_VALUE;
bool ingresso_console = false;
bool uscita_console = false;
bool ingresso_tubo = false;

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

void pulisci_console() {
  // La pulizia passa accanto al flusso: prima deve uscire quello che c'e' nel buffer.
  svuota_uscita();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return;
  const DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD origine = {0, 0};
  DWORD fatte = 0;
  FillConsoleOutputCharacterA(uscita, ' ', celle, origine, &fatte);
  FillConsoleOutputAttribute(uscita, info.wAttributes, celle, origine, &fatte);
  SetConsoleCursorPosition(uscita, origine);
}

}  // namespace

void terminale_avvia() {
  ingresso = GetStdHandle(STD_INPUT_HANDLE);
  uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  ingresso_console = e_console(ingresso);
  uscita_console = e_console(uscita);
  ingresso_tubo = !ingresso_console && GetFileType(ingresso) == FILE_TYPE_PIPE;
}

bool terminale_ingresso_interattivo() {
  return ingresso_console;
}

bool terminale_ingresso_pronto() {
  // Un file non fa mai attendere, un tubo solo se e' vuoto; la console si tratta sempre
  // come se dovesse attendere, che e' il caso di ogni riga battuta.
  if (ingresso_console) return false;
  if (!ingresso_tubo) return true;
  DWORD disponibili = 0;
  if (!PeekNamedPipe(ingresso, nullptr, 0, nullptr, &disponibili, nullptr)) return true;
  return disponibili > 0;
}

std::size_t terminale_leggi(char* buf, std::size_t n) {
  DWORD letti = 0;
  const DWORD chiesti = n > 65536 ? 65536 : static_cast<DWORD>(n);
  // Un tubo chiuso da chi scrive, o un ingresso che non c'e', vale come la fine.
  if (!ReadFile(ingresso, buf, chiesti, &letti, nullptr)) return 0;
  // Alla console Ctrl-Z a inizio riga e' la fine dell'ingresso, come per cmd.
  if (ingresso_console && letti > 0 && buf[0] == '\x1a') return 0;
  return letti;
}

bool terminale_scrivi(const char* buf, std::size_t n) {
  // Come il modo testo di Windows: ogni "\n" esce come "\r\n".
  char pezzo[4096];
  std::size_t usati = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (usati + 2 > sizeof pezzo) {
      if (!scrivi_tutto(uscita, pezzo, usati)) return false;
      usati = 0;
    }
    if (buf[k] == '\n') pezzo[usati++] = '\r';
    pezzo[usati++] = buf[k];
  }
  return scrivi_tutto(uscita, pezzo, usati);
}

void terminale_scrivi_errore(const char* testo) {
  scrivi_tutto(GetStdHandle(STD_ERROR_HANDLE), testo, std::strlen(testo));
}

void terminale_pulisci() {
  if (uscita_console) {
    pulisci_console();
  } else {
    scrivi(kSaltoPagina);
  }
}

std::size_t terminale_attendi_tasto(char* /*avanzo*/, std::size_t /*cap*/) {
  // ReadConsoleInput non fa eco e non tocca quello che il programma ha gia' letto;
  // Ctrl-C resta al sistema, e la console non cambia modo: non c'e' nulla da rimettere.
  INPUT_RECORD r;
  DWORD letti = 0;
  while (ReadConsoleInputA(ingresso, &r, 1, &letti) && letti == 1) {
    if (tasto_premuto(r)) return 0;
  }
  return 0;
}

void terminale_ripristina() {}
