// Le letture delle schermate. Alla fine dell'ingresso ciascuna va a capo e termina
// il programma con stato 0: nessuna schermata gira mai su un ingresso finito. Se
// l'ingresso non si legge, lo dice sull'errore standard e termina con stato 1.
#pragma once

#include <cstddef>

#include "console/modifica.h"
#include "console/normale.h"
#include "console/testo.h"
#include "console/uscita.h"

/// Rimette nell'ingresso n byte letti in anticipo, dopo tutto quello che e' gia' in attesa:
/// le letture li prendono prima di leggere altro.
void rimetti_in_ingresso(const char* byte, std::size_t n);

/// Scarta il resto della riga in attesa, a capo compreso; se non c'e' nulla in attesa non fa
/// niente.
void scarta_resto_riga();

/// Dove va un testo letto: grezzo (cap_grezzo byte) tiene la riga come arriva, campo (cap
/// byte) il testo in NFC, che ha al massimo massimo caratteri.
struct Posti {
  char* grezzo;
  std::size_t cap_grezzo;
  char* campo;
  std::size_t cap;
  std::size_t massimo;
};

/// Il posto per un testo di C caratteri come arriva: in NFC un carattere puo' venire da 9
/// byte (una sillaba coreana scomposta; una lettera con tre segni staccati ne occupa 8).
template <std::size_t C>
struct grezzo {
  static_assert(9 * C + 1 <= kPostoNormale, "la forma NFC si fa sulla pila");
  char c[9 * C + 1];
};

/// I posti per leggere in campo, passando da g.
template <std::size_t C>
Posti posti(grezzo<C>& g, testo<C>& campo) {
  return {g.c, sizeof g.c, campo.c, sizeof campo.c, C};
}

/// Legge una riga, che porta in NFC. Se ha al massimo p.massimo caratteri (uno zero vale uno)
/// la mette in p.campo e restituisce vero; se no dice che e' troppo lunga e restituisce falso:
/// p.campo non cambia e la riga e' gia' scartata.
bool leggi_nel_campo(const Posti& p);

/// Come leggi_nel_campo, ma solo per una riga ASCII di al massimo massimo byte gia' arrivata:
/// la mette in campo e restituisce vero; se no restituisce falso e non legge nulla.
bool riga_breve_nel_campo(char* campo, std::size_t massimo);

/// Come leggi_nel_campo, ma legge una parola; il resto della riga di una parola rifiutata va
/// perso.
bool leggi_parola_nel_campo(const Posti& p);

/// Come riga_breve_nel_campo, per la via breve di leggi_parola_nel_campo.
bool parola_breve_nel_campo(char* campo, std::size_t massimo);

/// Scrive invito e legge una riga come leggi_nel_campo. In linea perche' la lunghezza di un
/// invito scritto nel codice la conti il compilatore, senza strlen.
inline bool prova_riga(const char* invito, const Posti& p) {
  scrivi(invito);
  // Quasi ogni riga e' corta, ASCII e gia' arrivata: va dritta nel campo, senza passare dal
  // grezzo, e i posti della via generale si preparano solo se serve.
  return riga_breve_nel_campo(p.campo, p.massimo) || leggi_nel_campo(p);
}

/// Scrive invito e legge una parola come leggi_parola_nel_campo; in linea come prova_riga.
inline bool prova_parola(const char* invito, const Posti& p) {
  scrivi(invito);
  // Come in prova_riga: il voto quasi sempre e' una parola ASCII gia' arrivata.
  return parola_breve_nel_campo(p.campo, p.massimo) || leggi_parola_nel_campo(p);
}

/// Legge una riga, la porta in NFC e ne mette in p.campo al massimo i primi p.massimo caratteri.
/// Se la riga si batte con la modifica, Tab la completa con parole.
void leggi_riga_tagliata(const Posti& p, Parole parole);

/// Come leggi_riga_tagliata, ma legge una parola intera e senza completamento.
void leggi_parola_tagliata(const Posti& p);

/// Legge un carattere, saltando spazi e righe vuote.
char leggi_carattere();

/// Legge un intero. Falso se non era un numero (la riga e' gia' scartata) o se usciva da int.
bool leggi_intero(int* valore);

/// Chiede una riga finche' non ne arriva una che ci sta nel campo, e solo allora la
/// mette nel campo: un testo troppo lungo e' rifiutato, mai tagliato.
template <std::size_t C>
void chiedi_riga(const char* invito, testo<C>& campo) {
  grezzo<C> letto;
  while (!prova_riga(invito, posti(letto, campo))) {
  }
}

/// Come chiedi_riga, per una parola.
template <std::size_t C>
void chiedi_parola(const char* invito, testo<C>& campo) {
  grezzo<C> letto;
  while (!prova_parola(invito, posti(letto, campo))) {
  }
}

/// leggi_riga_tagliata con il completamento di Tab, su un campo di testo.
template <std::size_t C>
void leggi_riga_tagliata(testo<C>& campo, Parole parole) {
  grezzo<C> letto;
  leggi_riga_tagliata(posti(letto, campo), parole);
}

/// leggi_parola_tagliata su un campo di testo.
template <std::size_t C>
void leggi_parola_tagliata(testo<C>& campo) {
  // Come in prova_riga: la risposta si/no quasi sempre e' una parola ASCII gia' arrivata.
  if (parola_breve_nel_campo(campo.c, C)) return;
  grezzo<C> letto;
  leggi_parola_tagliata(posti(letto, campo));
}
