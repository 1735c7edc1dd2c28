/*
 * Checks codifica.cpp through its public functions with Google Test. It covers names and Windows
 * code pages mapped to a Codifica, including the values at and just past each range end. It then
 * runs controllo_in, controllo_da_non_inserire and forma_visibile on the first and last byte of
 * each control range and on the first character outside it. Cases are tables looped over, or a
 * parameterized suite for the names.
 */
#include "console/testo/codifica.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"

namespace {

// One expected result: nome is the input text, and a_un_byte and controlli are the fields the
// resulting Codifica must have.
struct Nome {
  const char* nome;  // anche il nome della prova
  bool a_un_byte;
  std::uint32_t controlli;
};

// Google Test calls this to print a parameter, so a failing row shows its name passed through
// in_una_riga.
void PrintTo(const Nome& n, std::ostream* os) {
  *os << in_una_riga(n.nome);
}

// ANSI_X3.4-1968, CP1259 (a digit past 8), EUC-JP and the empty name match no prefix, so they
// expect the default UTF-8 Codifica.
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
                           // Each instance is named after nome_da of the row's name.
                           const std::string nome = nome_da(info.param.nome);
                           return nome.empty() ? std::string("vuoto") : nome;
                         });

TEST(Visibile, LaCodificaDallaTabella) {
  // 1252 and 28605 sit inside their ranges; 65001 and 850 fall outside every range and give the
  // default Codifica.
  EXPECT_TRUE(codifica_da_tabella(1252).a_un_byte);
  EXPECT_EQ(codifica_da_tabella(28605).controlli_alti, ~0u);
  EXPECT_FALSE(codifica_da_tabella(65001).a_un_byte);
  EXPECT_FALSE(codifica_da_tabella(850).a_un_byte);
}

// Le tabelle di Windows ai capi di ogni intervallo, e quelle subito fuori.
TEST(Visibile, LaCodificaDallaTabellaAiConfini) {
  // The names hold the decimal page number, parsed by std::stoul below, so the Nome struct is
  // reused for code pages.
  const Nome tabelle[] = {
      {"28590", false, 0},        {"28591", true, ~0u}, {"28605", true, ~0u},
      {"28606", false, 0},        {"1249", false, 0},   {"1250", true, 0x0101010a},
      {"1258", true, 0x6401e402}, {"1259", false, 0},   {"20865", false, 0},
      {"20866", true, 0},         {"20867", false, 0},  {"21865", false, 0},
      {"21866", true, 0},         {"21867", false, 0},
  };
  for (const Nome& t : tabelle) {
    const Codifica c = codifica_da_tabella(static_cast<unsigned int>(std::stoul(t.nome)));
    EXPECT_EQ(c.a_un_byte, t.a_un_byte) << t.nome;
    EXPECT_EQ(c.controlli_alti, t.controlli) << t.nome;
  }
}

