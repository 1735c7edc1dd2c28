/*
 * Tests the byte rules shared by the console: unsigned byte ordering in confronta_testi, the size
 * and copying of testo, character counting and truncation, the first-byte table, code points and
 * line layout. conta_caratteri and taglia_caratteri count a well-formed sequence as one character
 * and every byte of a broken one as one character each. Most groups are tables of cases run
 * through gtest parameterized suites; the first-byte table, punto_utf8 and riga_a_colonne use
 * plain loops.
 */
#include "console/testo/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"
#include "console/testo/testo.h"

namespace {

struct CasoConfronto {
  const char* a;
  const char* b;
  int segno;  // -1, 0, +1
  const char* nome;
};

void PrintTo(const CasoConfronto& c, std::ostream* os) {
  *os << in_una_riga(c.a) << " e " << in_una_riga(c.b);
}

// Reduces the comparison result to -1, 0 or +1, since strcmp fixes only the sign.
int segno(int v) {
  return (v > 0) - (v < 0);
}

// "byte_alto_dopo_z" holds because 0xE8 compared unsigned is greater than 'z' (0x7A).
const CasoConfronto kConfronti[] = {
    {"Bianchi", "Bianchi", 0, "uguali"},
    {"Abate", "Bruno", -1, "Abate_prima_di_Bruno"},
    {"Zeta", "alfa", -1, "maiuscole_prima_delle_minuscole"},
    {"Rossi", "rossi", -1, "solo_l_iniziale_diversa"},
    {"Ros", "Rossi", -1, "prefisso_prima"},
    {"Rossi", "Ros", 1, "prefisso_dopo"},
    {" Verdi", "Abate", -1, "spazio_prima_delle_lettere"},
    {"", "A", -1, "vuoto_prima"},
    {"", "", 0, "vuoti_uguali"},
    {"\xe8", "z", 1, "byte_alto_dopo_z"},
    {"z", "\xc3\xa8", -1, "z_prima_di_due_byte"},
    {"Neri\x01", "Neri", 1, "controllo_in_fondo_dopo"},
};

class ConfrontaTestiCasi : public ::testing::TestWithParam<CasoConfronto> {};

TEST_P(ConfrontaTestiCasi, OrdineDeiByteSenzaSegno) {
  const CasoConfronto& c = GetParam();
  EXPECT_EQ(segno(confronta_testi(c.a, c.b)), c.segno) << '"' << c.a << "\" vs \"" << c.b << '"';
}

INSTANTIATE_TEST_SUITE_P(Righe, ConfrontaTestiCasi, ::testing::ValuesIn(kConfronti),
                         NomeDa<&CasoConfronto::nome>());

// testo<4> starts zeroed, so str() is empty, and holds 4*4+1 = 17 bytes. Copying it copies the
// whole array.
TEST(Testo, PartePuliziaECopiaIntera) {
  testo<4> t;
  EXPECT_STREQ(t.str(), "");
  EXPECT_EQ(testo<4>::massimo, 4u);
  EXPECT_EQ(sizeof t.c, 17u);  // quattro caratteri di quattro byte e lo zero
  t.c[0] = 'A';
  testo<4> u = t;
  EXPECT_TRUE(testi_uguali(u.str(), "A"));
}

struct CasoCaratteri {
  const char* testo;
  std::size_t caratteri;
  const char* nome;
};

void PrintTo(const CasoCaratteri& c, std::ostream* os) {
  *os << in_una_riga(c.testo);
}

// For "\xe2\x82\x7f": E2 starts a three-byte letter, but 7F is not a continuation byte, so E2, 82
// and 7F count one each, giving 3.
const CasoCaratteri kCaratteri[] = {
    {"", 0, "vuoto"},
    {"Rossi", 5, "ASCII"},
    {"Cant\xc3\xb9", 5, "due_byte"},
    {"\xe2\x82\xac 5", 3, "tre_byte_euro"},
    {"\xf0\x9f\x98\x80!", 2, "quattro_byte"},
    {"\xc2\xa0", 1, "primo_capo_di_due_byte"},
    {"\xc3\x80", 1, "seguito_piu_basso"},
    {"\xdf\xbf", 1, "ultimo_capo_di_due_byte"},
    {"\xe0\xa0\x80", 1, "piu_piccolo_di_tre_byte"},
    {"\xef\xbf\xbd", 1, "ultimo_capo_di_tre_byte"},
    {"\xf1\x80\x80\x80", 1, "U_40000"},  // da \xf1 il secondo byte parte da \x80
    {"\xed\x9f\xbf", 1, "ultimo_prima_dei_surrogati"},
    {"\xf4\x8f\xbf\xbf", 1, "U_10FFFF"},
    {"\x80\xbf", 2, "seguiti_senza_capo"},
    {"Cant\xf9", 5, "Latin_1_un_byte_un_carattere"},
    {"\xc3", 1, "troncata_dalla_fine_della_riga"},
    {"\xe2\x82", 2, "troncata_dopo_due_byte_su_tre"},
    {"\xc3x", 2, "capo_seguito_da_ASCII"},
    {"\xc0\xaf", 2, "troppo_lunga_la_barra"},
    {"\xc1\xbf", 2, "troppo_lunga_DEL"},
    {"\xe0\x80\xaf", 3, "troppo_lunga_a_tre_byte"},
    {"\xf0\x8f\xbf\xbf", 4, "troppo_lunga_a_quattro_byte"},
    {"\xe2\x82\x7f", 3, "terzo_byte_sotto_i_seguiti"},
    {"\xe2\x82\xc0", 3, "terzo_byte_sopra_i_seguiti"},
    {"\x80\x80\x80\x80", 4, "solo_seguiti"},
    {"\xed\xa0\x80", 3, "surrogato"},
    {"\xf4\x90\x80\x80", 4, "oltre_U_10FFFF"},
    {"\xf5\x80\x80\x80", 4, "capo_che_non_esiste"},
    {"\xff\xfe", 2, "FF_FE"},
    {"Di Bartolomeo Cant\xc3\xb9", 19, "nome_lungo_con_accento"},
};

class ContaCaratteriCasi : public ::testing::TestWithParam<CasoCaratteri> {};

TEST_P(ContaCaratteriCasi, UnaSequenzaBenFormataValeUno) {
  const CasoCaratteri& c = GetParam();
  EXPECT_EQ(conta_caratteri(c.testo), c.caratteri) << c.testo;
}

INSTANTIATE_TEST_SUITE_P(Righe, ContaCaratteriCasi, ::testing::ValuesIn(kCaratteri),
                         NomeDa<&CasoCaratteri::nome>());

struct CasoTaglio {
  const char* testo;
  std::size_t massimo;
  const char* atteso;
  const char* nome;
};

void PrintTo(const CasoTaglio& c, std::ostream* os) {
  *os << in_una_riga(c.testo) << " a " << c.massimo;
}

const CasoTaglio kTagli[] = {
    {"Rossi", 3, "Ros", "ASCII_tagliato"},
    {"Rossi", 9, "Rossi", "ASCII_intero"},
    {"Cant\xc3\xb9 e altri", 5, "Cant\xc3\xb9", "dopo_due_byte"},
    {"Cant\xc3\xb9", 4, "Cant", "prima_di_due_byte"},
    {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 1, "\xf0\x9f\x98\x80", "quattro_byte"},
    {"\xe8\xe8\xe8", 2, "\xe8\xe8", "Latin_1"},
    {"abc", 0, "", "a_zero"},
};

class TagliaCaratteriCasi : public ::testing::TestWithParam<CasoTaglio> {};

TEST_P(TagliaCaratteriCasi, MaiAMetaDiUnCarattere) {
  const CasoTaglio& c = GetParam();
  // The zeroed buffer terminates the copied text; every test string is shorter than 32 bytes.
  char b[32] = {};
  for (std::size_t k = 0; c.testo[k] != 0; ++k) b[k] = c.testo[k];
  // With massimo 0 the loop does not run and a zero is written at b[0]. With massimo 1 on two
  // emoji, the pointer moves 4 bytes before the zero is written.
  taglia_caratteri(b, c.massimo);
  EXPECT_STREQ(b, c.atteso) << c.testo << " a " << c.massimo;
}

INSTANTIATE_TEST_SUITE_P(Righe, TagliaCaratteriCasi, ::testing::ValuesIn(kTagli),
                         NomeDa<&CasoTaglio::nome>());

// Ogni primo byte ai capi dei suoi intervalli: lunghezza e intervallo del secondo byte.
TEST(InizioUtf8, LaTabellaDeiPrimiByte) {
  // Each first byte sits at an edge of its range, so a bound moved by one is caught.
  const struct {
    unsigned char primo;
    int lunghezza, basso, alto;
  } casi[] = {
      {0x00, 1, 0, 0},       {0x7f, 1, 0, 0},       {0x80, 0, 0, 0},       {0xc1, 0, 0, 0},
      {0xc2, 2, 0x80, 0xbf}, {0xdf, 2, 0x80, 0xbf}, {0xe0, 3, 0xa0, 0xbf}, {0xe1, 3, 0x80, 0xbf},
      {0xec, 3, 0x80, 0xbf}, {0xed, 3, 0x80, 0x9f}, {0xee, 3, 0x80, 0xbf}, {0xef, 3, 0x80, 0xbf},
      {0xf0, 4, 0x90, 0xbf}, {0xf1, 4, 0x80, 0xbf}, {0xf3, 4, 0x80, 0xbf}, {0xf4, 4, 0x80, 0x8f},
      {0xf5, 0, 0, 0},       {0xff, 0, 0, 0},
  };
  for (const auto& c : casi) {
    const InizioUtf8 i = inizio_utf8(c.primo);
    EXPECT_EQ(i.lunghezza, c.lunghezza) << int{c.primo};
    EXPECT_EQ(i.basso, c.basso) << int{c.primo};
    EXPECT_EQ(i.alto, c.alto) << int{c.primo};
  }
}

// For C3 A8: 0xC3 & (0x7F>>2) = 3, and (3<<6) | 0x28 = 0xE8.
TEST(PuntoUtf8, IlPuntoDiCodiceDiOgniLunghezza) {
  EXPECT_EQ(punto_utf8("A", 1), U'A');
  EXPECT_EQ(punto_utf8("\x7f", 1), U'\x7f');
  EXPECT_EQ(punto_utf8("\xc3\xa8", 2), U'\u00e8');
  EXPECT_EQ(punto_utf8("\xe2\x80\xae", 3), U'\u202e');
  EXPECT_EQ(punto_utf8("\xf0\x9f\x98\x80", 4), U'\U0001f600');
}

// Solo gli n byte dati: quello che segue nel buffer non e' della riga.
TEST(RigaAColonne, TabulazioniFinoAllaColonnaEControlliSenzaPosto) {
  // A tab pads to the next multiple of 8. At column 0 it gives 8 spaces; after "abcdefgh" it goes
  // from column 8 to 16. An è takes one column because its continuation byte does not advance the
  // column, so 7 spaces follow.
  const struct {
    std::string riga;
    std::size_t n;  // i byte della riga da guardare
    std::size_t cap;
    std::string atteso;  // "" con cap: non ci sta
    bool ci_sta;
  } casi[] = {
      {"ab!", 2, 16, "ab", true},
      {"\tx", 2, 16, "        x", true},
      {"abc\tx", 5, 16, "abc     x", true},
      {"abcdefg\tx", 9, 16, "abcdefg x", true},
      {"abcdefgh\tx", 10, 24, "abcdefgh        x", true},
      {"\xc3\xa8\tx", 4, 16, "\xc3\xa8       x", true},  // un carattere, una colonna
      {"\xc3\x80\tx", 4, 16, "\xc3\x80       x", true},
      {"a\x01\x1f\x7f"
       "b",
       5, 16, "ab", true},
      {" ~", 2, 16, " ~", true},
      {"abc", 3, 3, "abc", true},
      {"abcd", 4, 3, "", false},
      {"\t", 1, 7, "", false},
      {"\t", 1, 8, "        ", true},
  };
  for (const auto& c : casi) {
    // 32 bytes cover every cap in the table, the largest being 24.
    char dest[32];
    const std::size_t k = riga_a_colonne(c.riga.data(), c.n, dest, c.cap);
    // The result equals cap both when the output fills cap exactly ("abc" with cap 3) and when it
    // does not fit, so the cases that fit check the content.
    if (c.ci_sta) {
      EXPECT_EQ(std::string(dest, k), c.atteso) << c.riga;
    } else {
      EXPECT_EQ(k, c.cap) << c.riga;
    }
  }
}

}  // namespace
