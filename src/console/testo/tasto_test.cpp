/*
 * Tests Tasto, which starts from a first byte and accepts further bytes through aggiungi while
 * aperto is true, and SenzaSequenze, a filter whose tieni decides byte by byte what stays in a
 * typed line. presi counts how many bytes one Tasto takes from a string, and the kPresi table
 * checks that count for UTF-8 letters, malformed sequences and ESC sequences. senza_sequenze keeps
 * only the bytes tieni accepts, and kRighe checks whole lines. The remaining tests cover a closed
 * Tasto, the second constructor argument and the constant kAttesaSeguitoMs.
 */
#include "console/testo/tasto.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"

namespace {

// Quanti dei byte arrivati uno dopo l'altro prende il tasto che comincia con il primo.
std::size_t presi(const std::string& byte) {
  // byte[0] is read without a check, so the string must not be empty; every entry in kPresi has at
  // least one byte.
  Tasto t(static_cast<unsigned char>(byte[0]));
  // The first byte always belongs to the key, so counting starts at 1.
  std::size_t n = 1;
  while (t.aperto() && n < byte.size() && t.aggiungi(static_cast<unsigned char>(byte[n]))) ++n;
  // The loop stops when the key closes, when aggiungi refuses a byte, or when the bytes run out.
  // For "\x1b[Ax" the expected count is 3: ESC, '[' and 'A' are taken and 'x' is not. Entries with
  // no trailing byte, such as "\xe0\xa0\x80", end because n reaches the size.
  return n;
}

struct Caso {
  const char* byte;
  std::size_t presi;
  const char* perche;  // da qui il nome della prova
};

// gtest calls this to print the parameter in failure messages: the bytes on one line and the
// expected count.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << in_una_riga(c.byte) << " prende " << c.presi;
}

// Where an entry ends with an extra byte after the key, such as the 'x' in "\x1b[Ax", the case
// shows that aggiungi refuses that byte rather than running out of input.
const Caso kPresi[] = {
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
    {"\xc0\x80", 1, "troppo lunga: C0 80"},
    {"\xc1\xbf", 1, "troppo lunga: C1 BF"},
    {"\xe0\x80\x80", 1, "troppo lunga: E0 80 80"},
    {"\xf0\x8f\xbf\xbf", 1, "troppo lunga: F0 8F BF BF"},
    {"\xed\xa0\x80", 1, "surrogato"},
    {"\xf4\x90\x80\x80", 1, "oltre U+10FFFF: F4 90"},
    {"\xf5\x80\x80\x80", 1, "oltre U+10FFFF: F5"},
    {"\x1b", 1, "ESC da solo"},
    {"\x1bScuola", 1, "ESC e poi testo"},
    {"\x1b\x1b[A", 1, "due ESC"},
    {"\x1b[Ax", 3, "freccia"},
    {"\x1bOPx", 3, "F1 in SS3"},
    {"\x1b[1;5Cx", 6, "Ctrl e freccia"},
    {"\x1b[15~x", 5, "F5"},
    {"\x1b[0~x", 4, "il parametro 0"},
    {"\x1b[?2004hx", 8, "parametri privati"},
    {"\x1b[@x", 3, "@ (chiocciola) e' gia' un byte finale"},
    {"\x1b[\x7f", 2, "DEL non chiude la sequenza"},
    {"\x1b[\x1f", 2, "un byte di controllo rompe la sequenza"},
    {"\x1b[/1Ax", 3, "/ (barra) e' un intermedio: dopo, un parametro rompe la sequenza"},
    {"\x1b[ 0", 3, "dopo un intermedio neanche 0 e' un parametro"},
    {"\x1b[ ?x", 3, "dopo un intermedio ? (domanda) non chiude"},
    {"\x1b[[Ax", 4, "F1 della console di Linux"},
    {"\x1b[[@x", 4, "@ (chiocciola) chiude un tasto della console di Linux"},
    {"\x1b[[~x", 4, "~ (tilde) chiude un tasto della console di Linux"},
    {"\x1b[[?", 3, "? (domanda) non chiude un tasto della console di Linux"},
    {"\x1b[[\x7f", 3, "DEL non chiude un tasto della console di Linux"},
    {"\x1b[[\n", 3, "tasto della console di Linux rotto da un a capo"},
    {"\x1b[2 qx", 5, "con un byte intermedio"},
    {"\x1b[\n", 2, "sequenza rotta da un a capo"},
    {"\x1b[ 1", 3, "un parametro dopo un intermedio rompe la sequenza"},
    {"\x1b[1\xc3\xa8", 3, "sequenza rotta da un byte alto"},
    {"\x1bOristano", 3, "ESC O r e' un tasto del tastierino"},
};

