#include "console/lettore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "casi_test.h"

namespace {

// Un ingresso fatto di una stringa, dato a pezzi di al massimo `passo` byte.
struct Fonte {
  std::string dati;
  std::size_t passo;
  std::size_t pos = 0;
  std::size_t primo = 0;  // se non zero, il passo della prima volta
};

std::size_t da_stringa(char* buf, std::size_t n, void* contesto) {
  auto* f = static_cast<Fonte*>(contesto);
  const std::size_t passo = f->pos == 0 && f->primo > 0 ? f->primo : f->passo;
  std::size_t k = std::min({n, passo, f->dati.size() - f->pos});
  std::memcpy(buf, f->dati.data() + f->pos, k);
  f->pos += k;
  return k;
}

using Esito = Lettore::Esito;

// Ogni prova gira tre volte: tutto in un pezzo, un byte alla volta e a pezzi di tre byte.
const std::size_t kPassi[] = {1024, 1, 3};

// La fonte e il lettore delle prove; il passo viene dal parametro di ciascuna.
class ConLettore : public ::testing::Test {
 protected:
  virtual std::size_t passo() const = 0;

  Lettore& con(const std::string& dati) {
    fonte_ = Fonte{dati, passo()};
    lettore_ = Lettore(da_stringa, &fonte_);
    return lettore_;
  }
  std::string riga(std::size_t cap, Esito atteso = Esito::ok) {
    char b[64];
    EXPECT_EQ(lettore_.riga(b, cap), atteso);
    return b;
  }

  Fonte fonte_;
  Lettore lettore_{da_stringa, &fonte_};
};

class LettoreTest : public ConLettore, public ::testing::WithParamInterface<std::size_t> {
 protected:
  std::size_t passo() const override { return GetParam(); }
};

TEST_P(LettoreTest, RigaTieneTuttoTranneLAcapo) {
  con("Rossi\n\nMaria Luisa \r\nultima");
  EXPECT_EQ(riga(20), "Rossi");
  EXPECT_EQ(riga(20), "");
  EXPECT_EQ(riga(20), "Maria Luisa ");
  EXPECT_EQ(riga(20), "ultima");
  char b[4];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::fine);
}

TEST_P(LettoreTest, UnRitornoCarrelloAllaFineDellIngressoChiudeLaRiga) {
  con("a\rb\rultima\r");
  EXPECT_EQ(riga(20), "a\rb\rultima");
  char b[4];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::fine);
}

TEST_P(LettoreTest, RigaTroppoLungaVieneConsumataTutta) {
  con("12345\n1234\nx\r\r\n");
  EXPECT_EQ(riga(5, Esito::troppo_lungo), "1234");
  EXPECT_EQ(riga(5), "1234");
  EXPECT_EQ(riga(5), "x\r");
}

TEST_P(LettoreTest, ParolaLasciaInAttesaLoSpazioCheLaChiude) {
  con("\n\n  6.5 ottimo\n10\r\n");
  char b[4];
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "6.5");
  EXPECT_EQ(riga(20), " ottimo");
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "10");
  EXPECT_EQ(riga(20), "");
}

TEST_P(LettoreTest, ParolaTroppoLungaVieneConsumataTutta) {
  con("sette x");
  char b[2];
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::troppo_lungo);
  EXPECT_STREQ(b, "s");
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "x");
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::fine);
}

TEST_P(LettoreTest, SoloGliSpaziDiIsspaceSeparanoLeParole) {
  con("\x08"
      "a\x0e"
      "b\x1f!\t\v\f\r c\n");
  char b[20];
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b,
               "\x08"
               "a\x0e"
               "b\x1f!");
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "c");
}

// Un byte zero in un file non e' la fine di nulla: si legge, si tiene e si scarta come gli altri.
TEST_P(LettoreTest, UnByteZeroEUnByteComeGliAltri) {
  const char dati[] = "\0a\0\n\0x y\n5 \0 z\nRossi\na\r\0b\n";
  con(std::string(dati, sizeof dati - 1));
  char b[20];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::ok);
  EXPECT_EQ(std::string(b, 4), std::string("\0a\0\0", 4));
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_EQ(std::string(b, 3), std::string("\0x\0", 3));
  EXPECT_EQ(riga(20), " y");
  int v = 0;
  EXPECT_EQ(lettore_.intero(&v), Esito::ok);
  lettore_.scarta_resto_riga();
  EXPECT_EQ(riga(20), "Rossi");
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::ok);
  EXPECT_EQ(std::string(b, 5), std::string("a\r\0b\0", 5));
}

// La lunghezza dice quanti byte sono arrivati, anche dopo uno zero.
TEST_P(LettoreTest, LaLunghezzaContaAncheDopoLoZero) {
  const char dati[] =
      "Ros\0si\n9\0"
      "10 ottimo\nlunghissima\n";
  con(std::string(dati, sizeof dati - 1));
  char b[8];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::ok);
  EXPECT_EQ(lettore_.lunghezza(), 6u);
  EXPECT_EQ(lettore_.parola(b, sizeof b), Esito::ok);
  EXPECT_EQ(lettore_.lunghezza(), 4u);
  lettore_.scarta_resto_riga();
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::troppo_lungo);
  EXPECT_EQ(lettore_.lunghezza(), 7u);  // quello che ci sta
}

