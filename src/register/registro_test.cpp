#include "register/registro.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(Registro, LeApertureContanoFinoAlMassimoESiFermano) {
  const int prima = controllo;
  controllo = 0;
  conta_apertura();
  EXPECT_EQ(controllo, 1);
  controllo = INT_MAX - 1;
  conta_apertura();
  EXPECT_EQ(controllo, INT_MAX);
  conta_apertura();
  EXPECT_EQ(controllo, INT_MAX);
  controllo = prima;
}

// Il campo con testo e, dopo lo zero, resti di un testo piu' lungo: la via breve non li deve
// vedere.
testo<19> campo_con_resti(const char* s, const char* resti) {
  testo<19> campo;
  std::memset(campo.c, 'x', sizeof campo.c);
  std::memcpy(campo.c, resti, std::strlen(resti));
  std::memcpy(campo.c, s, std::strlen(s) + 1);
  return campo;
}

TEST(Chiave, LaViaBreveDiceQuelloCheDiceIlConfrontoDeiTesti) {
  const char* const testi[] = {"",
                               "R",
                               "Rossi",
                               "Rossa",
                               "Ross",
                               "Rossini",
                               "rossi",
                               "De Luca",
                               "\xc3\x88rcole",
                               "\xc3\x89rcole",
                               "Abcdefghijklmn",    // 14 byte
                               "Abcdefghijklmno",   // 15: l'ultima chiave breve
                               "Abcdefghijklmnx",   // 15, diversa nell'ultimo byte
                               "Abcdefghijklmnop",  // 16: non piu' breve
                               "Abcdefghijklmnoq",
                               "Abcdefghijklmnopqrs",
                               "\xff\xfe"};
  for (const char* cercato : testi) {
    testo_chiave t;
    std::memset(t.c, 'y', sizeof t.c);  // resti dopo lo zero, che la chiave non deve vedere
    std::memcpy(t.c, cercato, std::strlen(cercato) + 1);
    const chiave k = prepara_chiave(t);
    EXPECT_EQ(k.breve, std::strlen(cercato) < 16) << cercato;
    for (const char* scritto : testi) {
      for (const char* resti : {"", cercato, "Abcdefghijklmnopqrstuvwxyz"}) {
        const testo<19> campo = campo_con_resti(scritto, resti);
        const bool atteso = testi_uguali(cercato, scritto);
        if (k.breve) {
          EXPECT_EQ(uguale_breve(k, campo), atteso) << cercato << " / " << scritto;
        }
        EXPECT_EQ(uguale(k, campo), atteso) << cercato << " / " << scritto;
      }
    }
  }
}

}  // namespace
