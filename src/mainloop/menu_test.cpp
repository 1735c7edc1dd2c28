/*
 * Checks maiuscola against a table of single characters. Only 'a' to 'z' change; the neighbours
 * '`' ('a' - 1) and '{' ('z' + 1), digits, punctuation and the high bytes 0xE0 and 0xFF must come
 * back unchanged. Each row is a separate case named after its nome field.
 */
#include "mainloop/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"

namespace {

struct CasoLettera {
  char battuta;
  char maiuscola;
  const char* nome;
};

void PrintTo(const CasoLettera& c, std::ostream* os) {
  *os << in_una_riga(std::string(1, c.battuta));
}

const CasoLettera kLettere[] = {
    {'i', 'I', "i"},
    {'v', 'V', "v"},
    {'r', 'R', "r"},
    {'e', 'E', "e"},
    {'a', 'A', "a"},
    {'z', 'Z', "z"},
    {'I', 'I', "I_resta"},
    {'1', '1', "cifra"},
    {'!', '!', "punto_esclamativo"},
    {'`', '`', "accento_grave_prima_di_a"},
    {'{', '{', "graffa_dopo_z"},
    {'\xe0', '\xe0', "byte_E0"},
    {'\xff', '\xff', "byte_FF"},
};

class MaiuscolaCasi : public ::testing::TestWithParam<CasoLettera> {};

TEST_P(MaiuscolaCasi, SoloDallaAallaZ) {
  const CasoLettera& c = GetParam();
  // The int cast adds the byte's value to a failure message, because bytes such as 0xE0 don't
  // print readably.
  EXPECT_EQ(maiuscola(c.battuta), c.maiuscola) << static_cast<int>(c.battuta);
}

INSTANTIATE_TEST_SUITE_P(Righe, MaiuscolaCasi, ::testing::ValuesIn(kLettere),
                         NomeDa<&CasoLettera::nome>());

}  // namespace
