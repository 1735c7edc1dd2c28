#include "mainloop/menu.h"

#include <gtest/gtest.h>

namespace {

TEST(Maiuscola, SoloDallaAallaZ) {
  const char casi[][2] = {{'i', 'I'}, {'v', 'V'},       {'r', 'R'},      {'e', 'E'}, {'a', 'A'},
                          {'z', 'Z'}, {'I', 'I'},       {'1', '1'},      {'!', '!'}, {'`', '`'},
                          {'{', '{'}, {'\xe0', '\xe0'}, {'\xff', '\xff'}};
  for (const auto& c : casi) EXPECT_EQ(maiuscola(c[0]), c[1]) << static_cast<int>(c[0]);
}

}  // namespace
