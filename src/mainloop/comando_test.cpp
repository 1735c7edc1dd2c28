#include "mainloop/comando.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "versione.h"

namespace {

// I nomi che qui fanno da file o cartella esistenti.
bool nomina_file_di_prova(const char* a) {
  for (const char* nome : {"elenco.txt", "C:\\Dati", "Città.txt", "-h"}) {
    if (std::strcmp(a, nome) == 0) return true;
  }
  return false;
}

const Piattaforma kPosix = {false, nomina_file_di_prova};
const Piattaforma kWindows = {true, nomina_file_di_prova};

struct Caso {
  std::initializer_list<const char*> argomenti;  // dopo il nome del programma
  Richiesta richiesta;
  const char* nominato;  // l'argomento che l'errore nomina
};

Comando analizza(std::initializer_list<const char*> argomenti, const Piattaforma& p) {
  std::vector<const char*> argv{"registro"};
  argv.insert(argv.end(), argomenti);
  return analizza_comando(static_cast<int>(argv.size()), argv.data(), p);
}

void controlla(const Caso& caso, const Piattaforma& p) {
  const Comando c = analizza(caso.argomenti, p);
  const char* primo = caso.argomenti.size() > 0 ? *caso.argomenti.begin() : "(nessuno)";
  const char* dove = p.windows ? " (Windows)" : " (POSIX)";
  EXPECT_EQ(c.richiesta, caso.richiesta) << primo << dove;
  if (caso.nominato == nullptr) {
    EXPECT_EQ(c.argomento, nullptr) << primo << dove;
  } else {
    ASSERT_NE(c.argomento, nullptr) << primo << dove;
    EXPECT_STREQ(c.argomento, caso.nominato) << primo << dove;
  }
}

// Le stesse risposte su ogni piattaforma.
TEST(Comando, UnaSolaOpzioneNotaOppureNessuna) {
  const Caso casi[] = {
      {{}, Richiesta::sessione, nullptr},
      {{"--help"}, Richiesta::aiuto, nullptr},
      {{"-h"}, Richiesta::aiuto, nullptr},
      {{"--version"}, Richiesta::versione, nullptr},
      {{"-V"}, Richiesta::versione, nullptr},
      {{"-v"}, Richiesta::errore, "-v"},
      {{"-H"}, Richiesta::errore, "-H"},
      {{"--hel"}, Richiesta::errore, "--hel"},
      {{"--help=1"}, Richiesta::errore, "--help=1"},
      {{"-hV"}, Richiesta::errore, "-hV"},
      {{"help"}, Richiesta::errore, "help"},
      {{"-"}, Richiesta::errore, "-"},
      {{"--"}, Richiesta::errore, "--"},
      {{""}, Richiesta::errore, ""},
      {{"/h"}, Richiesta::errore, "/h"},
      {{"/??"}, Richiesta::errore, "/??"},
      {{"--help", "--help"}, Richiesta::errore, "--help"},
      {{"-h", "-V"}, Richiesta::errore, "-V"},
      {{"uno", "due"}, Richiesta::errore, "uno"},
      {{"--version", "due", "tre"}, Richiesta::errore, "due"},
  };
  for (const Caso& caso : casi) {
    controlla(caso, kPosix);
    controlla(caso, kWindows);
  }
}

// "/?" e' l'aiuto solo su Windows; un file o una cartella si nomina come tale.
TEST(Comando, BarraDomandaEFileSecondoLaPiattaforma) {
  struct PerPiattaforma {
    Caso posix;
    Caso windows;
  };
  const PerPiattaforma casi[] = {
      {{{"/?"}, Richiesta::errore, "/?"}, {{"/?"}, Richiesta::aiuto, nullptr}},
      {{{"/?", "/?"}, Richiesta::errore, "/?"}, {{"/?", "/?"}, Richiesta::errore, "/?"}},
      {{{"elenco.txt"}, Richiesta::file, "elenco.txt"},
       {{"elenco.txt"}, Richiesta::file, "elenco.txt"}},
      {{{"Città.txt"}, Richiesta::file, "Città.txt"},
       {{"Città.txt"}, Richiesta::file, "Città.txt"}},
      {{{"uno", "C:\\Dati"}, Richiesta::file, "C:\\Dati"},
       {{"uno", "C:\\Dati"}, Richiesta::file, "C:\\Dati"}},
      {{{"--help", "elenco.txt"}, Richiesta::file, "elenco.txt"},
       {{"/?", "elenco.txt"}, Richiesta::file, "elenco.txt"}},
      // Un'opzione resta un'opzione anche se un file ha il suo nome.
      {{{"-h"}, Richiesta::aiuto, nullptr}, {{"-h"}, Richiesta::aiuto, nullptr}},
      {{{"-h", "-h"}, Richiesta::errore, "-h"}, {{"-h", "/?"}, Richiesta::errore, "/?"}},
  };
  for (const PerPiattaforma& caso : casi) {
    controlla(caso.posix, kPosix);
    controlla(caso.windows, kWindows);
  }
}

// L'aiuto dice a ciascuno come si esce e dove si legge il resto, senza Ctrl-D.
TEST(Comando, AiutoPerOgniPiattaforma) {
  struct Riga {
    bool windows;
    const char* deve;
    const char* non_deve;
  };
  const Riga righe[] = {
      {false, "man registro", "LEGGIMI"},
      {false, "Si esce con E al menù; Ctrl-C interrompe", "Ctrl-Z"},
      {false, "  -h, --help     mostra", "/?"},
      {true, "LEGGIMI.txt", "man registro"},
      {true, "Si esce con E al menù; Ctrl-C interrompe", "Ctrl-D"},
      {true, "Ctrl-Z e poi Invio all'inizio di una riga", "menu'"},
      {true, "  -h, --help, /?  mostra", "perche'"},
      {false, "menù", "Ctrl-D"},
  };
  for (const Riga& r : righe) {
    const std::string aiuto = testo_aiuto(r.windows);
    EXPECT_NE(aiuto.find(r.deve), std::string::npos) << r.deve;
    EXPECT_EQ(aiuto.find(r.non_deve), std::string::npos) << r.non_deve;
  }
}

// Parola per parola come lo attendono le prove della riga di comando, anche quello di
// Windows, che qui si vede solo con Wine.
TEST(Comando, LAiutoEQuelloDelleProve) {
  for (const bool windows : {false, true}) {
    const char* nome = windows ? "/aiuto_windows.txt" : "/aiuto_posix.txt";
    std::ifstream f(std::string(REGISTRO_PROVE_COMANDO) + nome, std::ios::binary);
    std::string atteso{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(atteso.empty()) << nome;
    const std::string segno = "@CONTATTO@";
    atteso.replace(atteso.find(segno), segno.size(), REGISTRO_CONTATTO);
    EXPECT_EQ(testo_aiuto(windows), atteso) << nome;
  }
}

// Il messaggio per un file trascinato sul programma, che solo Windows da': qui si vede intero.
TEST(ComandoDeathTest, UnFileDatoAlProgrammaSiNominaEPoiSiSpiega) {
  EXPECT_EXIT(rifiuta_file("C:\\Dati\\elenco.txt"), ::testing::ExitedWithCode(2),
              ::testing::Eq(std::string(
                  "registro: non si può aprire questo file o cartella:\n"
                  "  C:\\Dati\\elenco.txt\n"
                  "registro non legge file: si usa scrivendo alla tastiera. Avviarlo con un\n"
                  "doppio clic su registro.exe, senza trascinarvi sopra nulla, e rispondere alle\n"
                  "sue domande. Le istruzioni sono in LEGGIMI.txt, accanto a registro.exe.\n")));
}

}  // namespace
