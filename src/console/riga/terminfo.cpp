// terminfo da' le sequenze per puntatore: nessuna lunghezza puo' uscire da un nostro buffer.
#include "console/riga/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

// Le voci che Readline 8.2 copia con tgetstr in uno spazio suo di 2032 byte (in termcap:
// @7 DC E3 IC ce cl cr dc ei ic im kD kH kI kN kP kd ke kh kl kr ks ku le mm mo nd pc se
// so up vb vs ve), con i loro nomi di terminfo.
const char* const kCopiateDaReadline[] = {
    "kend",  "dch",   "E3",    "ich",  "el",    "clear", "cr",    "dch1",  "rmir",
    "ich1",  "smir",  "kdch1", "kll",  "kich1", "knp",   "kpp",   "kcud1", "rmkx",
    "khome", "kcub1", "kcuf1", "smkx", "kcuu1", "cub1",  "smm",   "rmm",   "cuf1",
    "pad",   "rmso",  "smso",  "cuu1", "flash", "cvvis", "cnorm",
};
constexpr std::size_t kSpazioDiReadline = 2032;
// Nessun terminale vero manda o chiede sequenze cosi' lunghe.
constexpr std::size_t kSequenzaMassima = 256;
// Spengono il tastierino in modo applicazione (enable-keypad) e il tasto Meta (enable-meta-key).
const char* const kSpegni[] = {"rmkx", "rmm"};

// La sequenza della voce nome, nullptr se il terminale non l'ha.
const char* sequenza(const char* nome) {
  char* v = tigetstr(nome);
  // -1 dice che nome non e' una sequenza.
  return reinterpret_cast<std::intptr_t>(v) == -1 ? nullptr : v;
}

bool sequenze_sicure() {
  std::size_t totale = 0;
  for (const char* nome : kCopiateDaReadline) {
    const char* v = sequenza(nome);
    if (v == nullptr) continue;
    const std::size_t n = std::strlen(v);
    if (n > kSequenzaMassima) return false;
    totale += n + 1;  // tgetstr le copia con il loro zero finale
  }
  return totale <= kSpazioDiReadline;
}

void prepara_azzeramento(char* dest, std::size_t cap) {
  std::size_t k = 0;
  for (const char* nome : kSpegni) {
    const char* v = sequenza(nome);
    if (v == nullptr) continue;
    const std::size_t n = std::strlen(v);
    if (k + n >= cap) continue;
    std::memcpy(dest + k, v, n);
    k += n;
  }
  dest[k] = '\0';
}

}  // namespace

VoceTerminale leggi_voce(const char* term) {
  VoceTerminale voce;
  int errore = 0;
  if (setupterm(term, STDOUT_FILENO, &errore) != 0) return voce;  // OK di curses vale 0
  voce.trovata = true;
  voce.sicura = sequenze_sicure();
  if (voce.sicura) {
    prepara_azzeramento(voce.azzeramento, sizeof voce.azzeramento);
    // Resta la voce in uso: il tgetent di Readline, con lo stesso nome e lo stesso fd, la
    // riprende invece di rileggerla dal database.
    return voce;
  }
  del_curterm(cur_term);
  return voce;
}
