/*
 * Tests riordino through the shared registro globals. carica writes Persona rows into alunno and
 * sets numero, riordino sorts them, and ordine reads the records back as "cognome,nome,classe;"
 * text. The classe field differs between records with equal cognome and nome, so the string shows
 * whether their input order survived. Every test reloads with carica before sorting, because each
 * one overwrites the same global array left by the one before.
 */
#include "register/riordino.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "casi_test.h"
#include "register/registro.h"

namespace {

struct Persona {
  const char* cognome;
  const char* nome;
  const char* classe;  // distingue schede con cognome e nome uguali
};

template <std::size_t N>
void metti(testo<N>& campo, const char* s) {
  // Inside a helper, ASSERT_LT only returns from metti. The string must be shorter than the array
  // so that the terminating zero also fits.
  ASSERT_LT(std::strlen(s), sizeof campo.c);
  std::memcpy(campo.c, s, std::strlen(s) + 1);
}

// elenco must hold at most kMassimoAlunni rows, since k indexes alunno directly. Records past
// elenco.size() keep whatever they held before.
void carica(const std::vector<Persona>& elenco) {
  numero = static_cast<int>(elenco.size());
  for (std::size_t k = 0; k < elenco.size(); ++k) {
    metti(alunno[k].cognome, elenco[k].cognome);
    metti(alunno[k].nome, elenco[k].nome);
    metti(alunno[k].classe, elenco[k].classe);
    metti(alunno[k].voto, "6");
  }
}

std::string ordine() {
  std::string s;
  for (int k = 0; k < numero; ++k) {
    s += std::string(alunno[k].cognome.str()) + "," + alunno[k].nome.str() + "," +
         alunno[k].classe.str() + ";";
  }
  return s;
}

struct Caso {
  const char* nome;  // anche il nome della prova
  std::vector<Persona> inserite;
  const char* atteso;
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << in_una_riga(c.nome);
}

// These cases rely on unsigned byte order. 'Z' (0x5A) sorts before 'a', so "ZORZI" comes before
// "Zorzi" before "abate". A prefix sorts before its longer names, a space (0x20) before 'A', and
// the lead byte 0xC3 after all ASCII.
const Caso kCasi[] = {
    {"cognomi",
     {{"Conti", "a", "1"}, {"Abate", "b", "2"}, {"Bruno", "c", "3"}},
     "Abate,b,2;Bruno,c,3;Conti,a,1;"},
    {"nomi a cognome uguale",
     {{"Rossi", "Ugo", "1"}, {"Rossi", "Anna", "2"}, {"Neri", "Zoe", "3"}},
     "Neri,Zoe,3;Rossi,Anna,2;Rossi,Ugo,1;"},
    {"uguali restano in ordine",
     {{"Verdi", "Lia", "3A"},
      {"Bassi", "Eva", "1"},
      {"Verdi", "Lia", "1B"},
      {"Verdi", "Lia", "2C"}},
     "Bassi,Eva,1;Verdi,Lia,3A;Verdi,Lia,1B;Verdi,Lia,2C;"},
    {"maiuscole prima",
     {{"abate", "x", "1"}, {"Zorzi", "x", "2"}, {"ZORZI", "x", "3"}},
     "ZORZI,x,3;Zorzi,x,2;abate,x,1;"},
    {"prefisso prima",
     {{"Rossini", "x", "1"}, {"Rossi", "x", "2"}, {"Ross", "x", "3"}},
     "Ross,x,3;Rossi,x,2;Rossini,x,1;"},
    {"spazio iniziale e byte alti",
     {{"\xc3\x88rcole", "x", "1"}, {" Zeta", "x", "2"}, {"Abe", "x", "3"}},
     " Zeta,x,2;Abe,x,3;\xc3\x88rcole,x,1;"},
    {"una sola", {{"Solo", "x", "1"}}, "Solo,x,1;"},
    {"nessuna", {}, ""},
};

class RiordinoCasi : public ::testing::TestWithParam<Caso> {};

TEST_P(RiordinoCasi, Ordine) {
  const Caso& c = GetParam();
  carica(c.inserite);
  riordino();
  EXPECT_EQ(ordine(), c.atteso) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Righe, RiordinoCasi, ::testing::ValuesIn(kCasi), NomeDa<&Caso::nome>());

TEST(Riordino, VentiAllIncontrarioENonToccaIlResto) {
  std::vector<Persona> elenco;
  // The static array starts zeroed, so each cognome is one letter. For k from 0 to 19, 'T' - k
  // runs from "T" down to "A".
  static char cognomi[kMassimoAlunni][4];
  for (int k = 0; k < kMassimoAlunni; ++k) {
    cognomi[k][0] = static_cast<char>('T' - k);
    elenco.push_back({cognomi[k], "n", "1"});
  }
  carica(elenco);
  // The sort covers only indexes 0 to 18, B through T. Index 19, holding "A", would sort first if
  // it were included, so finding it unmoved shows the sort stops at numero.
  numero = kMassimoAlunni - 1;  // l'ultima scheda e' fuori uso: non deve muoversi
  riordino();
  for (int k = 1; k < numero; ++k) {
    EXPECT_LT(confronta_testi(alunno[k - 1].cognome.str(), alunno[k].cognome.str()), 0);
  }
  EXPECT_STREQ(alunno[kMassimoAlunni - 1].cognome.str(), "A");
}

TEST(Riordino, VentiGiaInOrdineEVentiAllIncontrario) {
  static char cognomi[kMassimoAlunni][4];
  std::vector<Persona> in_ordine;
  std::string atteso;
  for (int k = 0; k < kMassimoAlunni; ++k) {
    cognomi[k][0] = static_cast<char>('A' + k);
    in_ordine.push_back({cognomi[k], "n", "1"});
    atteso += std::string(cognomi[k]) + ",n,1;";
  }
  const std::vector<Persona> al_contrario(in_ordine.rbegin(), in_ordine.rend());
  const std::pair<const char*, const std::vector<Persona>*> casi[] = {
      {"in ordine", &in_ordine}, {"al contrario", &al_contrario}};
  for (const auto& c : casi) {
    carica(*c.second);
    riordino();
    EXPECT_EQ(ordine(), atteso) << c.first;
  }
}

TEST(Riordino, ComeUnOrdinamentoStabileSuOgniLunghezza) {
  // Pochi cognomi e nomi, molte schede uguali: la classe dice l'ordine battuto.
  const char* const cognomi[] = {"Rossi", "Bianchi", "Ross", "Rossi", "Verdi"};
  const char* const nomi[] = {"Lia", "Ugo", "Anna"};
  static char classi[kMassimoAlunni][4];
  // A fixed-seed linear congruential step makes every run identical. giro % 21 gives lengths 0 to
  // 20, so over 60 rounds each length is tried about three times. Indexes 8 and 16 of the state
  // pick the cognome and nome.
  unsigned seme = 12345;
  for (int giro = 0; giro < 60; ++giro) {
    std::vector<Persona> elenco;
    for (int k = 0; k < giro % (kMassimoAlunni + 1); ++k) {
      seme = seme * 1103515245 + 12345;
      classi[k][0] = static_cast<char>('A' + k);
      elenco.push_back({cognomi[(seme >> 8) % 5], nomi[(seme >> 16) % 3], classi[k]});
    }
    std::vector<Persona> atteso = elenco;
    // The reference uses std::stable_sort with strcmp, which compares bytes as unsigned char, the
    // same rule riordino claims.
    std::stable_sort(atteso.begin(), atteso.end(), [](const Persona& a, const Persona& b) {
      const int c = std::strcmp(a.cognome, b.cognome);
      return c != 0 ? c < 0 : std::strcmp(a.nome, b.nome) < 0;
    });
    std::string testo_atteso;
    for (const auto& p : atteso)
      testo_atteso += std::string(p.cognome) + "," + p.nome + "," + p.classe + ";";
    carica(elenco);
    riordino();
    EXPECT_EQ(ordine(), testo_atteso) << "giro " << giro;
  }
}

}  // namespace
