// Tab alla ricerca: completa la riga intera con i nomi dati, mai con nomi di file o di utenti.
#pragma once

#include "console/testo/testo.h"

/// Da chiamare una volta, dopo rl_initialize: Readline completa da qui.
void completa_avvia();

/// I nomi della prossima riga; senza elenco (testi nullptr) Tab si inserisce com'e'.
void completa_con(Nomi nomi);

/// Lega Tab al completamento se c'e' un elenco, anche vuoto; se no a una tabulazione.
void completa_lega_tab();
