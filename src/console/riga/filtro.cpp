#include "console/riga/filtro.h"

#include <readline/readline.h>

#include <algorithm>
#include <cstring>

#include "console/riga/video.h"
#include "console/terminale/terminale.h"

namespace {

// Il carattere con cui comincia ogni sequenza di un tasto speciale.
const int kEsc = 0x1b;

struct Stato {
  Codifica codifica;    // della tastiera
  int tasto_fine = -1;  // il carattere VEOF del terminale, -1 se spento
  char coda[64];        // i byte di un tasto gia' filtrato che Readline riceve dopo il primo
  std::size_t coda_inizio = 0;  // il prossimo byte della coda
  std::size_t coda_fine = 0;    // dopo l'ultimo
  bool citando = false;         // Ctrl-V aspetta il tasto da mettere com'e'
  bool guasto = false;          // il terminale non si legge piu'
  bool da_mostrare = false;     // un tasto scartato: Readline forse non ha ridisegnato dopo
};
Stato filtro;

// Il prossimo byte del terminale, senza limite di tempo. Dopo un tasto scartato, prima di
// attendere, la riga a video si aggiorna: non deve restare indietro l'eco di quello che
// Readline ha preso insieme a lui. Dopo fg la shell ha scritto sul video, e una finestra
// cambiata ha rifatto le righe a modo suo: tutta la schermata di nuovo, come Ctrl-L.
int tasto_dal_terminale() {
  for (;;) {
    if (filtro.da_mostrare && !terminale_ingresso_pronto()) {
      rl_redisplay();
      filtro.da_mostrare = false;
    }
    const Byte b = terminale_byte(-1);
    switch (b.che) {
      case Byte::byte:
        return b.c;
      case Byte::ripreso:
      case Byte::ridimensionato:
        video_ridisegna(0, 0);
        continue;
      case Byte::guasto:
        return READERR;
      case Byte::fine:
      case Byte::scaduto:
        return EOF;
    }
  }
}

// Un byte letto che non era del tasto prima di lui: torna come tasto nuovo.
void rimetti(int c) {
  if (c >= 0) terminale_rimetti(static_cast<unsigned char>(c));
}

TastoLetto leggi_tasto(unsigned char primo) {
  return terminale_finisci_tasto(primo, filtro.codifica.a_un_byte, true);
}

// Vero se la sequenza intera fa qualcosa nella mappa in uso: e' legata, e non a un tasto muto.
bool legata(const TastoLetto& t) {
  if (t.tenuti != t.tutti) return false;
  int tipo = 0;
  rl_command_func_t* f = rl_function_of_keyseq(t.byte, rl_get_keymap(), &tipo);
  return f != nullptr && f != filtro_muto && tipo != ISKMAP;
}

// Vero se il byte c da solo e' legato a un tasto muto nella mappa in uso.
bool muto(int c) {
  const Keymap mappa = rl_get_keymap();
  return mappa[c].type == ISFUNC && mappa[c].function == filtro_muto;
}

// Gli n byte di s vanno a Readline prima di ogni altro (un tasto non ne ha mai di piu').
void accoda(const char* s, std::size_t n) {
  n = std::min(n, sizeof filtro.coda);
  std::memcpy(filtro.coda, s, n);
  filtro.coda_inizio = 0;
  filtro.coda_fine = n;
}

// Il tasto va a Readline com'e': il primo byte ora, gli altri dopo.
int passa(const TastoLetto& t) {
  accoda(t.byte + 1, t.tenuti - 1);
  return static_cast<unsigned char>(t.byte[0]);
}

bool in_emacs() {
  return rl_editing_mode == 1;
}

// Vero se Readline aspetta il prossimo comando, non il seguito di uno cominciato.
bool fra_due_comandi() {
  const unsigned long dentro = RL_STATE_MOREINPUT | RL_STATE_MULTIKEY | RL_STATE_ISEARCH |
                               RL_STATE_NSEARCH | RL_STATE_SEARCH | RL_STATE_NUMERICARG |
                               RL_STATE_CHARSEARCH;
  return (rl_readline_state & dentro) == 0;
}

// Vero se Esc da solo toglie la riga: in emacs, fra due comandi.
bool esc_svuota() {
  return in_emacs() && fra_due_comandi() && !filtro.citando;
}

// ESC: un tasto da solo, Alt con un altro tasto, o una sequenza. Una sequenza che non fa
// nulla si scarta intera, di qualunque lunghezza; una interrotta anche, ma il byte che l'ha
// interrotta torna al filtro. In emacs fra due comandi Esc da solo, o seguito subito da
// Invio, toglie la riga, e il tasto dopo e' un tasto suo.
int filtra_esc() {
  const TastoLetto t = leggi_tasto(kEsc);
  if (t.tutti > 1) {
    rimetti(t.altro);
    return t.intero && legata(t) ? passa(t) : -1;
  }
  // In emacs Esc seguito da una sequenza intera e' quel tasto (Esc e poi Home va a Home).
  if (t.altro == kEsc && in_emacs()) {
    const TastoLetto s = leggi_tasto(kEsc);
    rimetti(s.altro);
    if (s.tutti > 1 && s.intero) return legata(s) ? passa(s) : -1;
    if (s.tutti == 1) accoda("\x1b", 1);
    return kEsc;
  }
  rimetti(t.altro);
  if (esc_svuota() && (t.altro < 0 || t.altro == '\r' || t.altro == '\n'))
    accoda(kSequenzaSvuota + 1, sizeof kSequenzaSvuota - 2);
  return kEsc;
}

// I byte che non fanno una lettera ben formata valgono ciascuno come la lettera di Latin-1
// che scrivono: cosi' nella riga di Readline c'e' sempre UTF-8 che sa leggere. I controlli
// C1 (da 0x80 a 0x9F) restano fuori, come quelli battuti interi.
int come_latin1(const TastoLetto& t) {
  char lettere[2 * sizeof t.byte];
  std::size_t n = 0;
  for (std::size_t k = 0; k < t.tenuti; ++k) {
    const auto b = static_cast<unsigned char>(t.byte[k]);
    if (b < 0xa0) continue;
    lettere[n++] = static_cast<char>(b < 0xc0 ? 0xc2 : 0xc3);
    lettere[n++] = static_cast<char>(b < 0xc0 ? b : b - 0x40);
  }
  if (n == 0) return -1;
  accoda(lettere + 1, n - 1);
  return static_cast<unsigned char>(lettere[0]);
}

int filtra_alto(unsigned char c) {
  if (filtro.codifica.a_un_byte) {
    const char b = static_cast<char>(c);
    return controllo_da_non_inserire(&b, 1, filtro.codifica) ? -1 : c;
  }
  // Il resto della lettera si attende senza limite: intanto si vede quello che c'e'.
  if (!terminale_ingresso_pronto()) rl_redisplay();
  const TastoLetto t = leggi_tasto(c);
  rimetti(t.altro);
  if (!t.intero || t.tutti == 1) return come_latin1(t);
  return controllo_da_non_inserire(t.byte, t.tenuti, filtro.codifica) ? -1 : passa(t);
}

// Un a capo di Windows incollato ("\r\n") e' un a capo solo.
int filtra_ritorno() {
  if (terminale_ingresso_pronto()) {
    const Byte b = terminale_byte(0);
    if (b.che == Byte::byte && b.c != '\n') rimetti(b.c);
  }
  return '\r';
}

// Ctrl-D su una riga vuota non chiude: Readline lo prenderebbe come la fine prima di ogni
// legame, e a meta' dell'inserimento si perderebbe tutto l'elenco.
bool fine_da_scartare(int c) {
  return c == filtro.tasto_fine && rl_end == 0 && fra_due_comandi();
}

// Un tasto del terminale dato al filtro: il byte per Readline, o -1 se non gli arriva nulla.
int filtra(int c) {
  if (c == kEsc) return filtra_esc();
  if (c >= 0x80) return filtra_alto(static_cast<unsigned char>(c));
  if (c == '\r') return filtra_ritorno();
  if (fine_da_scartare(c)) {
    rl_ding();
    return -1;
  }
  return muto(c) ? -1 : c;
}

}  // namespace

