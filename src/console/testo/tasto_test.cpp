#include "console/testo/tasto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Quanti dei byte arrivati uno dopo l'altro prende il tasto che comincia con il primo.
std::size_t presi(const std::string& byte) {
  Tasto t(static_cast<unsigned char>(byte[0]));
  std::size_t n = 1;
  while (t.aperto() && n < byte.size() && t.aggiungi(static_cast<unsigned char>(byte[n]))) ++n;
  return n;
}

struct Caso {
  const char* byte;
  std::size_t presi;
  const char* perche;
};

TEST(Tasto, PrendeSoloIByteDelloStessoTasto) {
  const Caso casi[] = {
      {"kSA\n", 1, "ASCII"},
      {"\xc3\xa8Scuola", 2, "e accentata in UTF-8"},
      {"\xe2\x82\xac!", 3, "euro"},
      {"\xf0\x9f\x98\x80x", 4, "quattro byte"},
      {"\xc2\xa0x", 2, "il primo capo di due byte"},
      {"\xdf\xbfx", 2, "l'ultimo capo di due byte"},
      {"\xef\xbf\xbdx", 3, "l'ultimo capo di tre byte"},
      {"\xc3\xa8\xa8", 2, "un seguito in piu' e' un altro tasto"},
      {"\xe0\xa0\x80", 3, "il piu' piccolo di tre byte"},
      {"\xed\x9f\xbf", 3, "l'ultimo prima dei surrogati"},
      {"\xf4\x8f\xbf\xbf", 4, "U+10FFFF"},
      {"\xe8Scuola", 1, "Latin-1: la S non e' un seguito"},
      {"\xc3Scuola", 1, "primo byte da solo"},
      {"\xe2\x82S", 2, "lettera interrotta"},
      {"\xff\xbf", 1, "mai in UTF-8"},
      {"\x80\x80", 1, "seguito senza primo byte"},
      {"\xc0\x80", 1, "troppo lunga"},
      {"\xc1\xbf", 1, "troppo lunga"},
      {"\xe0\x80\x80", 1, "troppo lunga"},
      {"\xf0\x8f\xbf\xbf", 1, "troppo lunga"},
      {"\xed\xa0\x80", 1, "surrogato"},
      {"\xf4\x90\x80\x80", 1, "oltre U+10FFFF"},
      {"\xf5\x80\x80\x80", 1, "oltre U+10FFFF"},
      {"\x1b", 1, "ESC da solo"},
      {"\x1bScuola", 1, "ESC e poi testo"},
      {"\x1b\x1b[A", 1, "due ESC"},
      {"\x1b[Ax", 3, "freccia"},
      {"\x1bOPx", 3, "F1 in SS3"},
      {"\x1b[1;5Cx", 6, "Ctrl e freccia"},
      {"\x1b[15~x", 5, "F5"},
      {"\x1b[0~x", 4, "il parametro 0"},
      {"\x1b[?2004hx", 8, "parametri privati"},
      {"\x1b[@x", 3, "@ e' gia' un byte finale"},
      {"\x1b[\x7f", 2, "DEL non chiude la sequenza"},
      {"\x1b[\x1f", 2, "un byte di controllo rompe la sequenza"},
      {"\x1b[/1Ax", 3, "/ e' un intermedio: dopo, un parametro rompe la sequenza"},
      {"\x1b[ 0", 3, "dopo un intermedio neanche 0 e' un parametro"},
      {"\x1b[ ?x", 3, "dopo un intermedio ? non chiude"},
      {"\x1b[[Ax", 4, "F1 della console di Linux"},
      {"\x1b[[@x", 4, "@ chiude un tasto della console di Linux"},
      {"\x1b[[~x", 4, "~ chiude un tasto della console di Linux"},
      {"\x1b[[?", 3, "? non chiude un tasto della console di Linux"},
      {"\x1b[[\x7f", 3, "DEL non chiude un tasto della console di Linux"},
      {"\x1b[[\n", 3, "tasto della console di Linux rotto da un a capo"},
      {"\x1b[2 qx", 5, "con un byte intermedio"},
      {"\x1b[\n", 2, "sequenza rotta da un a capo"},
      {"\x1b[ 1", 3, "un parametro dopo un intermedio rompe la sequenza"},
      {"\x1b[1\xc3\xa8", 3, "sequenza rotta da un byte alto"},
      {"\x1bOristano", 3, "ESC O r e' un tasto del tastierino"},
  };
  for (const auto& c : casi) EXPECT_EQ(presi(c.byte), c.presi) << c.perche;
}

TEST(Tasto, ChiusoNonPrendePiuNulla) {
  Tasto t(0xc3);
  EXPECT_TRUE(t.aperto());
  EXPECT_FALSE(t.aggiungi('S'));
  EXPECT_FALSE(t.aperto());
  EXPECT_FALSE(t.aggiungi(0xa8));
  Tasto lettera('a');
  EXPECT_FALSE(lettera.aperto());
  EXPECT_FALSE(lettera.aggiungi('b'));
}

}  // namespace

namespace {

// Quello che resta di una riga battuta senza modifica.
std::string senza_sequenze(const std::string& riga) {
  SenzaSequenze filtro;
  std::string r;
  for (const char c : riga)
    if (filtro.tieni(static_cast<unsigned char>(c))) r += c;
  return r;
}

TEST(SenzaSequenze, NessunByteDiUnTastoSpecialeResta) {
  const Caso casi[] = {
      {"Rosi\x1b[Ds\n", 0, "freccia a sinistra"},
      {"Ro\x1bOHssi\n", 0, "Home in SS3"},
      {"Ros\x1b[15;2~si\n", 0, "Maiuscole-F5"},
      {"\x1b"
       "Rossi\n",
       0, "ESC da solo davanti a una lettera"},
      {"Rossi\x1b\n", 0, "ESC in fondo"},
      {"Ros\x1b[1;5\nsi", 0, "una sequenza interrotta dall'a capo"},
  };
  const char* attesi[] = {"Rosis\n", "Rossi\n", "Rossi\n", "Rossi\n", "Rossi\n", "Ros\nsi"};
  for (std::size_t k = 0; k < std::size(casi); ++k)
    EXPECT_EQ(senza_sequenze(casi[k].byte), attesi[k]) << casi[k].perche;
  EXPECT_EQ(senza_sequenze(std::string("Ros\x1b[") + std::string(200, '1') + "~si"), "Rossi");
}

TEST(Tasto, AUnByteOgniByteAltoEUnTasto) {
  Tasto t(0xc3, true);
  EXPECT_FALSE(t.aperto());
  Tasto esc(0x1b, true);
  EXPECT_TRUE(esc.aperto());
}

// Il README promette un decimo di secondo per ESC da solo e per i byte dello stesso tasto.
TEST(Tasto, IlSeguitoSiAttendeUnDecimoDiSecondo) {
  EXPECT_EQ(kAttesaSeguitoMs, 100);
}

}  // namespace