TEST(Visibile, LaRigaNonPrendeControlliC1NeDiDirezione) {
  const Codifica utf8;
  const Codifica latino = codifica_da_nome("ISO-8859-1");
  EXPECT_TRUE(controllo_da_non_inserire("\xc2\x9b", 2, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\xe2\x80\xae", 3, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xc3\xa8", 2, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xe2\x82\xac", 3, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\x85", 1, utf8));  // un byte sparso, non U+0085
  // In ISO-8859-1 every byte from 0x80 to 0x9f is refused, while 0xe0, above the C1 range, is not.
  EXPECT_TRUE(controllo_da_non_inserire("\x9b", 1, latino));
  EXPECT_FALSE(controllo_da_non_inserire("\xe0", 1, latino));
  EXPECT_TRUE(controllo_da_non_inserire("\xc2\x80", 2, utf8));  // il primo C1
  EXPECT_TRUE(controllo_da_non_inserire("\xc2\x9f", 2, utf8));  // l'ultimo
  EXPECT_FALSE(controllo_da_non_inserire("\xc2\xa0", 2, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\x80", 1, latino));
  EXPECT_FALSE(controllo_da_non_inserire("\x1b", 1, latino));  // C0 e DEL si inseriscono
  EXPECT_FALSE(controllo_da_non_inserire("\x7f", 1, latino));
  EXPECT_FALSE(
      controllo_da_non_inserire("\x9b"
                                "A",
                                2, latino));  // a un byte, mai due
}

// I capi di ogni intervallo di controlli, e il primo carattere fuori da ciascuno.
TEST(Visibile, IControlliAiLoroConfini) {
  // testo is the text given to controllo_in, nome_codifica picks the encoding through
  // codifica_da_nome, byte is the expected count, and perche is printed on failure.
  struct Caso {
    const char* testo;
    const char* nome_codifica;
    std::size_t byte;
    const char* perche;
  };
  // Several UTF-8 rows pass the lead byte 0xe2 with a broken tail, such as E2 80 followed by an
  // asterisk, to show that controllo_in returns 0 unless the third byte lies in 0x80-0xbf.
  const Caso casi[] = {
      {"", "UTF-8", 0, "testo finito"},
      {"\t", "UTF-8", 0, "la tabulazione resta"},
      {"\x01", "UTF-8", 1, "il primo C0"},
      {"\x1f", "UTF-8", 1, "l'ultimo C0"},
      {" ", "UTF-8", 0, "lo spazio"},
      {"~", "UTF-8", 0, "l'ultimo prima di DEL"},
      {"\x7f", "UTF-8", 1, "DEL"},
      {"\x80", "UTF-8", 0, "un seguito sparso non e' un controllo"},
      {"\xc2\x80", "UTF-8", 2, "U+0080, il primo C1"},
      {"\xc2\x9f", "UTF-8", 2, "U+009F, l'ultimo C1"},
      {"\xc2\xa0", "UTF-8", 0, "U+00A0"},
      {"\xc2\x7f", "UTF-8", 0, "C2 senza seguito"},
      {"\xc3\x80", "UTF-8", 0, "U+00C0"},
      {"\xe2\x80\xa9", "UTF-8", 0, "U+2029"},
      {"\xe2\x80\xaa", "UTF-8", 3, "U+202A"},
      {"\xe2\x80\xae", "UTF-8", 3, "U+202E"},
      {"\xe2\x80\xaf", "UTF-8", 0, "U+202F, spazio stretto"},
      {"\xe2\x81\xa5", "UTF-8", 0, "U+2065"},
      {"\xe2\x81\xa6", "UTF-8", 3, "U+2066"},
      {"\xe2\x81\xa9", "UTF-8", 3, "U+2069"},
      {"\xe2\x81\xaa", "UTF-8", 0, "U+206A"},
      {"\xe2\x82\xac", "UTF-8", 0, "euro"},
      {"\xe2\x80\x7f", "UTF-8", 0, "E2 80 senza seguito"},
      {"\xe2\x80*", "UTF-8", 0, "E2 80 e un asterisco, che non e' un seguito"},
      {"\xe2\x80\xea", "UTF-8", 0, "E2 80 e un byte che non e' un seguito"},
      {"\xe2\x80\xc0", "UTF-8", 0, "E2 80 con un byte che non e' un seguito"},
      {"\xe1\x80\xaa", "UTF-8", 0, "U+102A"},
      {"\xe3\x80\xaa", "UTF-8", 0, "U+302A"},
      {"\xf2\x80\xaa\x80", "UTF-8", 0, "F2 80 AA: l'inizio di una lettera di quattro byte"},
      {"\xd2\x80\xaa", "UTF-8", 0, "U+0480 e un seguito sparso"},
      {"\x1b", "ISO-8859-1", 1, "C0 anche a un byte"},
      {"\x7f", "ISO-8859-1", 1, "DEL anche a un byte"},
      {"\x80", "ISO-8859-1", 1, "il primo C1 a un byte"},
      {"\x9f", "ISO-8859-1", 1, "l'ultimo C1 a un byte"},
      {"\xa0", "ISO-8859-1", 0, "il primo dopo C1"},
      {"\xff", "ISO-8859-1", 0, "l'ultimo byte"},
      {"\x80", "CP1252", 0, "euro in CP1252"},
      {"\x81", "CP1252", 1, "non definito in CP1252"},
      {"\x9d", "CP1252", 1, "l'ultimo non definito in CP1252"},
      {"\x9f", "CP1252", 0, "Y con dieresi in CP1252"},
      {"\x9b", "KOI8-R", 0, "KOI8: nessun controllo alto"},
  };
  // The encoding is rebuilt from its name for every case, so a wrong name mapping also shows up
  // here.
  for (const Caso& c : casi)
    EXPECT_EQ(controllo_in(c.testo, codifica_da_nome(c.nome_codifica)), c.byte) << c.perche;
}

TEST(Visibile, LaFormaVisibile) {
  struct Caso {
    const char* testo;
    std::size_t n;
    const char* forma;
  };
  const Caso casi[] = {
      {"\x01", 1, "^A"}, {"\x1b", 1, "^["},    {"\x1f", 1, "^_"},        {"\x7f", 1, "^?"},
      {"\x9b", 1, "?"},  {"\xc2\x9b", 2, "?"}, {"\xe2\x80\xae", 3, "?"},
  };
  for (const Caso& c : casi) {
    // Three bytes, the minimum the header asks for; the result is compared as k bytes, since
    // forma_visibile writes no zero.
    char forma[3];
    const std::size_t k = forma_visibile(c.testo, c.n, forma);
    EXPECT_EQ(std::string(forma, k), c.forma) << c.forma;
  }
}

}  // namespace
