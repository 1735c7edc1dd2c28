// Le letture delle schermate. Alla fine dell'ingresso ciascuna va a capo e termina
// il programma con stato 0: nessuna schermata gira mai su un ingresso finito. Se
// l'ingresso non si legge, lo dice sull'errore standard e termina con stato 1.
#pragma once

#include <cstddef>

#include "console/modifica.h"
#include "console/testo.h"

/// Rimette nell'ingresso n byte letti in anticipo, dopo tutto quello che e' gia' in attesa:
/// le letture li prendono prima di leggere altro.
void rimetti_in_ingresso(const char* byte, std::size_t n);

/// Scarta il resto della riga in attesa, a capo compreso; se non c'e' nulla in attesa non fa
/// niente.
void scarta_resto_riga();

/// Scrive invito e legge una riga in dest (cap byte). Se ha piu' di massimo caratteri dice
/// che e' troppo lunga e restituisce falso: dest non vale e la riga e' gia' scartata.
bool prova_riga(const char* invito, char* dest, std::size_t cap, std::size_t massimo);

/// Come prova_riga, ma legge una parola; il resto della riga di una parola rifiutata va perso.
bool prova_parola(const char* invito, char* dest, std::size_t cap, std::size_t massimo);

/// Legge una riga in campo (cap byte) e ne tiene al massimo i primi massimo caratteri.
void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo);

/// Come leggi_riga_tagliata; se la riga si batte con la modifica, Tab la completa con parole.
void leggi_riga_tagliata(char* campo, std::size_t cap, std::size_t massimo, Parole parole);

/// Legge una parola intera in campo (cap byte) e ne tiene al massimo i primi massimo caratteri.
void leggi_parola_tagliata(char* campo, std::size_t cap, std::size_t massimo);

/// Legge un carattere, saltando spazi e righe vuote.
char leggi_carattere();

/// Legge un intero. Falso se non era un numero (la riga e' gia' scartata) o se usciva da int.
bool leggi_intero(int* valore);

/// Chiede una riga finche' non ne arriva una che ci sta nel campo, e solo allora la
/// mette nel campo: un testo troppo lungo e' rifiutato, mai tagliato.
template <std::size_t C>
void chiedi_riga(const char* invito, testo<C>& campo) {
  testo<C> letto;
  while (!prova_riga(invito, letto.c, sizeof letto.c, C)) {
  }
  campo = letto;
}

/// Come chiedi_riga, per una parola.
template <std::size_t C>
void chiedi_parola(const char* invito, testo<C>& campo) {
  testo<C> letto;
  while (!prova_parola(invito, letto.c, sizeof letto.c, C)) {
  }
  campo = letto;
}

/// leggi_riga_tagliata con il completamento di Tab, su un campo di testo.
template <std::size_t C>
void leggi_riga_tagliata(testo<C>& campo, Parole parole) {
  leggi_riga_tagliata(campo.c, sizeof campo.c, C, parole);
}

/// leggi_parola_tagliata su un campo di testo.
template <std::size_t C>
void leggi_parola_tagliata(testo<C>& campo) {
  leggi_parola_tagliata(campo.c, sizeof campo.c, C);
}
