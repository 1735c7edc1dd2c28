// Il registro: l'unico stato del programma, in memoria finche' il programma gira.
#pragma once

#include "console/console.h"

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

/// Il testo di una chiave di ricerca: una chiave piu' lunga di un campo non trova nessuno.
using testo_chiave = testo<21>;
