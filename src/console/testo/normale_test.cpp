#include "console/testo/normale.h"

#include <gtest/gtest.h>

#include <string>

#include "console/testo/utf8.h"

namespace {

using namespace std::string_literals;  // "..."s: testi con zeri dentro

// La forma NFC di t, normalizzata sul posto in cap byte; "-" se non ci sta.
std::string in_nfc(const std::string& t, std::size_t cap) {
  std::string b = t + '\0';
  b.resize(cap > b.size() ? cap : b.size(), 'x');
  const std::size_t m = normalizza(&b[0], t.size(), cap);
  if (m == kNonCiSta) {
    EXPECT_EQ(b.substr(0, t.size()), t) << "se non ci sta, il testo resta com'era";
    return "-";
  }
  EXPECT_EQ(b[m], '\0');
  return b.substr(0, m);
}

TEST(Normale, FormaCECaratteri) {
  const struct {
    std::string testo;
    std::string atteso;
    std::size_t caratteri;
  } casi[] = {
      {"Rossi", "Rossi", 5},
      {"Cant\xc3\xb9", "Cant\xc3\xb9", 5},   // gia' composta
      {"Cantu\xcc\x80", "Cant\xc3\xb9", 5},  // u e accento grave staccato
      {"Bellomo Castellazzi\xcc\x80", "Bellomo Castellazz\xc3\xac", 19},
      {"E\xcc\x80 e\xcc\x81", "\xc3\x88 \xc3\xa9", 3},
      // Due segni in ordine non canonico: prima il punto sotto, poi il circonflesso.
      {"a\xcc\x82\xcc\xa3", "\xe1\xba\xad", 1},
      {"a\xcc\xa3\xcc\x82", "\xe1\xba\xad", 1},
      {"q\xcc\x81", "q\xcc\x81", 2},  // nessuna q accentata: due caratteri
      {"\xcc\x80"
       "a",
       "\xcc\x80"
       "a",
       2},  // un segno in testa resta da solo
      {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "\xea\xb0\x81", 1},  // sillaba coreana, 9 byte
      {"\xe2\x84\xab", "\xc3\x85", 1},  // il segno dell'angstrom diventa la A con l'anello
      {"\xe0\xa5\x98", "\xe0\xa4\x95\xe0\xa4\xbc", 2},  // QA devanagari: piu' lunga di prima
      // Byte fuori sequenza accanto a un segno: separano i tratti e restano come sono.
      {"u\xff\xcc\x80", "u\xff\xcc\x80", 3},
      {"\xffu\xcc\x80\xff", "\xff\xc3\xb9\xff", 3},
      {"\x80u\xcc\x80", "\x80\xc3\xb9", 2},  // un seguito da solo non e' del tratto
      {"u\xcc", "u\xcc", 2},                 // un segno troncato
      {"Cant\xf9", "Cant\xf9", 5},           // Latin-1: nessun tratto da cambiare
      // Uno zero separa i tratti e conta un carattere.
      {"u\0\xcc\x80"s, "u\0\xcc\x80"s, 3},
      {"Ros\0si"s, "Ros\0si"s, 6},
      {"9\0"
       "10"s,
       "9\0"
       "10"s,
       4},
      {"", "", 0},
  };
  for (const auto& c : casi) {
    const std::string forma = in_nfc(c.testo, 64);
    EXPECT_EQ(forma, c.atteso) << c.testo;
    EXPECT_EQ(conta_caratteri(forma.c_str(), forma.size()), c.caratteri) << c.testo;
  }
}

TEST(Normale, IlTestoPiuLungoCheCiSta) {
  const struct {
    std::string testo;
    std::size_t cap;
    std::string atteso;
  } casi[] = {
      {"abc", 4, "abc"},  // senza nulla da cambiare
      {"abc", 3, "-"},
      {"Cantu\xcc\x80", 7, "Cant\xc3\xb9"},  // 6 byte e lo zero
      {"Cantu\xcc\x80", 6, "-"},
      {"\xe0\xa5\x98", 7, "\xe0\xa4\x95\xe0\xa4\xbc"},  // 3 byte che diventano 6
      {"\xe0\xa5\x98", 6, "-"},
      // Oltre il posto sulla pila non ci sta, anche con cap piu' grande: qui l'ultimo byte,
      // di un'altra codifica, e' il 1023esimo, o sarebbe il 1024esimo.
      {"u\xcc\x80" + std::string(1020, 'a') + "\xff", 2048,
       "\xc3\xb9" + std::string(1020, 'a') + "\xff"},
      {"u\xcc\x80" + std::string(1021, 'a') + "\xff", 2048, "-"},
  };
  for (const auto& c : casi)
    EXPECT_EQ(in_nfc(c.testo, c.cap), c.atteso) << c.testo << " in " << c.cap;
}

TEST(Normale, ColpoDOcchio) {
  const struct {
    std::string testo;
    bool normale;
  } casi[] = {
      {"Rossi", true},
      {"Cognome05 e altri nomi", true},       // piu' di otto byte, tutti ASCII
      {"Niccol\xc3\xb2 Cant\xc3\xb9", true},  // le vocali accentate italiane composte
      {"\xcb\xbf", true},                     // U+02FF, l'ultimo prima dei segni
      {"Castellazzi\xcc\x80", false},         // il segno dopo i primi otto byte
      {"\xcc\x80", false},
      {"Cant\xf9", false},  // un byte alto di un'altra codifica: si guarda da vicino
  };
  for (const auto& c : casi) {
    EXPECT_EQ(gia_normale(c.testo.data(), c.testo.size()), c.normale) << c.testo;
  }
}

}  // namespace
