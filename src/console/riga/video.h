// La riga a video per Readline: la misura della finestra, lo scorrimento orizzontale,
// l'invito come lo scrive Readline e il ridisegno di tutta la schermata.
#pragma once

/// Da chiamare una volta, prima di rl_initialize; semplice: Readline come su un terminale
/// senza sequenze (dumb), dove una riga che va a capo non si ridisegna.
void video_avvia(bool semplice);

/// Da chiamare dopo rl_initialize: da ora la misura va anche a Readline. Misura la prima
/// volta chi chiama, dopo aver letto lo scorrimento che vuole l'utente.
void video_pronta();

/// Misura la finestra e la da' a Readline, anche in COLUMNS e LINES.
void video_misura();

/// Lo scorrimento orizzontale come lo vuole l'utente (horizontal-scroll-mode), acceso
/// comunque dove serve.
void video_scorrimento(bool utente);

/// Lo scorrimento orizzontale voluto dall'utente, quello dato per ultimo a video_scorrimento.
bool video_scorrimento_utente();

/// L'invito come lo scrive Readline: l'ultima riga della schermata, con ogni tabulazione
/// fatta di spazi e senza i caratteri che non occupano posto.
const char* video_invito();

/// Ctrl-L, e dopo fg o una finestra cambiata: tutta la schermata di nuovo, non solo la riga
/// dell'invito. Ha la forma di un comando di Readline.
int video_ridisegna(int quanti, int tasto);
