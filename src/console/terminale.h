// Tutto quello che dipende dalla piattaforma: ingresso, uscita, schermo e tastiera.
// Le schermate non lo vedono mai: passano da console.h e ingresso.h.
#pragma once

#include <cstddef>

/// Da chiamare una volta all'avvio: guarda che cosa sono ingresso e uscita.
void terminale_avvia();

/// Vero se l'ingresso standard e' la tastiera di un terminale.
bool terminale_ingresso_interattivo();

/// Vero se leggere l'ingresso ora non farebbe attendere (ci sono dati, la fine o un errore).
bool terminale_ingresso_pronto();

/// Legge al massimo n byte dall'ingresso standard; 0 alla fine o se l'ingresso non si legge.
std::size_t terminale_leggi(char* buf, std::size_t n);

/// Scrive tutti gli n byte sull'uscita standard; falso se non ci riesce.
bool terminale_scrivi(const char* buf, std::size_t n);

/// Scrive un messaggio sull'errore standard, senza buffer e senza controlli.
void terminale_scrivi_errore(const char* testo);

/// Vero se l'uscita standard e' un video che si puo' pulire.
bool terminale_uscita_video();

/// Pulisce il video; da chiamare solo se terminale_uscita_video() e' vero.
void terminale_pulisci();

/// Attende un tasto letto dal terminale stesso, senza eco: il tasto non entra
/// nell'ingresso del programma e i tasti battuti in anticipo non si perdono.
void terminale_attendi_tasto();

/// Rimette il terminale com'era prima dell'attesa di un tasto; chiamarla di nuovo non fa nulla.
void terminale_ripristina();
