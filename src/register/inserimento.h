#pragma once

/// La schermata dell'inserimento (scelta I): sostituisce l'elenco con uno nuovo, dopo
/// una conferma dalla seconda apertura in poi, e lo mette in ordine.
void inserimento();
