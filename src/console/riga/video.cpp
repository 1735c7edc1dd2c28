#include "console/riga/video.h"

#include <readline/readline.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/terminale/terminale.h"
#include "console/testo/utf8.h"
#include "console/uscita/uscita.h"

namespace {

// Meno colonne di cosi' Readline non sa dove mettere il cursore (e in 2 divide per zero).
const int kColonneMinime = 10;
// COLUMNS e LINES valgono solo se il terminale non dice la sua misura, e non oltre.
const long kMisuraMassima = 1000;

struct Stato {
  bool semplice = false;            // Readline come su un terminale senza sequenze (dumb)
  bool pronta = false;              // rl_initialize e' gia' stata chiamata
  long colonne_ambiente = 0;        // COLUMNS all'avvio, 0 se non dice nulla
  long righe_ambiente = 0;          // LINES all'avvio, 0 se non dice nulla
  int righe_finestra = 24;          // l'ultima misura
  bool scorrimento_utente = false;  // horizontal-scroll-mode come lo vuole l'inputrc
  char invito[512];                 // l'invito dato a Readline
};
Stato video;

long misura_dall_ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  if (v == nullptr || *v < '1' || *v > '9') return 0;
  long n = 0;
  for (; *v >= '0' && *v <= '9'; ++v) {
    n = n * 10 + (*v - '0');
    if (n > kMisuraMassima) return kMisuraMassima;
  }
  return *v == '\0' ? n : 0;
}

// L'orizzontale serve dove una riga che va a capo non si puo' ridisegnare.
void imponi_scorrimento() {
  const bool acceso = video.semplice || video.righe_finestra == 1 || video.scorrimento_utente;
  rl_variable_bind("horizontal-scroll-mode", acceso ? "on" : "off");
}

}  // namespace

void video_avvia(bool semplice) {
  video.semplice = semplice;
  video.colonne_ambiente = misura_dall_ambiente("COLUMNS");
  video.righe_ambiente = misura_dall_ambiente("LINES");
  video_misura();
}

void video_pronta() {
  video.pronta = true;
}

// La misura la prende il programma e la da' a Readline, anche nell'ambiente: Readline
// rilegge COLUMNS e LINES da se' (rl_prefer_env_winsize) e li deve trovare uguali.
void video_misura() {
  const Finestra f = terminale_finestra();
  long righe = f.righe;
  long colonne = f.colonne;
  if (righe == 0) righe = video.righe_ambiente != 0 ? video.righe_ambiente : 24;
  if (colonne == 0) colonne = video.colonne_ambiente != 0 ? video.colonne_ambiente : 80;
  colonne = std::max(colonne, static_cast<long>(kColonneMinime));
  video.righe_finestra = static_cast<int>(righe);
  char numero[24];
  (void)std::snprintf(numero, sizeof numero, "%ld", colonne);
  setenv("COLUMNS", numero, 1);
  (void)std::snprintf(numero, sizeof numero, "%ld", righe);
  setenv("LINES", numero, 1);
  if (!video.pronta) return;  // rl_initialize le trovera' nell'ambiente
  rl_set_screen_size(static_cast<int>(righe), static_cast<int>(colonne));
  imponi_scorrimento();
}

void video_scorrimento(bool utente) {
  video.scorrimento_utente = utente;
  imponi_scorrimento();
}

bool video_scorrimento_utente() {
  return video.scorrimento_utente;
}

const char* video_invito() {
  std::size_t n = 0;
  const char* r = uscita_ultima_riga(&n);
  const std::size_t k = riga_a_colonne(r, n, video.invito, sizeof video.invito - 1);
  video.invito[k] = '\0';  // un invito piu' lungo di cosi' si tronca
  return video.invito;
}

// L'invito lo riscrive Readline, con gli spazi al posto delle tabulazioni: cosi' sa dove va
// a capo anche in una finestra piu' stretta dell'invito.
int video_ridisegna(int /*quanti*/, int /*tasto*/) {
  video_misura();  // anche una finestra cambiata mentre il programma era fermo
  uscita_ridisegna_senza_invito();
  rl_set_prompt(video.invito);  // dove l'invito va a capo dipende dalla larghezza, forse nuova
  rl_on_new_line();
  rl_redisplay();
  return 0;
}
