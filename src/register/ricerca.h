#pragma once

/// La schermata della ricerca (scelta R): mostra le schede il cui cognome o nome e'
/// esattamente il testo cercato, dice quante sono e offre una nuova ricerca.
void ricerca();
