/*
 * Table-driven test that checks attendere_prima_di_chiudere on each row of kCasi. Each Caso pairs
 * a Congedo with the expected answer and a reason that also names the test instance. Only the
 * first row, an error with one console process and both streams at the console, expects a wait.
 */
#include "console/terminale/congedo.h"

#include <gtest/gtest.h>

#include "casi_test.h"

namespace {

struct Caso {
  Congedo congedo;
  bool attende;
  const char* perche;  // da qui il nome della prova
};

// GoogleTest finds this overload to print a failing parameter, so a failure shows the reason.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << in_una_riga(c.perche);
}

// A process count of 0 (unknown) must not wait, even after an error.
const Caso kCasi[] = {
    {{1, true, true, Fine::errore}, true, "doppio clic, o un file trascinato sopra"},
    {{1, true, true, Fine::normale}, false, "E al menu', o la fine dell'ingresso"},
    {{2, true, true, Fine::errore}, false, "da cmd o da PowerShell"},
    {{3, true, true, Fine::errore}, false, "cmd con un altro programma"},
    {{0, true, true, Fine::errore}, false, "GetConsoleProcessList non riesce"},
    {{1, false, true, Fine::errore}, false, "ingresso da un file o da un tubo"},
    {{1, true, false, Fine::errore}, false, "uscita in un file o in un tubo"},
    {{1, false, false, Fine::errore}, false, "ne' ingresso ne' uscita alla console"},
    {{2, false, false, Fine::normale}, false, "niente di niente"},
};

class CongedoCasi : public ::testing::TestWithParam<Caso> {};

TEST_P(CongedoCasi, AttendeSoloDopoUnErroreInUnaConsoleSua) {
  const Caso& caso = GetParam();
  EXPECT_EQ(attendere_prima_di_chiudere(caso.congedo), caso.attende) << caso.perche;
}

INSTANTIATE_TEST_SUITE_P(Righe, CongedoCasi, ::testing::ValuesIn(kCasi), NomeDa<&Caso::perche>());

}  // namespace