// Una riga di una tabella, con ciascuno dei passi.
template <typename Caso>
class ConLettoreEPasso : public ConLettore,
                         public ::testing::WithParamInterface<std::tuple<std::size_t, Caso>> {
 protected:
  std::size_t passo() const override { return std::get<0>(this->GetParam()); }
  const Caso& caso() const { return std::get<1>(this->GetParam()); }
};

// Il nome della riga e poi il passo.
struct NomeEPasso {
  template <typename Caso>
  std::string operator()(
      const ::testing::TestParamInfo<std::tuple<std::size_t, Caso>>& info) const {
    return nome_da(std::get<1>(info.param).nome) + "_passo_" +
           std::to_string(std::get<0>(info.param));
  }
};

struct CasoSegno {
  std::string dati;
  std::string prima;  // la prima riga letta
  const char* nome;
};

void PrintTo(const CasoSegno& c, std::ostream* os) {
  *os << in_una_riga(c.dati);
}

const CasoSegno kSegni[] = {
    {"\xef\xbb\xbfLiceo\n", "Liceo", "in_testa"},
    {"\xef\xbb\xbf\n", "", "in_testa_a_una_riga_vuota"},
    {"\xef\xbb\xbf\xef\xbb\xbfLiceo\n", "\xef\xbb\xbfLiceo", "due_volte"},  // il secondo e' testo
    {"\xef\xbbLiceo\n", "\xef\xbbLiceo", "a_meta"},  // un segno a meta' e' testo
    {"\xef\xbb", "\xef\xbb", "a_meta_alla_fine"},    // e anche alla fine
    {"\xef", "\xef", "un_byte_alla_fine"},
    {"Lic\xef\xbb\xbf"
     "eo\n",
     "Lic\xef\xbb\xbf"
     "eo",
     "in_mezzo"},  // in mezzo e' testo
};

// Il segno EF BB BF si salta solo se sono i primi tre byte dell'ingresso, anche quando la
// fonte li da' uno alla volta.
class LettoreSegno : public ConLettoreEPasso<CasoSegno> {};

TEST_P(LettoreSegno, IlSegnoInTestaNonETesto) {
  con(caso().dati);
  EXPECT_EQ(riga(20), caso().prima) << caso().dati;
}

INSTANTIATE_TEST_SUITE_P(Pezzi, LettoreSegno,
                         ::testing::Combine(::testing::ValuesIn(kPassi),
                                            ::testing::ValuesIn(kSegni)),
                         NomeEPasso());

TEST_P(LettoreTest, IlSegnoDaSoloEInUnaRigaDopoLaPrima) {
  con("\xef\xbb\xbf");
  char b[4];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::fine);  // solo il segno: l'ingresso e' vuoto
  con("Liceo\n\xef\xbb\xbfRossi\n");
  EXPECT_EQ(riga(20), "Liceo");
  EXPECT_EQ(riga(20), "\xef\xbb\xbfRossi");  // in testa a una riga dopo la prima e' testo
}

// Chi scrive una riga e attende l'invito dopo (un tubo, un altro programma) non deve
// attendere per sempre: una riga arrivata da sola si legge senza chiedere altro alla fonte.
TEST(LettoreSegno, UnaRigaBreveNonAttendeAltriByte) {
  for (const std::string dati : {"1\n2\n", "\xef\n2\n"}) {
    Fonte f{dati, 2};
    Lettore l(da_stringa, &f);
    char b[8];
    EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
    EXPECT_EQ(f.pos, 2u) << dati;
  }
}

TEST_P(LettoreTest, CarattereSaltaRigheVuote) {
  con("\n \t\r\n  vI\n");
  char c = 0;
  EXPECT_EQ(lettore_.carattere(&c), Esito::ok);
  EXPECT_EQ(c, 'v');
  EXPECT_EQ(riga(20), "I");
  EXPECT_EQ(lettore_.carattere(&c), Esito::fine);
}

struct CasoIntero {
  const char* ingresso;
  Esito esito;
  int valore;         // se ok
  const char* resto;  // la riga che resta in attesa dopo la lettura
  const char* nome;
};

void PrintTo(const CasoIntero& c, std::ostream* os) {
  *os << in_una_riga(c.ingresso);
}

