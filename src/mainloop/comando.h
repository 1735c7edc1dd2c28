// La riga di comando: senza argomenti la sessione, altrimenti l'aiuto, la versione o un errore.
#pragma once

/// Che cosa chiedono gli argomenti.
enum class Richiesta { sessione, aiuto, versione, errore };

/// La richiesta e, per un errore, l'argomento da nominare nel messaggio.
struct Comando {
  Richiesta richiesta;
  const char* argomento;
};

/// Legge gli argomenti (argv[0] e' il nome del programma) senza scrivere nulla: al piu'
/// uno, --help, -h, --version o -V; ogni altro, o un secondo, e' un errore che lo nomina.
Comando analizza_comando(int argc, const char* const* argv);

/// Senza argomenti ritorna subito. Altrimenti scrive l'aiuto o la versione sull'uscita e
/// termina con 0, o scrive l'errore sull'errore standard e termina con 2; se l'uscita non
/// si scrive termina con 1, come una sessione.
void esegui_comando(int argc, const char* const* argv);
