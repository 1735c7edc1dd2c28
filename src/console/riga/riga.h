// riga/: la modifica della riga al terminale, con GNU Readline: la colla con Readline, il
// filtro dei tasti, il completamento, l'inputrc e la catena dei suoi $include, il controllo
// della voce di terminfo, le funzioni getpw* che non trovano nessuno, e la lettura senza
// Readline (assente.cpp). Sta sopra uscita/ (Readline scrive nella stessa scrittura del
// resto) e terminale/ (ogni byte lo legge il filtro da terminale_byte, mai rl_getc), e sotto
// la console. Le sole chiamate verso l'alto sono i ganci che Readline vuole, e stanno qui.
// Readline tocca da se' quello che altrove ha un solo padrone, e qui lo si guida: i modi del
// terminale con il gancio di preparazione, la lingua con LC_ALL nell'ambiente, TERM con
// rl_terminal_name sempre dato, i segnali con rl_catch_signals e rl_catch_sigwinch a 0.
#pragma once

#include <cstddef>

#include "console/testo/testo.h"

struct Terminale;

/// Da chiamare una volta, con quello che il terminale sa fare: usa la modifica solo se
/// ingresso e uscita sono un terminale che la sa mostrare.
void riga_avvia(const Terminale& t);

/// Un avviso da mostrare prima della prima schermata (un inputrc che include se stesso),
/// una volta sola; poi nullptr.
const char* riga_avviso();

/// Vero se le righe nuove arrivano dalla modifica.
bool riga_attiva();

/// Scrive l'uscita in attesa e legge una riga nuova con la modifica. Mette in buf al
/// massimo n byte della riga e del suo a capo; il resto arriva alle chiamate seguenti.
/// 0 alla fine dell'ingresso, kLetturaGuasta (terminale.h) se il terminale non si legge piu'.
std::size_t riga_leggi(char* buf, std::size_t n);

/// I nomi che Tab completa alla prossima riga letta con la modifica; senza elenco (testi
/// nullptr) Tab si inserisce com'e'. Vale per una riga sola.
void riga_completa_con(Nomi nomi);
