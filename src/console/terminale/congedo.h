// L'attesa prima di chiudere: su Windows, dopo un doppio clic, la finestra della console se
// ne va con il programma, e con lei un messaggio d'errore appena scritto.
#pragma once

/// Come finisce il programma.
enum class Fine {
  normale,  // stato 0: non c'e' nulla da leggere
  errore,   // stato diverso da 0, dopo un messaggio sull'errore standard
};

/// Quello che si sa della console quando il programma finisce.
struct Congedo {
  unsigned long processi;  // quanti processi ha la console (GetConsoleProcessList), 0 se ignoto
  bool ingresso_console;   // l'ingresso standard e' la console
  bool uscita_console;     // l'uscita standard e' la console
  Fine fine;
};

/// Vero se prima di chiudere si deve attendere un tasto: dopo un errore, con ingresso e uscita
/// alla console e nessun altro processo (una shell) che tenga aperta la finestra.
bool attendere_prima_di_chiudere(const Congedo& c);
