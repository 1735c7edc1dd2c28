// La console come la vedono le schermate e main: pulire, fermarsi su un tasto, leggere le
// risposte, scrivere, finire. E' l'unica intestazione della console che le schermate
// includono, e non mostra nulla della piattaforma. Sotto di lei, in una sola direzione:
// riga/ (la modifica della riga), uscita/ (il buffer e la copia della schermata),
// terminale/ (la piattaforma) e testo/ (le regole sui byte). Qui sta la politica delle
// schermate: la fine dell'ingresso, la forma NFC e il controllo della lunghezza, la pausa.
#pragma once

#include <cstddef>

#include "console/testo/testo.h"
#include "console/uscita/uscita.h"

/// Guarda che cosa sono ingresso e uscita; la prima cosa del programma, prima di ogni
/// scrittura. Non tocca il terminale.
void console_avvia();

/// Prepara la tastiera per le schermate (la modifica della riga); dopo console_avvia,
/// prima della prima schermata.
void console_apri();

/// Pulisce lo schermo; ogni schermata comincia cosi'.
void pulisci_schermo();

/// Scrive "Premere un tasto per continuare . . . " e, se l'ingresso e' una tastiera,
/// attende un tasto senza prenderlo dall'ingresso; poi va a capo.
void pausa();

/// Il nome della scuola e' cambiato ("" finche' non c'e'): dove si puo', come nel titolo
/// della finestra su Windows, lo si mostra anche fuori dalle schermate.
void console_nome_scuola(const char* nome);

/// Scrive un messaggio sull'errore standard, subito e senza buffer.
void scrivi_errore(const char* testo);

/// Scrive quello che resta dell'uscita e termina il programma con lo stato dato; su Windows,
/// dopo un errore, in una finestra che si chiuderebbe subito, prima attende un tasto.
[[noreturn]] void termina(int stato);

// Le letture. Alla fine dell'ingresso ciascuna va a capo e termina il programma con stato
// 0: nessuna schermata gira mai su un ingresso finito. Se l'ingresso non si legge, lo dice
// sull'errore standard e termina con stato 1.

/// Scarta il resto della riga in attesa, a capo compreso; se non c'e' nulla in attesa non fa
/// niente.
void scarta_resto_riga();

/// Legge un carattere, saltando spazi e righe vuote.
char leggi_carattere();

/// Legge un intero. Falso se non era un numero (la riga e' gia' scartata) o se usciva da int.
bool leggi_intero(int* valore);

/// Legge una riga, che porta in NFC. Se ha al massimo massimo caratteri (uno zero vale uno)
/// la mette in campo (cap byte) e restituisce vero; se no dice che e' troppo lunga e
/// restituisce falso: campo non cambia e la riga e' gia' scartata.
bool leggi_nel_campo(char* campo, std::size_t cap, std::size_t massimo);

/// Come leggi_nel_campo, ma legge una parola; il resto della riga di una parola rifiutata va
/// perso.
bool leggi_parola_nel_campo(char* campo, std::size_t cap, std::size_t massimo);

/// Come e' andata la lettura di un testo che si puo' lasciare com'era.
enum class Lettura { presa, lasciata, rifiutata };

/// Come leggi_nel_campo, ma una riga che non terrebbe nulla (vuota, di soli spazi e
/// tabulazioni di qualunque lunghezza, o con uno zero in testa) lascia il campo com'era.
Lettura leggi_o_lascia(char* campo, std::size_t cap, std::size_t massimo);

/// Legge una riga, la porta in NFC e ne mette in campo (cap byte) al massimo i primi massimo
/// caratteri. Se la riga si batte con la modifica, Tab la completa con i nomi dati.
void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo, Nomi nomi);

/// Come leggi_riga_tagliata, ma legge una parola intera e senza completamento.
void leggi_parola_tagliata(char* campo, std::size_t cap, std::size_t massimo);

/// Chiede una riga finche' non ne arriva una che ci sta nel campo, e solo allora la
/// mette nel campo: un testo troppo lungo e' rifiutato, mai tagliato.
template <std::size_t C>
void chiedi_riga(const char* invito, testo<C>& campo) {
  do {
    scrivi(invito);
  } while (!leggi_nel_campo(campo.c, sizeof campo.c, C));
}

/// Come chiedi_riga, ma una riga che non terrebbe nulla lascia il campo com'era.
template <std::size_t C>
void chiedi_riga_o_lascia(const char* invito, testo<C>& campo) {
  do {
    scrivi(invito);
  } while (leggi_o_lascia(campo.c, sizeof campo.c, C) == Lettura::rifiutata);
}

/// Come chiedi_riga, per una parola.
template <std::size_t C>
void chiedi_parola(const char* invito, testo<C>& campo) {
  do {
    scrivi(invito);
  } while (!leggi_parola_nel_campo(campo.c, sizeof campo.c, C));
}

/// leggi_riga_tagliata su un campo di testo.
template <std::size_t C>
void leggi_riga_tagliata(testo<C>& campo, Nomi nomi) {
  leggi_riga_tagliata(campo.c, sizeof campo.c, C, nomi);
}

/// leggi_parola_tagliata su un campo di testo.
template <std::size_t C>
void leggi_parola_tagliata(testo<C>& campo) {
  leggi_parola_tagliata(campo.c, sizeof campo.c, C);
}
