#include "console/riga/completa.h"

#include <readline/readline.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "console/riga/mappe.h"
#include "console/testo/normale.h"

namespace {

struct Stato {
  Nomi nomi;                    // quelli che Tab completa nella riga di adesso
  std::size_t prossimo = 0;     // il primo nome non ancora offerto
  char battuto[kPostoNormale];  // il testo da completare, in NFC come i nomi
  std::size_t n = 0;            // i suoi byte
};
Stato completa;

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
  // I nomi sono tenuti in NFC: si confrontano con la forma NFC di quello che e' battuto.
  if (stato == 0) {
    completa.prossimo = 0;
    completa.n = std::min(std::strlen(testo), sizeof completa.battuto - 1);
    std::memcpy(completa.battuto, testo, completa.n);
    completa.battuto[completa.n] = '\0';
    const std::size_t m = normalizza(completa.battuto, completa.n, sizeof completa.battuto);
    if (m != kNonCiSta) completa.n = m;  // se la forma non ci sta, resta com'e' battuto
  }
  while (completa.prossimo < completa.nomi.n) {
    const char* p = completa.nomi.testi[completa.prossimo++];
    if (*p != '\0' && comincia_con(p, completa.battuto, completa.n)) return strdup(p);
  }
  return nullptr;
}

// Tab completa la riga intera con i nomi dati, senza aggiungere nulla dopo.
char** completa_riga(const char* testo, int /*inizio*/, int /*fine*/) {
  rl_attempted_completion_over = 1;
  rl_completion_suppress_append = 1;
  rl_completion_append_character = '\0';
  if (completa.nomi.testi == nullptr) return nullptr;
  return rl_completion_matches(testo, prossima_parola);
}

char* nessun_nome(const char* /*testo*/, int /*stato*/) {
  return nullptr;
}

}  // namespace

void completa_avvia() {
  rl_attempted_completion_function = completa_riga;
  rl_completion_entry_function = nessun_nome;
  rl_completer_word_break_characters = "";  // la parola e' la riga intera
}

void completa_con(Nomi nomi) {
  completa.nomi = nomi;
}

void completa_lega_tab() {
  rl_command_func_t* tab = completa.nomi.testi != nullptr ? rl_complete : rl_insert;
  rl_bind_key_in_map('\t', tab, rl_get_keymap_by_name("emacs"));
  rl_bind_key_in_map('\t', tab, rl_get_keymap_by_name("vi-insert"));
}
