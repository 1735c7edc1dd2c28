/*
 * Tests DaUtf8 and VersoUtf8 by cutting each input at every position into two chunks fed to the
 * same converter, so a sequence or surrogate pair split across calls must come out the same as
 * when whole. The well-formed table runs in both directions. segnato makes each byte outside a
 * sequence visible in the output as its own unit. Separate tables cover broken UTF-8 and unpaired
 * surrogates, and the last tests check what is left pending at the end of a chunk and what chiudi
 * releases.
 */
#include "console/testo/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casi_test.h"

namespace {

// Nelle prove un byte fuori sequenza si riconosce subito: U+F000 piu' il byte.
unita16 segnato(unsigned char b) {
  // 0xC3 becomes U+F0C3, which is unlike any unit a well-formed input produces here.
  return static_cast<unita16>(0xF000 + b);
}

std::u16string da_utf8(DaUtf8& d, const std::string& b) {
  // The buffer gets exactly the size massimo promises, so any overrun shows up in the EXPECT_LE
  // check.
  std::vector<unita16> out(DaUtf8::massimo(b.size()));
  const std::size_t n = d.converti(b.data(), b.size(), out.data());
  EXPECT_LE(n, out.size());
  return std::u16string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
}

// Il posto in piu' solo perche' una chiusura che non rispetta massimo(0) si veda e non scriva
// fuori.
std::u16string chiudi(DaUtf8& d) {
  unita16 out[DaUtf8::massimo(0) + 4];
  const std::size_t n = d.chiudi(out);
  EXPECT_LE(n, DaUtf8::massimo(0));
  return std::u16string(out, n);
}

std::string verso_utf8(VersoUtf8& v, const std::u16string& u) {
  // The string is sized for the worst case, then resized to the bytes actually written.
  std::string out(VersoUtf8::massimo(u.size()), '\0');
  const std::size_t n = v.converti(u.data(), u.size(), &out[0]);
  EXPECT_LE(n, out.size());
  out.resize(n);
  return out;
}

struct Caso {
  std::string utf8;
  std::u16string utf16;
  const char* nome;
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << in_una_riga(c.utf8);
}

// Sequenze ben formate: la conversione e' la stessa nei due versi.
const Caso kBenFormati[] = {
    {"Rossi", u"Rossi", "ASCII"},
    {"Cant\xc3\xb9", u"Cant\u00f9", "u_accentata"},
    {"Niccol\xc3\xb2 \xc3\x80", u"Niccol\u00f2 \u00c0", "due_accenti"},
    {"\xe2\x82\xac 5", u"\u20ac 5", "euro"},
    {"\xef\xbf\xbd\xed\x9f\xbf\xee\x80\x80", u"\ufffd\ud7ff\ue000", "intorno_ai_surrogati"},
    {"\xf0\x9f\x98\x80!", u"\U0001F600!", "una_coppia"},
    {"\xf4\x8f\xbf\xbf\xf0\x90\x80\x80", u"\U0010FFFF\U00010000",
     "la_coppia_piu_alta_e_la_piu_bassa"},
    {"\r\n", u"\r\n", "ritorno_e_a_capo"},
    // I confini fra le lunghezze, da una parte e dall'altra.
    {"\x7f\xc2\x80\xdf\xbf", u"\u007f\u0080\u07ff", "confini_di_due_byte"},
    {"\xe0\xa0\x80\xe1\x80\x80\xef\xbf\xbf", u"\u0800\u1000\uffff", "confini_di_tre_byte"},
    {"\xf1\x80\x80\x80\xf3\xbf\xbf\xbf", u"\U00040000\U000FFFFF", "confini_di_quattro_byte"},
};

class DaUtf8BenFormati : public ::testing::TestWithParam<Caso> {};

TEST_P(DaUtf8BenFormati, SequenzeBenFormateInOgniTaglio) {
  const Caso& c = GetParam();
  // t runs from 0 to the size inclusive, so both an empty first chunk and an empty second chunk
  // are tried.
  for (std::size_t t = 0; t <= c.utf8.size(); ++t) {
    DaUtf8 d(segnato);
    std::u16string u = da_utf8(d, c.utf8.substr(0, t));
    u += da_utf8(d, c.utf8.substr(t));
    EXPECT_EQ(u, c.utf16) << c.utf8 << " tagliato a " << t;
    // After a complete, well-formed input nothing should be waiting.
    EXPECT_EQ(chiudi(d), u"") << c.utf8;
  }
}

INSTANTIATE_TEST_SUITE_P(Righe, DaUtf8BenFormati, ::testing::ValuesIn(kBenFormati),
                         NomeDa<&Caso::nome>());

// In "l_ultima_attende" the final C3 does not appear because it is still waiting: these tests
// never call chiudi.
const Caso kFuoriSequenza[] = {
    {"\x80", u"\uf080", "seguito_senza_inizio"},
    {"Cant\xf9\n", u"Cant\uf0f9\n", "CP1252_non_comincia_nulla"},
    {"Niccol\xf2\n", u"Niccol\uf0f2\n", "CP1252_inizio_interrotto"},
    {"\xc0\xaf\xc1\xbf", u"\uf0c0\uf0af\uf0c1\uf0bf", "forme_troppo_lunghe"},
    {"\xe0\x80\x80", u"\uf0e0\uf080\uf080", "troppo_lunga_a_tre_byte"},
    {"\xed\xa0\x80", u"\uf0ed\uf0a0\uf080", "surrogato_in_UTF_8"},
    {"\xf4\x90\x80\x80", u"\uf0f4\uf090\uf080\uf080", "oltre_U_10FFFF"},
    {"\xf5\xff", u"\uf0f5\uf0ff", "F5_FF"},
    {"\xe2\x82x", u"\uf0e2\uf082x", "troncata_prima_di_un_altro_byte"},
    {"\xe2\x82\xc3\xb9", u"\uf0e2\uf082\u00f9", "troncata_prima_di_una_sequenza"},
    {"\xf0\x9f\x98\xc3", u"\uf0f0\uf09f\uf098", "l_ultima_attende"},
};

class DaUtf8FuoriSequenza : public ::testing::TestWithParam<Caso> {};

TEST_P(DaUtf8FuoriSequenza, ByteFuoriSequenzaUnoPerUno) {
  const Caso& c = GetParam();
  for (std::size_t t = 0; t <= c.utf8.size(); ++t) {
    DaUtf8 d(segnato);
    std::u16string u = da_utf8(d, c.utf8.substr(0, t));
    u += da_utf8(d, c.utf8.substr(t));
    EXPECT_EQ(u, c.utf16) << c.nome << " tagliato a " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Righe, DaUtf8FuoriSequenza, ::testing::ValuesIn(kFuoriSequenza),
                         NomeDa<&Caso::nome>());

TEST(DaUtf8, ChiudereMostraCiOCheAttende) {
  const Caso casi[] = {
      {"a\xc3", u"a\uf0c3", "due_byte"},
      {"\xe2\x82", u"\uf0e2\uf082", "tre_byte"},
      {"\xf0\x9f\x98", u"\uf0f0\uf09f\uf098", "quattro_byte"},
  };
  for (const auto& c : casi) {
    DaUtf8 d(segnato);
    std::u16string u = da_utf8(d, c.utf8);
    u += chiudi(d);
    EXPECT_EQ(u, c.utf16) << "caso " << &c - casi;
    // chiudi also resets the state, so a later plain byte converts as itself.
    EXPECT_EQ(da_utf8(d, "b"), u"b") << "dopo la chiusura si ricomincia da capo";
  }
}

class VersoUtf8BenFormati : public ::testing::TestWithParam<Caso> {};

TEST_P(VersoUtf8BenFormati, OgniTaglioTieneLeCoppieIntere) {
  const Caso& c = GetParam();
  // The cuts include the point between the two units of a pair, which the converter must hold
  // across calls.
  for (std::size_t t = 0; t <= c.utf16.size(); ++t) {
    VersoUtf8 v;
    std::string b = verso_utf8(v, c.utf16.substr(0, t));
    b += verso_utf8(v, c.utf16.substr(t));
    EXPECT_EQ(b, c.utf8) << c.utf8 << " tagliato a " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Righe, VersoUtf8BenFormati, ::testing::ValuesIn(kBenFormati),
                         NomeDa<&Caso::nome>());

// Each unpaired unit yields EF BF BD. In the last case the first DBFF is replaced, and the second
// pairs with DFFF to give U+10FFFF.
const Caso kSpaiati[] = {
    {"\xef\xbf\xbd"
     "a",
     u"\xd83d"
     u"a",
     "alto_e_poi_una_lettera"},
    {"a\xef\xbf\xbd", u"a\xde00", "basso_dopo_una_lettera"},
    {"\xef\xbf\xbd\xf0\x9f\x98\x80", u"\xd83d\xd83d\xde00", "alto_prima_di_una_coppia"},
    {"\xef\xbf\xbd\xef\xbf\xbd", u"\xde00\xde00", "due_bassi"},
    {"\xef\xbf\xbd\xef\xbf\xbd", u"\xdc00\xdc00", "il_primo_basso_non_e_alto"},
    {"\xef\xbf\xbd\xf4\x8f\xbf\xbf", u"\xdbff\xdbff\xdfff", "l_ultimo_alto_non_e_basso"},
};

class VersoUtf8Spaiati : public ::testing::TestWithParam<Caso> {};

TEST_P(VersoUtf8Spaiati, SurrogatiSpaiatiDiventanoIlSostituto) {
  const Caso& c = GetParam();
  VersoUtf8 v;
  EXPECT_EQ(verso_utf8(v, c.utf16), c.utf8) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Righe, VersoUtf8Spaiati, ::testing::ValuesIn(kSpaiati),
                         NomeDa<&Caso::nome>());

TEST(VersoUtf8, UnSurrogatoAltoInFondoAttende) {
  VersoUtf8 v;
  // The trailing D83D is held and only "Ok " comes out; the next chunk supplies DE00 and completes
  // U+1F600.
  EXPECT_EQ(verso_utf8(v, u"Ok \xd83d"), "Ok ");
  EXPECT_EQ(verso_utf8(v, u"\xde00\r\n"), "\xf0\x9f\x98\x80\r\n");
}

}  // namespace
