// La console come la vedono le schermate: pulire, fermarsi su un tasto, finire.
#pragma once

#include "console/uscita.h"

/// Prepara ingresso e uscita; da chiamare una volta, prima di ogni schermata.
void console_avvia();

/// Pulisce lo schermo; ogni schermata comincia cosi'.
void pulisci_schermo();

/// Scrive "Premere un tasto per continuare . . . " e, se l'ingresso e' una tastiera,
/// attende un tasto senza prenderlo dall'ingresso; poi va a capo.
void pausa();

/// Scrive quello che resta dell'uscita e termina il programma con lo stato dato.
[[noreturn]] void termina(int stato);
