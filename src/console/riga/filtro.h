// Il filtro dei tasti, al posto di rl_getc: legge ogni byte da terminale_byte e da' a
// Readline solo i tasti che fanno qualcosa; una sequenza che non fa nulla non le arriva, e
// non ne inserisce la coda come testo.
#pragma once

#include <cstdio>

#include "console/testo/codifica.h"

/// Da chiamare una volta: la codifica della tastiera e il tasto che chiude l'ingresso
/// (VEOF), -1 se spento.
void filtro_avvia(Codifica codifica, int tasto_fine);

/// Il prossimo byte per Readline (rl_getc_function): EOF alla fine, READERR se il terminale
/// non si legge.
int filtro_leggi(FILE* f);

/// 1 se Readline ha un byte senza attendere (rl_input_available_hook).
int filtro_in_attesa();

/// Ctrl-V (quoted-insert) di Readline, sapendo che aspetta il suo tasto: se il filtro lo
/// scarta, Ctrl-V finisce senza inserire nulla.
int filtro_cita(int quanti, int tasto);

/// Vero se il terminale non si e' piu' potuto leggere: non e' una fine normale.
bool filtro_guasto();

/// Il comando dei tasti muti: non fa nulla. Il filtro non da' a Readline i tasti legati a lui,
/// nemmeno dopo Ctrl-V.
int filtro_muto(int quanti, int tasto);

/// La sequenza che il filtro da' a Readline per Esc da solo, in emacs fra due comandi: va
/// legata a filtro_svuota.
constexpr char kSequenzaSvuota[] = "\x1b[9999~";

/// Toglie tutta la riga, come Esc alla console di Windows.
int filtro_svuota(int quanti, int tasto);
