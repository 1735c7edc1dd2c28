// Prova del titolo della finestra, sotto Wine: registro.exe (il primo argomento) gira nella
// console di questa prova, che ne legge il titolo con GetConsoleTitleW. Il titolo diventa
// "registro", poi "registro - " e il nome della scuola, e torna tale e quale a ogni uscita.
// Scrive una riga per caso e finisce con 0 se vanno tutti.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kPrima[] = L"Prova di titolo: perch\u00e9 \u011f";  // anche fuori da ogni tabella
const wchar_t* registro = nullptr;
int falliti = 0;

void esito(bool ok, const char* caso) {
  std::printf("%s %s\n", ok ? "ok     " : "FALLITO", caso);
  if (!ok) ++falliti;
}

bool titolo_e(const wchar_t* atteso) {
  wchar_t titolo[1024];
  const DWORD n = GetConsoleTitleW(titolo, 1024);
  return n < 1024 && std::wcscmp(titolo, atteso) == 0;
}

bool attendi_titolo(const wchar_t* atteso) {
  for (int i = 0; i < 600; ++i) {  // 30 secondi: Wine a volte parte lento
    if (titolo_e(atteso)) return true;
    Sleep(50);
  }
  return false;
}

struct Figlio {
  PROCESS_INFORMATION pi;
  HANDLE scrivi;  // l'ingresso del figlio, da qui
};

// registro.exe con l'ingresso da un tubo e l'uscita data; nessun altro argomento.
bool avvia(HANDLE uscita, DWORD opzioni, Figlio& f) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE leggi = nullptr;
  if (!CreatePipe(&leggi, &f.scrivi, &sa, 0)) return false;
  SetHandleInformation(f.scrivi, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = leggi;
  si.hStdOutput = uscita;
  si.hStdError = uscita;
  wchar_t riga[2048];
  std::swprintf(riga, 2048, L"\"%ls\"", registro);
  const BOOL ok =
      CreateProcessW(registro, riga, nullptr, nullptr, TRUE, opzioni, nullptr, nullptr, &si, &f.pi);
  CloseHandle(leggi);
  return ok != 0;
}

void batti(Figlio& f, const char* testo) {
  DWORD scritti = 0;
  WriteFile(f.scrivi, testo, static_cast<DWORD>(std::strlen(testo)), &scritti, nullptr);
}

DWORD fine(Figlio& f) {
  CloseHandle(f.scrivi);
  DWORD stato = 999;
  if (WaitForSingleObject(f.pi.hProcess, 30000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(f.pi.hProcess, &stato);
  }
  CloseHandle(f.pi.hProcess);
  CloseHandle(f.pi.hThread);
  return stato;
}

HANDLE nul() {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
}

// Una sessione: il nome della scuola nel titolo, anche un byte fuori da ogni sequenza UTF-8
// (nella tabella 1252 0xE8 e' la e con l'accento grave), poi E.
void sessione() {
  Figlio f;
  HANDLE uscita = nul();
  const UINT tabella = GetConsoleOutputCP();
  SetConsoleOutputCP(1252);
  if (!avvia(uscita, 0, f)) {
    esito(false, "sessione: registro.exe non parte");
    return;
  }
  esito(attendi_titolo(L"registro"), "sessione: \"registro\" finche' manca la scuola");
  batti(f, "Scuola Pascoli di Citt\xc3\xa0 \xc4\x9f\n");
  esito(attendi_titolo(L"registro - Scuola Pascoli di Citt\u00e0 \u011f"),
        "sessione: il nome della scuola, in UTF-8");
  batti(f, "X\n\nE\n");  // una scelta sbagliata, il nome di prima, l'uscita
  batti(f, "");
  const DWORD stato = fine(f);
  esito(stato == 0, "sessione: stato 0");
  esito(titolo_e(kPrima), "sessione: il titolo di prima dopo E");
  if (!avvia(uscita, 0, f)) return;
  batti(f, "Caff\xe8\n");
  esito(attendi_titolo(L"registro - Caff\u00e8"), "sessione: un byte sparso come nella console");
  batti(f, "E\n");
  fine(f);
  esito(titolo_e(kPrima), "sessione: il titolo di prima anche dopo la fine dell'ingresso");
  SetConsoleOutputCP(tabella);
  CloseHandle(uscita);
}

// L'uscita che non si scrive: il programma esce subito, con stato 1, e il titolo torna.
void uscita_perduta() {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE leggi = nullptr;
  HANDLE scrivi = nullptr;
  CreatePipe(&leggi, &scrivi, &sa, 0);
  CloseHandle(leggi);  // nessuno legge: la prima scrittura non riesce
  Figlio f;
  if (!avvia(scrivi, 0, f)) {
    esito(false, "uscita perduta: registro.exe non parte");
    return;
  }
  CloseHandle(scrivi);
  const DWORD stato = fine(f);
  esito(stato == 1, "uscita perduta: stato 1");
  esito(titolo_e(kPrima), "uscita perduta: il titolo di prima");
}

// Il gestore della prova tiene per se' Ctrl-C: lo stesso segnale chiude solo registro.
BOOL WINAPI tieni(DWORD /*segnale*/) {
  return TRUE;
}

// Ctrl-C alla console: registro lo chiude il sistema, dopo che il titolo e' tornato.
void interruzione() {
  Figlio f;
  HANDLE uscita = nul();
  if (!avvia(uscita, 0, f)) return;
  esito(attendi_titolo(L"registro"), "Ctrl-C: \"registro\" prima");
  SetConsoleCtrlHandler(tieni, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  DWORD stato = 999;
  if (WaitForSingleObject(f.pi.hProcess, 30000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(f.pi.hProcess, &stato);
  }
  // L'ingresso e' ancora aperto: finisce solo per Ctrl-C. Windows da' lo stato
  // STATUS_CONTROL_C_EXIT, Wine 0.
  esito(stato != 999, "Ctrl-C: registro finisce");
  esito(titolo_e(kPrima), "Ctrl-C: il titolo di prima");
  fine(f);
  CloseHandle(uscita);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  registro = argv[1];
  if (!SetConsoleTitleW(kPrima) || !titolo_e(kPrima)) {
    std::printf("la console non ha un titolo che si rilegge\n");
    return 3;
  }
  sessione();
  uscita_perduta();
  interruzione();
  return falliti == 0 ? 0 : 1;
}