const CasoIntero kInteri[] = {
    {"3\nx\n", Esito::ok, 3, "", "una_cifra"},
    {"\n  -12 alunni\nx\n", Esito::ok, -12, " alunni", "negativo_dopo_una_riga_vuota"},
    {"+7\n", Esito::ok, 7, "", "col_piu"},
    {"007x\n", Esito::ok, 7, "x", "zeri_davanti"},
    {"2147483647\n", Esito::ok, 2147483647, "", "il_massimo"},
    {"-2147483648\n", Esito::ok, -2147483647 - 1, "", "il_minimo"},
    {"2147483648\n", Esito::fuori_intervallo, 0, "", "uno_oltre_il_massimo"},
    {"4294967297 z\n", Esito::fuori_intervallo, 0, " z", "oltre_i_32_bit"},
    {"-99999999999999999999999\n", Esito::fuori_intervallo, 0, "", "negativo_lunghissimo"},
    {"tre 3\nx\n", Esito::non_numero, 0, "x", "una_parola"},
    {"- 5\nx\n", Esito::non_numero, 0, "x", "meno_staccato"},
    {"+\nx\n", Esito::non_numero, 0, "x", "solo_il_piu"},
    {"12:\n", Esito::ok, 12, ":", "due_punti_dopo"},
    {"/5\nx\n", Esito::non_numero, 0, "x", "barra_davanti"},
};

class LettoreIntero : public ConLettoreEPasso<CasoIntero> {};

TEST_P(LettoreIntero, Intero) {
  const CasoIntero& c = caso();
  con(c.ingresso);
  int v = 0;
  EXPECT_EQ(lettore_.intero(&v), c.esito) << c.ingresso;
  if (c.esito == Esito::ok) {
    EXPECT_EQ(v, c.valore) << c.ingresso;
  }
  EXPECT_EQ(riga(40), c.resto) << c.ingresso;
}

INSTANTIATE_TEST_SUITE_P(Pezzi, LettoreIntero,
                         ::testing::Combine(::testing::ValuesIn(kPassi),
                                            ::testing::ValuesIn(kInteri)),
                         NomeEPasso());

TEST_P(LettoreTest, InteroAllaFine) {
  con("  \n\n");
  int v = 0;
  EXPECT_EQ(lettore_.intero(&v), Esito::fine);
  con("tre");  // il testo sbagliato si scarta fino alla fine dell'ingresso
  EXPECT_EQ(lettore_.intero(&v), Esito::non_numero);
  EXPECT_EQ(lettore_.intero(&v), Esito::fine);
}

TEST_P(LettoreTest, ScartaSoloSeCeQualcosaInAttesa) {
  con("R pippo\nRossi\nBianchi\n");
  lettore_.scarta_resto_riga();  // all'inizio non c'e' nulla in attesa
  char c = 0;
  lettore_.carattere(&c);
  lettore_.scarta_resto_riga();
  EXPECT_EQ(riga(20), "Rossi");
  lettore_.scarta_resto_riga();  // dopo una riga intera non c'e' nulla in attesa
  EXPECT_EQ(riga(20), "Bianchi");
}

TEST_P(LettoreTest, ScartaAncheIlRitornoCarrello) {
  con("3\r\nRossi\r\n");
  int v = 0;
  lettore_.intero(&v);
  lettore_.scarta_resto_riga();
  EXPECT_EQ(riga(20), "Rossi");
}

INSTANTIATE_TEST_SUITE_P(Pezzi, LettoreTest, ::testing::ValuesIn(kPassi),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::to_string(info.param);
                         });

// Una fonte che da' una riga e poi non si legge piu'.
std::size_t guasta(char* buf, std::size_t n, void* contesto) {
  auto* date = static_cast<int*>(contesto);
  if ((*date)++ > 0) return kLetturaGuasta;
  std::memcpy(buf, "Rossi\n", std::min<std::size_t>(n, 6));
  return 6;
}

TEST(LettoreGuasto, UnaFonteGuastaFinisceLIngressoEsiRicorda) {
  int date = 0;
  Lettore l(guasta, &date);
  char b[20];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "Rossi");
  EXPECT_FALSE(l.guasto());
  EXPECT_EQ(l.riga(b, sizeof b), Esito::fine);
  EXPECT_TRUE(l.guasto());
  EXPECT_EQ(l.carattere(b), Esito::fine);
  EXPECT_EQ(date, 2);  // dopo il guasto la fonte non si chiede piu'
}

// Una fonte che da' il primo byte del segno e poi si guasta, lasciando nel buffer il resto
// del segno: quello che la fonte scrive senza darlo non e' ingresso.
std::size_t guasta_nel_segno(char* buf, std::size_t n, void* contesto) {
  auto* date = static_cast<int*>(contesto);
  if ((*date)++ > 0) {
    std::memcpy(buf, "\xbb\xbf", std::min<std::size_t>(n, 2));
    return kLetturaGuasta;
  }
  buf[0] = '\xef';
  return 1;
}

TEST(LettoreGuasto, UnGuastoAMetaDelSegnoLasciaIlTestoAvuto) {
  int date = 0;
  Lettore l(guasta_nel_segno, &date);
  char b[20];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "\xef");
  EXPECT_TRUE(l.guasto());
  EXPECT_EQ(l.riga(b, sizeof b), Esito::fine);
  EXPECT_EQ(date, 2);
}

}  // namespace
