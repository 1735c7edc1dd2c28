#include "register/registro.h"

#include <gtest/gtest.h>

#include <climits>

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

}  // namespace
