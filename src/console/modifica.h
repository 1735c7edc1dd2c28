// La modifica della riga al terminale: frecce, Home/Fine, Canc, cronologia e Tab.
// Su un terminale POSIX e' GNU Readline; altrove (la console di Windows ha la sua, un
// ingresso che non e' un terminale non ne ha bisogno) non c'e' e le righe si leggono come sono.
#pragma once

#include <cstddef>

/// Le parole che Tab puo' completare: la k-esima da 0, nullptr dopo l'ultima.
using Parole = const char* (*)(int k);

/// Da chiamare una volta, dopo terminale_avvia: usa la modifica solo se ingresso e uscita
/// sono un terminale che la sa mostrare.
void modifica_avvia();

/// Un avviso da mostrare prima della prima schermata (un inputrc che include se stesso),
/// una volta sola; poi nullptr.
const char* modifica_avviso();

/// Vero se le righe nuove arrivano dalla modifica.
bool modifica_attiva();

/// Scrive l'uscita in attesa e legge una riga nuova con la modifica. Mette in buf al
/// massimo n byte della riga e del suo a capo; il resto arriva alle chiamate seguenti.
/// 0 alla fine dell'ingresso (Ctrl-D su una riga vuota), kLetturaGuasta (terminale.h) se
/// il terminale non si legge piu'.
std::size_t modifica_leggi(char* buf, std::size_t n);

/// Rimette un byte letto dal terminale davanti alla prossima riga, dove si vede e si modifica.
void modifica_rimetti(char c);

/// Le parole che Tab completa alla prossima riga letta con la modifica; nullptr: Tab si
/// inserisce com'e'. Vale per una riga sola.
void modifica_completa_con(Parole parole);
