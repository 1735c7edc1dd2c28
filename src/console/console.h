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

/// Il nome della scuola e' cambiato ("" finche' non c'e'): dove si puo', come nel titolo
/// della finestra su Windows, lo si mostra anche fuori dalle schermate.
void console_nome_scuola(const char* nome);

/// Scrive quello che resta dell'uscita e termina il programma con lo stato dato; su Windows,
/// dopo un errore in una finestra che si chiuderebbe subito, prima attende un tasto.
[[noreturn]] void termina(int stato);
