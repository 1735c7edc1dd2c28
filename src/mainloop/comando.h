// La riga di comando: senza argomenti la sessione, altrimenti l'aiuto, la versione o un errore.
#pragma once

#include "mainloop/argomenti.h"

/// Che cosa chiedono gli argomenti; file e' un file o una cartella data al programma.
enum class Richiesta { sessione, aiuto, versione, errore, file };

/// La richiesta e, per un errore o un file, l'argomento da nominare nel messaggio.
struct Comando {
  Richiesta richiesta;
  const char* argomento;
};

/// Legge gli argomenti (argv[0] e' il nome del programma) senza scrivere nulla: al piu'
/// uno, --help, -h, --version o -V (su Windows anche /?); ogni altro, o un secondo, e' un
/// errore che lo nomina. Un argomento che non e' un'opzione e nomina un file o una cartella,
/// ovunque sia, e' un file e si nomina lui.
Comando analizza_comando(int argc, const char* const* argv, const Piattaforma& p);

/// Per un file o una cartella data al programma (su Windows, trascinandoli sopra): scrive
/// sull'errore standard che il programma non legge file e come si usa, e termina con 2.
[[noreturn]] void rifiuta_file(const char* nome);

/// Il testo di --help, per Windows o per gli altri sistemi.
const char* testo_aiuto(bool windows);

/// Senza argomenti ritorna subito. Altrimenti scrive l'aiuto o la versione sull'uscita e
/// termina con 0, o scrive l'errore sull'errore standard e termina con 2; se l'uscita non
/// si scrive termina con 1, come una sessione.
void esegui_comando(int argc, char** argv);