void filtro_avvia(Codifica codifica, int tasto_fine) {
  filtro.codifica = codifica;
  filtro.tasto_fine = tasto_fine;
}

int filtro_leggi(FILE* /*f*/) {
  for (;;) {
    if (filtro.coda_inizio < filtro.coda_fine)
      return static_cast<unsigned char>(filtro.coda[filtro.coda_inizio++]);
    const int c = tasto_dal_terminale();
    if (c < 0) {
      if (c == READERR) filtro.guasto = true;
      return c;  // la fine, o un guasto: li deve vedere Readline
    }
    const int r = filtra(c);
    if (r != -1) return r;
    filtro.da_mostrare = true;
    if (filtro.citando) return EOF;  // a quoted-insert: nessun tasto, nulla da inserire
  }
}

int filtro_in_attesa() {
  return filtro.coda_inizio < filtro.coda_fine || terminale_ingresso_pronto() ? 1 : 0;
}

int filtro_cita(int quanti, int tasto) {
  filtro.citando = true;
  const int r = rl_quoted_insert(quanti, tasto);
  filtro.citando = false;
  return r;
}

bool filtro_guasto() {
  return filtro.guasto;
}

int filtro_muto(int /*quanti*/, int /*tasto*/) {
  return 0;
}

int filtro_svuota(int /*quanti*/, int /*tasto*/) {
  rl_delete_text(0, rl_end);
  rl_point = 0;
  return 0;
}
