#include "console/riga/mappe.h"

#include <readline/readline.h>

#include <cstddef>
#include <cstring>

#include "console/riga/filtro.h"
#include "console/riga/inputrc.h"
#include "console/riga/video.h"
#include "console/terminale/terminale.h"

namespace {

// Tasti che non modificano nulla: F1-F12 (anche nella forma della console di Linux),
// Ins, PagSu, PagGiu. Readline ne inserirebbe un pezzo come testo, e /etc/inputrc di
// Debian lega Ins a quoted-insert, che metterebbe nel nome la sequenza del tasto dopo.
// Ctrl-S e Ctrl-Q, che chi viene da Windows preme per abitudine: ne' ricerca ne' flusso.
const char* const kTastiMuti[] = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[11~", "\x1b[12~", "\x1b[13~",
    "\x1b[14~", "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~",
    "\x1b[23~", "\x1b[24~", "\x1b[[A",  "\x1b[[B",  "\x1b[[C",  "\x1b[[D",  "\x1b[[E",
    "\x1b[2~",  "\x1b[5~",  "\x1b[6~",  "\x13",     "\x11",
};
const char* const kMappe[] = {"emacs", "vi-insert", "vi-command"};

// Impostazioni dell'utente che il programma non puo' lasciare: incollare tra parentesi
// bloccherebbe i tasti, e il completamento non deve mai fermarsi su domande in inglese.
const char* const kImposte[][2] = {
    {"enable-bracketed-paste", "off"},    {"page-completions", "off"},
    {"completion-query-items", "1000"},   {"colored-stats", "off"},
    {"colored-completion-prefix", "off"},
};
// Ogni byte alto e' parte di una lettera, non un Meta: in UTF-8 come con una codifica a un byte.
const char* const kOtto[][2] = {
    {"input-meta", "on"}, {"convert-meta", "off"}, {"output-meta", "on"}};

// Readline tiene una sottomappa nel campo della funzione.
Keymap sottomappa(const KEYMAP_ENTRY& e) {
  return reinterpret_cast<Keymap>(e.function);
}

// Legare sequenza a funzione in mappa, come rl_bind_keyseq_in_map: se la sequenza ha gia' le
// sue sottomappe e finisce su una funzione basta cambiare quella, senza tradurre la sequenza.
// Le sequenze sono byte semplici, senza barre rovesciate: la traduzione non le cambierebbe.
void lega(const char* sequenza, rl_command_func_t* funzione, Keymap mappa) {
  Keymap m = mappa;
  const char* c = sequenza;
  for (; c[1] != '\0'; ++c) {
    const KEYMAP_ENTRY& e = m[static_cast<unsigned char>(*c)];
    if (e.type != ISKMAP || e.function == nullptr) break;
    m = sottomappa(e);
  }
  KEYMAP_ENTRY& ultimo = m[static_cast<unsigned char>(*c)];
  if (c[1] == '\0' && ultimo.type == ISFUNC) {
    ultimo.function = funzione;
    return;
  }
  // Una sottomappa da creare, un'altra da coprire o una macro: come fa Readline.
  rl_bind_keyseq_in_map(sequenza, funzione, mappa);
}

// Al posto di ogni legame di una funzione di Readline, in una mappa e nelle sue sottomappe,
// quello del programma (nessuno, dove la funzione e' nullptr).
struct Cambio {
  rl_command_func_t* vecchia;  // la funzione di Readline
  rl_command_func_t* nuova;    // quella che la sostituisce, o nullptr
};

// Un giro solo per mappa, con tutte le funzioni insieme: cercarle una alla volta con
// rl_invoking_keyseqs_in_map rifarebbe lo stesso giro per ciascuna.
void cambia(Keymap mappa, const Cambio* cambi, std::size_t n) {
  for (int k = 0; k < KEYMAP_SIZE; ++k) {
    KEYMAP_ENTRY& e = mappa[k];
    if (e.type == ISKMAP) {
      if (e.function != nullptr) cambia(sottomappa(e), cambi, n);
      continue;
    }
    // Le sottomappe sono quasi tutte vuote: una voce vuota non si confronta.
    if (e.type != ISFUNC || e.function == nullptr) continue;
    for (std::size_t i = 0; i < n; ++i) {
      if (e.function == cambi[i].vecchia) {
        e.function = cambi[i].nuova;
        break;
      }
    }
  }
}

// C-x C-r rilegge l'inputrc: poi le impostazioni del programma tornano a valere.
int rileggi(int quanti, int tasto) {
  if (!inputrc_sicuro()) {
    rl_ding();
    return 0;
  }
  // L'inputrc riletto dice il suo scorrimento; senza, vale quello che diceva prima.
  rl_variable_bind("horizontal-scroll-mode", video_scorrimento_utente() ? "on" : "off");
  rl_re_read_init_file(quanti, tasto);
  mappe_imponi();
  return 0;
}

const Cambio kCambi[] = {
    // I segni di un'incollatura restano sequenze che non fanno nulla: il filtro le scarta.
    {rl_bracketed_paste_begin, nullptr},
    // L'espansione di ~utente cercherebbe nel database degli utenti.
    {rl_tilde_expand, nullptr},
    {rl_vi_tilde_expand, nullptr},
    {rl_re_read_init_file, rileggi},
    {rl_quoted_insert, filtro_cita},
};

// Quando Readline prepara il terminale: incollare tra parentesi resta spento, qualunque
// cosa abbia detto l'inputrc.
void prepara_terminale(int meta) {
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_prep_terminal(meta);
  terminale_senza_flusso();
  // Readline ha appena legato di nuovo il tasto lnext del terminale (Ctrl-V) a quoted-insert,
  // nel primo livello di una mappa sola (vi-insert in vi, altrimenti quella in uso). Ogni
  // altro quoted-insert l'ha gia' tolto mappe_imponi: basta cercare li'.
  Keymap mappa = rl_editing_mode == 0 ? rl_get_keymap_by_name("vi-insert") : rl_get_keymap();
  for (int c = 0; c < KEYMAP_SIZE - 1; ++c)
    if (mappa[c].type == ISFUNC && mappa[c].function == rl_quoted_insert)
      mappa[c].function = filtro_cita;
}

}  // namespace

bool variabile_accesa(const char* nome) {
  const char* v = rl_variable_value(nome);
  return v != nullptr && std::strcmp(v, "on") == 0;
}

void mappe_avvia() {
  rl_prep_term_function = prepara_terminale;
  // Meta-Invio passerebbe al modo vi di nascosto, dopo un Esc battuto per pulire la riga:
  // il modo cambia solo se lo chiede l'inputrc.
  const Keymap emacs = rl_get_keymap_by_name("emacs");
  rl_bind_keyseq_in_map("\x1b\r", nullptr, emacs);
  rl_bind_keyseq_in_map("\x1b\n", nullptr, emacs);
}

void mappe_imponi() {
  for (const auto& v : kImposte) rl_variable_bind(v[0], v[1]);
  for (const auto& v : kOtto) rl_variable_bind(v[0], v[1]);
  video_scorrimento(variabile_accesa("horizontal-scroll-mode"));
  for (const char* nome : kMappe) {
    Keymap mappa = rl_get_keymap_by_name(nome);
    cambia(mappa, kCambi, sizeof kCambi / sizeof kCambi[0]);
    for (const char* t : kTastiMuti) lega(t, filtro_muto, mappa);
    lega("\x0c", video_ridisegna, mappa);
  }
  rl_bind_keyseq_in_map(kSequenzaSvuota, filtro_svuota, rl_get_keymap_by_name("emacs"));
}
