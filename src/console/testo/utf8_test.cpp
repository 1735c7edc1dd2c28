#include "console/testo/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "console/testo/testo.h"

namespace {

struct CasoConfronto {
  const char* a;
  const char* b;
  int segno;  // -1, 0, +1
};

int segno(int v) {
  return (v > 0) - (v < 0);
}

TEST(ConfrontaTesti, OrdineDeiByteSenzaSegno) {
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
};

// Ogni primo byte ai capi dei suoi intervalli: lunghezza e intervallo del secondo byte.
TEST(InizioUtf8, LaTabellaDeiPrimiByte) {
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

TEST(PuntoUtf8, IlPuntoDiCodiceDiOgniLunghezza) {
  EXPECT_EQ(punto_utf8("A", 1), U'A');
  EXPECT_EQ(punto_utf8("\x7f", 1), U'\x7f');
  EXPECT_EQ(punto_utf8("\xc3\xa8", 2), U'\u00e8');
  EXPECT_EQ(punto_utf8("\xe2\x80\xae", 3), U'\u202e');
  EXPECT_EQ(punto_utf8("\xf0\x9f\x98\x80", 4), U'\U0001f600');
}

TEST(ContaCaratteri, UnaSequenzaBenFormataValeUno) {
  const CasoCaratteri casi[] = {
      {"", 0},
      {"Rossi", 5},
      {"Cant\xc3\xb9", 5},       // due byte
      {"\xe2\x82\xac 5", 3},     // tre byte: il simbolo dell'euro
      {"\xf0\x9f\x98\x80!", 2},  // quattro byte
      {"\xc2\xa0", 1},           // il primo capo di due byte
      {"\xc3\x80", 1},           // il seguito piu' basso
      {"\xdf\xbf", 1},           // l'ultimo capo di due byte
      {"\xe0\xa0\x80", 1},       // il piu' piccolo di tre byte
      {"\xef\xbf\xbd", 1},       // l'ultimo capo di tre byte
      {"\xf1\x80\x80\x80", 1},   // U+40000: da \xf1 il secondo byte parte da \x80
      {"\xed\x9f\xbf", 1},       // l'ultimo prima dei surrogati
      {"\xf4\x8f\xbf\xbf", 1},   // U+10FFFF
      {"\x80\xbf", 2},           // seguiti senza capo
      {"Cant\xf9", 5},           // Latin-1: un byte, un carattere
      {"\xc3", 1},               // sequenza troncata dalla fine della riga
      {"\xe2\x82", 2},           // troncata dopo due byte su tre
      {"\xc3x", 2},              // capo seguito da un carattere ASCII
      {"\xc0\xaf", 2},           // forma troppo lunga di "/"
      {"\xc1\xbf", 2},           // forma troppo lunga di DEL
      {"\xe0\x80\xaf", 3},       // forma troppo lunga a tre byte
      {"\xf0\x8f\xbf\xbf", 4},   // forma troppo lunga a quattro byte
      {"\xe2\x82\x7f", 3},       // un terzo byte sotto i seguiti
      {"\xe2\x82\xc0", 3},       // un terzo byte sopra i seguiti
      {"\x80\x80\x80\x80", 4},   // solo seguiti
      {"\xed\xa0\x80", 3},       // un surrogato
      {"\xf4\x90\x80\x80", 4},   // oltre U+10FFFF
      {"\xf5\x80\x80\x80", 4},   // capo che non esiste
      {"\xff\xfe", 2},
      {"Di Bartolomeo Cant\xc3\xb9", 19},
  };
  for (const auto& c : casi) EXPECT_EQ(conta_caratteri(c.testo), c.caratteri) << c.testo;
}

TEST(TagliaCaratteri, MaiAMetaDiUnCarattere) {
  const struct {
    const char* testo;
    std::size_t massimo;
    const char* atteso;
  } casi[] = {
      {"Rossi", 3, "Ros"},
      {"Rossi", 9, "Rossi"},
      {"Cant\xc3\xb9 e altri", 5, "Cant\xc3\xb9"},
      {"Cant\xc3\xb9", 4, "Cant"},
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 1, "\xf0\x9f\x98\x80"},
      {"\xe8\xe8\xe8", 2, "\xe8\xe8"},
      {"abc", 0, ""},
  };
  for (const auto& c : casi) {
    char b[32] = {};
    for (std::size_t k = 0; c.testo[k] != 0; ++k) b[k] = c.testo[k];
    taglia_caratteri(b, c.massimo);
    EXPECT_STREQ(b, c.atteso) << c.testo << " a " << c.massimo;
  }
}

// Solo gli n byte dati: quello che segue nel buffer non e' della riga.
TEST(RigaAColonne, TabulazioniFinoAllaColonnaEControlliSenzaPosto) {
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
    char dest[32];
    const std::size_t k = riga_a_colonne(c.riga.data(), c.n, dest, c.cap);
    if (c.ci_sta) {
      EXPECT_EQ(std::string(dest, k), c.atteso) << c.riga;
    } else {
      EXPECT_EQ(k, c.cap) << c.riga;
    }
  }
}

}  // namespace
