// Le impostazioni e i legami di Readline che il programma non lascia all'inputrc
// dell'utente: imposti dopo ogni sua lettura, anche con C-x C-r.
#pragma once

/// Da chiamare una volta, prima di rl_initialize: il gancio che prepara il terminale a ogni
/// riga, e i legami che l'inputrc trova gia' tolti.
void mappe_avvia();

/// Impone impostazioni e legami del programma; da chiamare dopo ogni lettura dell'inputrc.
void mappe_imponi();

/// Vero se la variabile di Readline nome vale "on".
bool variabile_accesa(const char* nome);
