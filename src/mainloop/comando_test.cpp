/*
 * Table-driven tests of the command-line parser and the help text. nomina_file_di_prova treats a
 * fixed list of names as existing, so the file cases need no real files. analizza adds the program
 * name and calls analizza_comando, and controlla compares the result for one platform. The
 * parameterised suites run every row through controlla, with PrintTo giving readable parameters.
 * Separate tests compare each help text with its reference file and check the message and exit
 * status of rifiuta_file.
 */
#include "mainloop/comando.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "casi_test.h"
#include "versione.h"  // generata da CMake con la versione del progetto

namespace {

// I nomi che qui fanno da file o cartella esistenti.
bool nomina_file_di_prova(const char* a) {
  // Listing "-h" lets the opzione_col_nome_di_un_file row check that an option stays an option
  // when a file by that name exists.
  for (const char* nome : {"elenco.txt", "C:\\Dati", "Città.txt", "-h"}) {
    if (std::strcmp(a, nome) == 0) return true;
  }
  return false;
}

// The two platforms differ only in the windows flag and share the same file check, so any
// difference in results comes from the handling of "/?".
const Piattaforma kPosix = {false, nomina_file_di_prova};
const Piattaforma kWindows = {true, nomina_file_di_prova};

// argomenti leaves out argv[0]. A null nominato means the result must carry no argument at all.
struct Caso {
  std::initializer_list<const char*> argomenti;  // dopo il nome del programma
  Richiesta richiesta;
  const char* nominato;  // l'argomento che l'errore nomina
};

// The returned argomento points at one of the string literals, not into the vector, so it stays
// valid after argv is destroyed.
Comando analizza(std::initializer_list<const char*> argomenti, const Piattaforma& p) {
  std::vector<const char*> argv{"registro"};
  argv.insert(argv.end(), argomenti);
  return analizza_comando(static_cast<int>(argv.size()), argv.data(), p);
}

void controlla(const Caso& caso, const Piattaforma& p) {
  const Comando c = analizza(caso.argomenti, p);
  // The first argument, or "(nessuno)" for an empty list, plus the platform labels each failure.
  const char* primo = caso.argomenti.size() > 0 ? *caso.argomenti.begin() : "(nessuno)";
  const char* dove = p.windows ? " (Windows)" : " (POSIX)";
  EXPECT_EQ(c.richiesta, caso.richiesta) << primo << dove;
  if (caso.nominato == nullptr) {
    EXPECT_EQ(c.argomento, nullptr) << primo << dove;
  } else {
    // ASSERT stops the test here, so a null pointer is never passed to EXPECT_STREQ.
    ASSERT_NE(c.argomento, nullptr) << primo << dove;
    EXPECT_STREQ(c.argomento, caso.nominato) << primo << dove;
  }
}

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show parameters in failure
// messages; the arguments are joined with single spaces.
void PrintTo(const Caso& caso, std::ostream* os) {
  if (caso.argomenti.size() == 0) *os << "(nessuno)";
  const char* spazio = "";
  for (const char* a : caso.argomenti) {
    *os << spazio << in_una_riga(a);
    spazio = " ";
  }
}

struct CasoComune {
  const char* nome;
  Caso caso;
};

void PrintTo(const CasoComune& c, std::ostream* os) {
  PrintTo(c.caso, os);
}

// Each row is checked on both platforms with the same expectation. With two arguments the second
// is named when the first is a good option ("-h","-V" names "-V"), but the first is named when it
// is unknown ("uno","due" names "uno").
const CasoComune kComuni[] = {
    {"nessuno", {{}, Richiesta::sessione, nullptr}},
    {"help_lunga", {{"--help"}, Richiesta::aiuto, nullptr}},
    {"h_breve", {{"-h"}, Richiesta::aiuto, nullptr}},
    {"version_lunga", {{"--version"}, Richiesta::versione, nullptr}},
    {"V_breve", {{"-V"}, Richiesta::versione, nullptr}},
    {"v_minuscola", {{"-v"}, Richiesta::errore, "-v"}},
    {"H_maiuscola", {{"-H"}, Richiesta::errore, "-H"}},
    {"help_troncata", {{"--hel"}, Richiesta::errore, "--hel"}},
    {"help_con_un_valore", {{"--help=1"}, Richiesta::errore, "--help=1"}},
    {"h_e_V_unite", {{"-hV"}, Richiesta::errore, "-hV"}},
    {"help_senza_trattini", {{"help"}, Richiesta::errore, "help"}},
    {"un_trattino", {{"-"}, Richiesta::errore, "-"}},
    {"due_trattini", {{"--"}, Richiesta::errore, "--"}},
    {"vuoto", {{""}, Richiesta::errore, ""}},
    {"barra_h", {{"/h"}, Richiesta::errore, "/h"}},
    {"barra_e_due_domande", {{"/??"}, Richiesta::errore, "/??"}},
    {"help_due_volte", {{"--help", "--help"}, Richiesta::errore, "--help"}},
    {"h_e_poi_V", {{"-h", "-V"}, Richiesta::errore, "-V"}},
    {"due_argomenti", {{"uno", "due"}, Richiesta::errore, "uno"}},
    {"version_e_altri_due", {{"--version", "due", "tre"}, Richiesta::errore, "due"}},
};

// Le stesse risposte su ogni piattaforma.
class ComandoComune : public ::testing::TestWithParam<CasoComune> {};

TEST_P(ComandoComune, UnaSolaOpzioneNotaOppureNessuna) {
  controlla(GetParam().caso, kPosix);
  controlla(GetParam().caso, kWindows);
}

// The fourth argument is GoogleTest's test-name generator, here built from the nome member.
INSTANTIATE_TEST_SUITE_P(Righe, ComandoComune, ::testing::ValuesIn(kComuni),
                         NomeDa<&CasoComune::nome>());

struct PerPiattaforma {
  const char* nome;
  Caso posix;
  Caso windows;
};

void PrintTo(const PerPiattaforma& c, std::ostream* os) {
  PrintTo(c.posix, os);
  *os << " o ";
  PrintTo(c.windows, os);
}

// Rows where the platforms differ or a file is involved. In file_dopo_l_aiuto a file after an
// option still wins. In aiuto_due_volte, Windows names "/?" because there it is a good option
// given second.
const PerPiattaforma kPerPiattaforma[] = {
    {"barra_domanda", {{"/?"}, Richiesta::errore, "/?"}, {{"/?"}, Richiesta::aiuto, nullptr}},
    {"barra_domanda_due_volte",
     {{"/?", "/?"}, Richiesta::errore, "/?"},
     {{"/?", "/?"}, Richiesta::errore, "/?"}},
    {"file",
     {{"elenco.txt"}, Richiesta::file, "elenco.txt"},
     {{"elenco.txt"}, Richiesta::file, "elenco.txt"}},
    {"file_con_un_accento",
     {{"Città.txt"}, Richiesta::file, "Città.txt"},
     {{"Città.txt"}, Richiesta::file, "Città.txt"}},
    {"cartella_dopo_un_argomento",
     {{"uno", "C:\\Dati"}, Richiesta::file, "C:\\Dati"},
     {{"uno", "C:\\Dati"}, Richiesta::file, "C:\\Dati"}},
    {"file_dopo_l_aiuto",
     {{"--help", "elenco.txt"}, Richiesta::file, "elenco.txt"},
     {{"/?", "elenco.txt"}, Richiesta::file, "elenco.txt"}},
    // Un'opzione resta un'opzione anche se un file ha il suo nome.
    {"opzione_col_nome_di_un_file",
     {{"-h"}, Richiesta::aiuto, nullptr},
     {{"-h"}, Richiesta::aiuto, nullptr}},
    {"aiuto_due_volte",
     {{"-h", "-h"}, Richiesta::errore, "-h"},
     {{"-h", "/?"}, Richiesta::errore, "/?"}},
};

// "/?" e' l'aiuto solo su Windows; un file o una cartella si nomina come tale.
class ComandoPerPiattaforma : public ::testing::TestWithParam<PerPiattaforma> {};

TEST_P(ComandoPerPiattaforma, BarraDomandaEFileSecondoLaPiattaforma) {
  controlla(GetParam().posix, kPosix);
  controlla(GetParam().windows, kWindows);
}

INSTANTIATE_TEST_SUITE_P(Righe, ComandoPerPiattaforma, ::testing::ValuesIn(kPerPiattaforma),
                         NomeDa<&PerPiattaforma::nome>());

// One help check: deve must appear in the text for that platform, and non_deve must not.
struct Riga {
  const char* nome;
  bool windows;
  const char* deve;
  const char* non_deve;
};

void PrintTo(const Riga& r, std::ostream* os) {
  *os << in_una_riga(r.deve);
}

const Riga kRighe[] = {
    {"posix_il_manuale", false, "man registro", "LEGGIMI"},
    {"posix_come_si_esce", false, "Si esce con E al menù; Ctrl-C interrompe", "Ctrl-Z"},
    {"posix_le_opzioni", false, "  -h, --help     mostra", "/?"},
    {"windows_il_LEGGIMI", true, "LEGGIMI.txt", "man registro"},
    {"windows_come_si_esce", true, "Si esce con E al menù; Ctrl-C interrompe", "Ctrl-D"},
    {"windows_la_fine_dell_ingresso", true, "Ctrl-Z e poi Invio all'inizio di una riga", "menu'"},
    {"windows_le_opzioni", true, "  -h, --help, /?  mostra", "perche'"},
    {"posix_menu_con_l_accento", false, "menù", "Ctrl-D"},
};

// L'aiuto dice a ciascuno come si esce e dove si legge il resto, senza Ctrl-D.
class ComandoAiuto : public ::testing::TestWithParam<Riga> {};

TEST_P(ComandoAiuto, AiutoPerOgniPiattaforma) {
  const Riga& r = GetParam();
  const std::string aiuto = testo_aiuto(r.windows);
  EXPECT_NE(aiuto.find(r.deve), std::string::npos) << r.deve;
  EXPECT_EQ(aiuto.find(r.non_deve), std::string::npos) << r.non_deve;
}

INSTANTIATE_TEST_SUITE_P(Righe, ComandoAiuto, ::testing::ValuesIn(kRighe), NomeDa<&Riga::nome>());

// Parola per parola come lo attendono le prove della riga di comando, anche quello di
// Windows, che qui si vede solo con Wine.
TEST(Comando, LAiutoEQuelloDelleProve) {
  // Each reference file is read whole in binary mode, so line endings are compared exactly. The
  // contact placeholder is replaced before comparing, because the help embeds REGISTRO_CONTATTO.
  // ASSERT_FALSE stops the test when the file is missing or empty, before find and replace run on
  // it.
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
  // EXPECT_EXIT runs the call in a child process, because rifiuta_file terminates. It requires
  // exit status 2 and exactly this standard error text.
  EXPECT_EXIT(rifiuta_file("C:\\Dati\\elenco.txt"), ::testing::ExitedWithCode(2),
              ::testing::Eq(std::string(
                  "registro non apre file:\n"
                  "  C:\\Dati\\elenco.txt\n"
                  "Si usa scrivendo alla tastiera: avviarlo con un doppio clic su registro.exe,\n"
                  "senza trascinarvi sopra nulla, e rispondere alle sue domande. Le istruzioni\n"
                  "sono in LEGGIMI.txt, accanto a registro.exe.\n")));
}

}  // namespace
