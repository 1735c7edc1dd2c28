// La copia di quello che e' a video dall'ultima pulizia, che i ridisegni riscrivono. Se si
// riempie tiene la parte piu' recente. Solo uscita.cpp la scrive.
#pragma once

#include <cstddef>

/// Aggiunge n byte in fondo alla copia.
void schermata_aggiungi(const char* testo, std::size_t n);

/// Svuota la copia: comincia una schermata nuova.
void schermata_svuota();

/// Tutta la copia: n byte.
const char* schermata_testo(std::size_t* n);

/// L'ultima riga non finita della copia: n byte.
const char* schermata_ultima_riga(std::size_t* n);

/// Vero se la copia e' vuota o finisce con un a capo.
bool schermata_a_inizio_riga();
