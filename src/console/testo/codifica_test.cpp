#include "console/testo/codifica.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"

namespace {

struct Nome {
  const char* nome;  // anche il nome della prova
  bool a_un_byte;
  std::uint32_t controlli;
};

void PrintTo(const Nome& n, std::ostream* os) {
  *os << in_una_riga(n.nome);
}

const Nome kNomi[] = {
    {"UTF-8", false, 0},
    {"utf8", false, 0},
    {"ANSI_X3.4-1968", false, 0},
    {"ISO-8859-1", true, ~0u},
    {"iso885915", true, ~0u},
    {"ISO_8859-15", true, ~0u},
    {"CP1252", true, 0x2001a002},
    {"cp1251", true, 0x01000000},
    {"WINDOWS-1250", true, 0x0101010a},
    {"KOI8-R", true, 0},
    {"koi8u", true, 0},
    {"CP1259", false, 0},
    {"EUC-JP", false, 0},
    {"", false, 0},
};

class VisibileCodifiche : public ::testing::TestWithParam<Nome> {};

TEST_P(VisibileCodifiche, LaCodificaDalNome) {
  const Nome& n = GetParam();
  const Codifica c = codifica_da_nome(n.nome);
  EXPECT_EQ(c.a_un_byte, n.a_un_byte) << n.nome;
  EXPECT_EQ(c.controlli_alti, n.controlli) << n.nome;
}

// Il nome vuoto non darebbe un nome di prova.
INSTANTIATE_TEST_SUITE_P(Righe, VisibileCodifiche, ::testing::ValuesIn(kNomi),
                         [](const ::testing::TestParamInfo<Nome>& info) {
                           const std::string nome = nome_da(info.param.nome);
                           return nome.empty() ? std::string("vuoto") : nome;
                         });

TEST(Visibile, LaCodificaDallaTabella) {
  EXPECT_TRUE(codifica_da_tabella(1252).a_un_byte);
  EXPECT_EQ(codifica_da_tabella(28605).controlli_alti, ~0u);
  EXPECT_FALSE(codifica_da_tabella(65001).a_un_byte);
  EXPECT_FALSE(codifica_da_tabella(850).a_un_byte);
}

TEST(Visibile, LaRigaNonPrendeControlliC1NeDiDirezione) {
  const Codifica utf8;
  const Codifica latino = codifica_da_nome("ISO-8859-1");
  EXPECT_TRUE(controllo_da_non_inserire("\xc2\x9b", 2, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\xe2\x80\xae", 3, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xc3\xa8", 2, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xe2\x82\xac", 3, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\x9b", 1, latino));
  EXPECT_FALSE(controllo_da_non_inserire("\xe0", 1, latino));
}

}  // namespace
