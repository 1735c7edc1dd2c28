// Il registro: l'unico stato del programma, in memoria finche' il programma gira.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/testo.h"

/// Quanti alunni ci stanno nel registro.
constexpr int kMassimoAlunni = 20;

/// La scheda di un alunno; il voto resta un testo e non diventa mai un numero.
struct scheda {
  testo<19> nome;
  testo<19> cognome;
  testo<4> classe;
  testo<3> voto;
};

/// Il nome della scuola; lo scrive solo il passo del nome della scuola.
extern testo<39> nomescuola;

/// Le schede; contano le posizioni da 0 a numero-1, le altre tengono resti di elenchi vecchi.
extern scheda alunno[kMassimoAlunni];

/// Quante schede sono in uso, da 0 a kMassimoAlunni.
extern int numero;

/// Quante volte si e' aperto l'inserimento; da 1 in su avverte prima di sostituire l'elenco.
extern int controllo;

/// Conta un'apertura dell'inserimento in controllo; arrivato al massimo di int ci resta.
void conta_apertura();

/// Scrive i quattro campi di una scheda con le loro etichette, tranne quella del cognome:
/// cambia da una schermata all'altra, quindi la scrive prima chi chiama.
void scrivi_scheda(const scheda& s);

/// Il posto nel buffer dell'uscita che chiede scrivi_scheda_intera: i campi interi e le
/// etichette, che stanno in 32 byte.
constexpr std::size_t kPostoScheda = sizeof(scheda) + 32;

/// Come scrivi_scheda, ma solo con almeno kPostoScheda byte liberi nel buffer e con i testi
/// scritti come sono (testi_visibili() falso): ogni campo con la copia intera, senza controlli.
void scrivi_scheda_intera(const scheda& s);

/// Come scrivi_scheda, un pezzo alla volta: a ogni posto nel buffer e ai testi resi visibili.
void scrivi_scheda_a_pezzi(const scheda& s);

/// Un testo da cercare fra cognomi e nomi, preparato una volta per tutta la ricerca.
struct chiave {
  const char* testo;          // la chiave intera, terminata da zero
  bool breve;                 // vero se chiave e zero finale stanno nei primi 16 byte
  std::uint64_t parole[2];    // i primi 16 byte del testo, se breve
  std::uint64_t maschere[2];  // byte a uno fino allo zero finale compreso, se breve
};

/// Il testo di una chiave di ricerca: una chiave piu' lunga di un campo non trova nessuno.
using testo_chiave = testo<21>;

/// Prepara il testo (che deve restare dov'e' finche' la chiave serve) per i confronti.
chiave prepara_chiave(const testo_chiave& t);

/// Solo per una chiave breve: vero se il campo e' uguale alla chiave, come testi_uguali.
/// Legge i primi 16 byte del campo, anche oltre il suo zero finale.
inline bool uguale_breve(const chiave& k, const testo<19>& campo) {
  static_assert(sizeof campo.c >= 16, "si leggono 16 byte del campo");
  std::uint64_t p[2];
  std::memcpy(&p[0], campo.c, sizeof p[0]);
  // Quasi sempre bastano i primi otto byte a dire che campo e chiave sono diversi.
  if (((p[0] ^ k.parole[0]) & k.maschere[0]) != 0) return false;
  std::memcpy(&p[1], campo.c + sizeof p[0], sizeof p[1]);
  return ((p[1] ^ k.parole[1]) & k.maschere[1]) == 0;
}

/// Vero se il campo e' uguale alla chiave, byte per byte.
inline bool uguale(const chiave& k, const testo<19>& campo) {
  // Una chiave breve si confronta in poche istruzioni, senza chiamare strcmp per ogni campo.
  return k.breve ? uguale_breve(k, campo) : testi_uguali(k.testo, campo.str());
}
