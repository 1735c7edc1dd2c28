// Il giro principale: nome della scuola, menu', schermata scelta, uscita.
#pragma once

/// L'ultima scelta del menu', in maiuscolo; la scrive solo menu().
extern char scelta;

/// Chiede il nome della scuola, ogni volta su una riga battuta di nuovo; una riga vuota
/// lascia il nome che c'era.
void scuola();

/// Mostra il menu' con il nome della scuola e legge la scelta in scelta.
void menu();

/// La schermata di una scelta che non c'e' nel menu'.
void scelta_non_consentita();

/// La schermata di chiusura con i crediti, fino a un tasto.
void esci();

/// Una lettera dalla a alla z in maiuscolo; ogni altro carattere resta com'e'.
char maiuscola(char c);
