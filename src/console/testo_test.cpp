/*
 * Checks that confronta_testi orders texts by unsigned byte value, and that a fresh testo<5> is
 * empty and holds at most 4 bytes of text.
 */
#include "console/testo.h"

#include <gtest/gtest.h>

namespace {

struct CasoConfronto {
  const char* a;
  const char* b;
  int segno;  // -1, 0, +1
};

// Reduces any comparison result to -1, 0 or +1 (7 gives 1 - 0 = 1), so the test does not depend on
// the size of what confronta_testi returns.
int segno(int v) {
  return (v > 0) - (v < 0);
}

TEST(ConfrontaTesti, OrdineDeiByteSenzaSegno) {
  // "\xe8" sorts after "z" only if bytes compare unsigned: 0xe8 is greater than 0x7a.
  const CasoConfronto casi[] = {
      {"Bianchi", "Bianchi", 0}, {"Abate", "Bruno", -1}, {"Zeta", "alfa", -1},
      {"Rossi", "rossi", -1},    {"Ros", "Rossi", -1},   {"Rossi", "Ros", 1},
      {" Verdi", "Abate", -1},   {"", "A", -1},          {"", "", 0},
      {"\xe8", "z", 1},          {"z", "\xc3\xa8", -1},  {"Neri\x01", "Neri", 1},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(segno(confronta_testi(c.a, c.b)), c.segno) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

TEST(Testo, PartePuliziaECopiaIntera) {
  testo<5> t;
  EXPECT_STREQ(t.str(), "");
  EXPECT_EQ(testo<5>::massimo, 4u);
  t.c[0] = 'A';
  testo<5> u = t;
  EXPECT_TRUE(testi_uguali(u.str(), "A"));
}

}  // namespace