class TastoCasi : public ::testing::TestWithParam<Caso> {};

TEST_P(TastoCasi, PrendeSoloIByteDelloStessoTasto) {
  const Caso& c = GetParam();
  EXPECT_EQ(presi(c.byte), c.presi) << c.perche;
}

INSTANTIATE_TEST_SUITE_P(Righe, TastoCasi, ::testing::ValuesIn(kPresi), NomeDa<&Caso::perche>());

// Once a Tasto has refused a byte, aperto stays false and it refuses even 0xa8, which would have
// completed 0xc3. A Tasto started with a plain ASCII letter is closed from the start.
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
  // One filter serves the whole line, so its state carries from byte to byte and can drop a
  // sequence that spans many bytes.
  SenzaSequenze filtro;
  std::string r;
  // A byte goes into the result only when tieni returns true. In "Ros\x1b[1;5\nsi" the newline is
  // expected to survive even though it breaks the sequence.
  for (const char c : riga)
    if (filtro.tieni(static_cast<unsigned char>(c))) r += c;
  return r;
}

struct CasoRiga {
  const char* riga;
  const char* atteso;
  const char* perche;  // da qui il nome della prova
};

void PrintTo(const CasoRiga& c, std::ostream* os) {
  *os << in_una_riga(c.riga);
}

const CasoRiga kRighe[] = {
    {"Rosi\x1b[Ds\n", "Rosis\n", "freccia a sinistra"},
    {"Ro\x1bOHssi\n", "Rossi\n", "Home in SS3"},
    {"Ros\x1b[15;2~si\n", "Rossi\n", "Maiuscole-F5"},
    {"\x1b"
     "Rossi\n",
     "Rossi\n", "ESC da solo davanti a una lettera"},
    {"Rossi\x1b\n", "Rossi\n", "ESC in fondo"},
    {"Ros\x1b[1;5\nsi", "Ros\nsi", "una sequenza interrotta dall'a capo"},
};

class SenzaSequenzeCasi : public ::testing::TestWithParam<CasoRiga> {};

TEST_P(SenzaSequenzeCasi, NessunByteDiUnTastoSpecialeResta) {
  const CasoRiga& c = GetParam();
  EXPECT_EQ(senza_sequenze(c.riga), c.atteso) << c.perche;
}

INSTANTIATE_TEST_SUITE_P(Righe, SenzaSequenzeCasi, ::testing::ValuesIn(kRighe),
                         NomeDa<&CasoRiga::perche>());

// With 200 parameter digits between "\x1b[" and '~', every byte of the sequence is expected to be
// dropped and the letters on both sides kept.
TEST(SenzaSequenze, DuecentoParametriNonRestano) {
  EXPECT_EQ(senza_sequenze(std::string("Ros\x1b[") + std::string(200, '1') + "~si"), "Rossi");
}

// With true as the second argument, 0xc3 gives a closed key instead of waiting for a continuation,
// while ESC still opens one.
TEST(Tasto, AUnByteOgniByteAltoEUnTasto) {
  Tasto t(0xc3, true);
  EXPECT_FALSE(t.aperto());
  Tasto esc(0x1b, true);
  EXPECT_TRUE(esc.aperto());
}

// Il README promette un decimo di secondo per ESC da solo e per i byte dello stesso tasto.
TEST(Tasto, IlSeguitoSiAttendeUnDecimoDiSecondo) {
  // Checks that the wait for the rest of a key is 100 milliseconds.
  EXPECT_EQ(kAttesaSeguitoMs, 100);
}

}  // namespace
