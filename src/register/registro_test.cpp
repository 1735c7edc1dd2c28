#include "register/registro.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "console/uscita/scritto_test.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdio>
#endif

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

#ifndef _WIN32

template <std::size_t N>
void metti(testo<N>& campo, const std::string& s) {
  std::memset(campo.c, 'z', sizeof campo.c);  // resti dopo lo zero, che non vanno a video
  std::memcpy(campo.c, s.c_str(), s.size() + 1);
}

// I quattro campi con le loro etichette, vuoti e pieni, e nulla di quello che resta dopo lo
// zero di un campo.
TEST(Scheda, ICampiConLeEtichette) {
  const std::string pieno(19, 'x');
  const std::string accenti = std::string(18, 'a') + "\xf0\x9f\x98\x80";  // 19 caratteri, 22 byte
  const struct {
    std::string cognome, nome, classe, voto;
  } casi[] = {
      {"Rossi", "Maria", "3B", "7"},         {"", "", "", ""},
      {pieno, pieno, "5ABC", "10+"},         {accenti, "\xc3\x88rcole", "\xc3\xa8", "6\xc2\xbd"},
      {"De Luca", "Anna Maria", "1", "6.5"},
  };
  for (const auto& c : casi) {
    scheda s;
    metti(s.cognome, c.cognome);
    metti(s.nome, c.nome);
    metti(s.classe, c.classe);
    metti(s.voto, c.voto);
    const std::string atteso =
        c.cognome + "\n\tNome : " + c.nome + "\n\tClasse : " + c.classe + "\n\tVoto : " + c.voto;
    EXPECT_EQ(scritto([&] { scrivi_scheda(s); }), atteso);
  }
}
#endif

}  // namespace
