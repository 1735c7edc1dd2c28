#include "register/registro.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "console/scritto_test.h"
#include "console/uscita.h"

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

// Quello che azione aggiunge all'uscita in attesa, che poi torna com'era.
template <typename Azione>
std::string aggiunto(Azione azione) {
  const std::size_t prima = in_attesa.usati;
  azione();
  const std::string s(in_attesa.byte + prima, in_attesa.usati - prima);
  in_attesa.usati = prima;
  return s;
}

template <std::size_t N>
void metti(testo<N>& campo, const std::string& s) {
  std::memset(campo.c, 'z', sizeof campo.c);  // resti dopo lo zero, che non vanno a video
  std::memcpy(campo.c, s.c_str(), s.size() + 1);
}

// La scheda intera scrive quello che scrive la scheda a pezzi, campi vuoti e pieni compresi.
TEST(Scheda, InteraComeAPezzi) {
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
    EXPECT_EQ(aggiunto([&] { scrivi_scheda_a_pezzi(s); }), atteso);
    EXPECT_EQ(aggiunto([&] { scrivi_scheda_intera(s); }), atteso);
    EXPECT_EQ(aggiunto([&] { scrivi_scheda(s); }), atteso);
  }
}

#ifndef _WIN32

// In fondo al buffer, senza il posto per la scheda intera, la scheda arriva lo stesso tutta.
TEST(Scheda, InFondoAlBuffer) {
  scheda s;
  metti(s.cognome, std::string(19, 'c'));
  metti(s.nome, "Maria");
  metti(s.classe, "3B");
  metti(s.voto, "7");
  const std::string atteso = std::string(19, 'c') + "\n\tNome : Maria\n\tClasse : 3B\n\tVoto : 7";
  const std::size_t pieno = sizeof in_attesa.byte;
  for (std::size_t liberi : {std::size_t{1}, std::size_t{20}, kPostoScheda - 1, kPostoScheda}) {
    const std::string letto = scritto([&] {
      std::memset(in_attesa.byte, 'a', pieno);
      in_attesa.usati = pieno - liberi;
      scrivi_scheda(s);
    });
    EXPECT_TRUE(letto == std::string(pieno - liberi, 'a') + atteso) << liberi << " liberi";
  }
}
#endif

}  // namespace
