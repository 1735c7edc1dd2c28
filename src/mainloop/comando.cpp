/*
 * Reads the command line and acts on it. esegui_comando gets the arguments in UTF-8 and the
 * platform rules. analizza_comando turns them into a Richiesta without writing anything. The
 * switch then prints the help or the version and ends with 0, or names the argument on standard
 * error and ends with 2. The help text is built at compile time from a shared macro plus a POSIX
 * or Windows tail.
 */
#include "mainloop/comando.h"

#include <cstring>

#include "commit.h"  // generata a ogni compilazione con il commit dei sorgenti
#include "console/console.h"
#include "versione.h"  // generata da CMake con la versione del progetto

namespace {

// Quello che l'aiuto dice su ogni sistema; il resto cambia con la tastiera e il manuale.
#define REGISTRO_AIUTO_COMUNE                                                         \
  "Uso: registro [OPZIONE]\n"                                                         \
  "Tiene in memoria l'elenco degli alunni di una scuola, fino a 20, ciascuno con\n"   \
  "cognome, nome, classe e voto: lo tiene in ordine di cognome e nome, lo mostra e\n" \
  "trova gli alunni per cognome o per nome. Nulla viene salvato.\n"                   \
  "\n"                                                                                \
  "Senza opzioni chiede il nome della scuola e mostra il menù, dove si sceglie\n"    \
  "con una lettera, maiuscola o minuscola, e Invio:\n"                                \
  "  I  inserisce l'elenco degli alunni\n"                                            \
  "  V  mostra l'elenco\n"                                                            \
  "  R  cerca un alunno per cognome o per nome\n"                                     \
  "  E  chiude il programma\n"                                                        \
  "Si esce con E al menù; Ctrl-C interrompe il programma in ogni momento.\n"

// String literal concatenation joins the shared macro with this tail into one array, so
// testo_aiuto only picks a pointer.
const char kAiutoPosix[] = REGISTRO_AIUTO_COMUNE
    "Con un file dato in ingresso il programma si chiude anche alla fine del file,\n"
    "con stato 0.\n"
    "\n"
    "  -h, --help     mostra questo aiuto ed esce\n"
    "  -V, --version  mostra la versione ed esce\n"
    "\n"
    "Il manuale completo si legge con \"man registro\".\n"
    "Segnalazioni a <" REGISTRO_CONTATTO ">.\n";

const char kAiutoWindows[] = REGISTRO_AIUTO_COMUNE
    "Ctrl-Z e poi Invio all'inizio di una riga non chiudono: il programma suona e\n"
    "ripete la domanda. Con un file dato in ingresso il programma si chiude anche\n"
    "alla fine del file, con stato 0.\n"
    "\n"
    "  -h, --help, /?  mostra questo aiuto ed esce\n"
    "  -V, --version   mostra la versione ed esce\n"
    "\n"
    "Le istruzioni complete sono in LEGGIMI.txt, accanto a registro.exe.\n"
    "Segnalazioni a <" REGISTRO_CONTATTO ">.\n";

#undef REGISTRO_AIUTO_COMUNE

const char kVersione[] = "registro " REGISTRO_VERSIONE " (" REGISTRO_ORIGINE
                         ")\n"
                         "Copyright (C) " REGISTRO_ANNO " " REGISTRO_AUTORI
                         "\n"
                         "Licenza GPLv3+: GNU GPL versione 3 o successiva\n"
                         "<https://gnu.org/licenses/gpl.html>\n"
                         "Questo è software libero: si è liberi di modificarlo e ridistribuirlo.\n"
                         "Non c'è ALCUNA GARANZIA, nei limiti consentiti dalla legge.\n";

bool uguale(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

// Only exact matches count, so "-hV", "--hel" and "--help=1" are errors. "/?" is help only when
// p.windows is set.
Richiesta opzione(const char* argomento, const Piattaforma& p) {
  if (uguale(argomento, "--help") || uguale(argomento, "-h")) return Richiesta::aiuto;
  if (p.windows && uguale(argomento, "/?")) return Richiesta::aiuto;
  if (uguale(argomento, "--version") || uguale(argomento, "-V")) return Richiesta::versione;
  return Richiesta::errore;
}

// After the three messages on standard error it calls termina(2) and does not return.
[[noreturn]] void rifiuta(const char* argomento) {
  scrivi_errore("registro: argomento non riconosciuto: ");
  scrivi_errore(argomento);
  scrivi_errore("\nProvare \"registro --help\" per maggiori informazioni.\n");
  termina(2);
}

}  // namespace

// Chi trascina un file sul programma si aspetta che lo apra: gli si dice come si usa.
[[noreturn]] void rifiuta_file(const char* nome) {
  scrivi_errore("registro non apre file:\n  ");
  scrivi_errore(nome);
  scrivi_errore(
      "\nSi usa scrivendo alla tastiera: avviarlo con un doppio clic su registro.exe,\n"
      "senza trascinarvi sopra nulla, e rispondere alle sue domande. Le istruzioni\n"
      "sono in LEGGIMI.txt, accanto a registro.exe.\n");
  termina(2);
}

// An argument in any position that is not an option but names an existing entry wins as a file.
// Only after that is the first argument judged. For example {"--help","elenco.txt"} gives file,
// {"-h","-V"} gives errore naming "-V", and a lone "uno" gives errore naming "uno".
Comando analizza_comando(int argc, const char* const* argv, const Piattaforma& p) {
  if (argc < 2) return {Richiesta::sessione, nullptr};
  for (int i = 1; i < argc; ++i) {
    // The option test comes first, so an argument spelled like an option stays an option even if a
    // file has that name; nomina_file is only asked about non-options.
    if (opzione(argv[i], p) == Richiesta::errore && p.nomina_file(argv[i])) {
      return {Richiesta::file, argv[i]};
    }
  }
  const Richiesta r = opzione(argv[1], p);
  // An unrecognised first argument is the one named, even when more arguments follow.
  if (r == Richiesta::errore) return {r, argv[1]};
  // Due opzioni buone insieme non hanno senso: si nomina la seconda.
  if (argc > 2) return {Richiesta::errore, argv[2]};
  return {r, nullptr};
}

const char* testo_aiuto(bool windows) {
  return windows ? kAiutoWindows : kAiutoPosix;
}

// The same Piattaforma drives both parsing and the choice of help text, so the printed help
// matches whether "/?" was accepted.
void esegui_comando(int argc, char** argv) {
  const Argomenti a = leggi_argomenti(argc, argv);
  const Piattaforma p = piattaforma_del_comando();
  const Comando c = analizza_comando(a.n, a.v, p);
  switch (c.richiesta) {
    case Richiesta::sessione:
      return;
    case Richiesta::aiuto:
      scrivi(testo_aiuto(p.windows));
      break;
    case Richiesta::versione:
      scrivi(kVersione);
      break;
    case Richiesta::errore:
      // No break is needed: rifiuta and rifiuta_file never return, so errore cannot fall into file
      // and neither reaches termina(0).
      rifiuta(c.argomento);
    case Richiesta::file:
      rifiuta_file(c.argomento);
  }
  // Reached only after aiuto or versione.
  termina(0);
}
