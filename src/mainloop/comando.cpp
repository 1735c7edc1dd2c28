#include "mainloop/comando.h"

#include <cstring>

#include "console/console.h"
#include "console/terminale.h"
#include "versione.h"  // generata da CMake con la versione del progetto

namespace {

const char kAiuto[] =
    "Uso: registro [OPZIONE]\n"
    "Tiene in memoria l'elenco degli alunni di una scuola, fino a 20, ciascuno con\n"
    "cognome, nome, classe e voto: lo tiene in ordine di cognome e nome, lo mostra e\n"
    "trova gli alunni per cognome o per nome. Nulla viene salvato.\n"
    "\n"
    "Senza opzioni chiede il nome della scuola e mostra il menu', dove si sceglie\n"
    "con una lettera, maiuscola o minuscola, e Invio:\n"
    "  I  inserisce l'elenco degli alunni\n"
    "  V  mostra l'elenco\n"
    "  R  cerca un alunno per cognome o per nome\n"
    "  E  chiude il programma\n"
    "L'ingresso finisce con Ctrl-D (su Windows Ctrl-Z e poi Invio) o alla fine di un\n"
    "file dato in ingresso: il programma si chiude con stato 0.\n"
    "\n"
    "  -h, --help     mostra questo aiuto ed esce\n"
    "  -V, --version  mostra la versione ed esce\n"
    "\n"
    "Segnalazioni a <" REGISTRO_CONTATTO ">.\n";

const char kVersione[] =
    "registro " REGISTRO_VERSIONE
    "\n"
    "Copyright (C) " REGISTRO_ANNO " " REGISTRO_AUTORI
    "\n"
    "Licenza GPLv3+: GNU GPL versione 3 o successiva <https://gnu.org/licenses/gpl.html>\n"
    "Questo e' software libero: si e' liberi di modificarlo e ridistribuirlo.\n"
    "Non c'e' ALCUNA GARANZIA, nei limiti consentiti dalla legge.\n";

bool uguale(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

Richiesta opzione(const char* argomento) {
  if (uguale(argomento, "--help") || uguale(argomento, "-h")) return Richiesta::aiuto;
  if (uguale(argomento, "--version") || uguale(argomento, "-V")) return Richiesta::versione;
  return Richiesta::errore;
}

[[noreturn]] void rifiuta(const char* argomento) {
  terminale_scrivi_errore("registro: argomento non riconosciuto: ");
  terminale_scrivi_errore(argomento);
  terminale_scrivi_errore("\nProvare \"registro --help\" per maggiori informazioni.\n");
  termina(2);
}

}  // namespace

Comando analizza_comando(int argc, const char* const* argv) {
  if (argc < 2) return {Richiesta::sessione, nullptr};
  const Richiesta r = opzione(argv[1]);
  if (r == Richiesta::errore) return {r, argv[1]};
  // Due opzioni buone insieme non hanno senso: si nomina la seconda.
  if (argc > 2) return {Richiesta::errore, argv[2]};
  return {r, nullptr};
}

void esegui_comando(int argc, const char* const* argv) {
  const Comando c = analizza_comando(argc, argv);
  switch (c.richiesta) {
    case Richiesta::sessione:
      return;
    case Richiesta::aiuto:
      scrivi(kAiuto);
      break;
    case Richiesta::versione:
      scrivi(kVersione);
      break;
    case Richiesta::errore:
      rifiuta(c.argomento);
  }
  termina(0);
}
