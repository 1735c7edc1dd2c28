#pragma once

/// La schermata dell'elenco (scelta V): tutte le schede in uso, in ordine, con una pausa
/// dopo la terza e poi ogni due.
void visualizza();
