// Tutto quello che dipende dalla piattaforma: ingresso, uscita, schermo e tastiera.
// Le schermate non lo vedono mai: passano da console.h e ingresso.h.
#pragma once

#include <cstddef>

#include "console/visibile.h"

/// Da chiamare una volta all'avvio: guarda che cosa sono ingresso e uscita.
void terminale_avvia();

/// Vero se l'ingresso standard e' la tastiera di un terminale.
bool terminale_ingresso_interattivo();

/// Vero se leggere l'ingresso ora non farebbe attendere (ci sono dati, la fine o un errore).
bool terminale_ingresso_pronto();

/// Quello che restituisce terminale_leggi quando l'ingresso non si puo' leggere.
constexpr std::size_t kLetturaGuasta = static_cast<std::size_t>(-1);

/// Legge al massimo n byte dall'ingresso standard, attendendo se non ce ne sono ancora; da un
/// terminale non va oltre l'a capo. 0 alla fine (anche di un ingresso chiuso), kLetturaGuasta
/// se l'ingresso non si legge.
std::size_t terminale_leggi(char* buf, std::size_t n);

/// Scrive tutti gli n byte sull'uscita standard; falso se non ci riesce.
bool terminale_scrivi(const char* buf, std::size_t n);

/// Scrive un messaggio sull'errore standard, senza buffer e senza controlli.
void terminale_scrivi_errore(const char* testo);

/// Vero se l'uscita standard e' un terminale (anche uno che non si sa pulire).
bool terminale_uscita_interattiva();

/// La codifica dei caratteri del terminale: dalla lingua dell'ambiente su POSIX, dalla
/// tabella codici della console su Windows.
Codifica terminale_codifica();

/// Vero se l'uscita standard e' un video che si puo' pulire.
bool terminale_uscita_video();

/// Pulisce il video; da chiamare solo se terminale_uscita_video() e' vero.
void terminale_pulisci();

/// Attende un tasto letto dal terminale stesso, senza eco: il tasto non entra nell'ingresso
/// del programma e i tasti battuti in anticipo non si perdono. I byte letti che non sono del
/// tasto vanno in avanzo (al massimo cap); restituisce quanti, e sono dell'ingresso.
/// Se il programma riparte dopo Ctrl-Z durante l'attesa chiama al_riprendere, poi attende ancora.
std::size_t terminale_attendi_tasto(char* avanzo, std::size_t cap, void (*al_riprendere)());

/// Rimette un byte letto dal terminale oltre la fine di una riga: lo prende la prossima
/// attesa di un tasto, o chi legge dopo (terminale_riletto).
void terminale_rimetti(unsigned char c);

/// Il byte rimesso con terminale_rimetti, tolto; -1 se non ce n'e'.
int terminale_riletto();

/// Il nome della scuola, in UTF-8 anche con byte fuori sequenza ("" finche' non c'e'): su
/// Windows, se la console ha un titolo, la finestra si chiama "registro - " e il nome, o solo
/// "registro"; su POSIX nulla.
void terminale_titolo(const char* scuola);

/// Subito prima di terminare con lo stato dato: su Windows, dopo un errore, se la finestra
/// si chiuderebbe con il programma attende un tasto perche' il messaggio resti leggibile,
/// poi rimette il titolo trovato; su POSIX nulla.
void terminale_congeda(int stato);

/// Rimette il terminale com'era all'inizio della protezione in corso (l'attesa di un tasto o
/// terminale_proteggi) e la chiude; senza protezione non fa nulla.
void terminale_ripristina();

#ifndef _WIN32
/// Per un editor di riga, prima che cambi i modi del terminale: fino a
/// terminale_fine_protezione un segnale che termina il programma rimette i modi di adesso e
/// scrive azzeramento (per esempio "\x1b[?2004l") sull'uscita standard.
void terminale_proteggi(const char* azzeramento);

/// Chiude la protezione senza toccare il terminale: l'editor l'ha gia' rimesso com'era.
void terminale_fine_protezione();
#endif
