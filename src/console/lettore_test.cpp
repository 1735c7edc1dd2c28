#include "console/lettore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Ogni prova gira due volte: tutto in un pezzo e un byte alla volta.
class LettoreTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  Lettore& con(const std::string& dati) {
    fonte_ = Fonte{dati, GetParam()};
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

// Il segno EF BB BF si salta solo se sono i primi tre byte dell'ingresso, anche quando la
// fonte li da' uno alla volta.
TEST_P(LettoreTest, IlSegnoInTestaNonETesto) {
  const struct {
    std::string dati;
    std::string prima;  // la prima riga letta
  } casi[] = {
      {"\xef\xbb\xbfLiceo\n", "Liceo"},
      {"\xef\xbb\xbf\n", ""},
      {"\xef\xbb\xbf\xef\xbb\xbfLiceo\n", "\xef\xbb\xbfLiceo"},  // il secondo e' testo
      {"\xef\xbbLiceo\n", "\xef\xbbLiceo"},                      // un segno a meta' e' testo
      {"\xef\xbb", "\xef\xbb"},                                  // e anche alla fine
      {"\xef", "\xef"},
      {"Lic\xef\xbb\xbf"
       "eo\n",
       "Lic\xef\xbb\xbf"
       "eo"},  // in mezzo e' testo
  };
  for (const auto& c : casi) {
    con(c.dati);
    EXPECT_EQ(riga(20), c.prima) << c.dati;
  }
  con("\xef\xbb\xbf");
  char b[4];
  EXPECT_EQ(lettore_.riga(b, sizeof b), Esito::fine);  // solo il segno: l'ingresso e' vuoto
  con("Liceo\n\xef\xbb\xbfRossi\n");
  EXPECT_EQ(riga(20), "Liceo");
  EXPECT_TRUE(lettore_.accoda(nullptr, 0));  // una coda vuota non rifa' l'inizio
  EXPECT_EQ(riga(20), "\xef\xbb\xbfRossi");  // in testa a una riga dopo la prima e' testo
}

// I byte accodati prima della prima lettura sono gia' l'ingresso: il segno dopo di loro e' testo.
TEST(LettoreCoda, IlSegnoDopoLaCodaETesto) {
  const struct {
    std::string coda;
    std::string prima;
  } casi[] = {
      {"", "Rossi"},
      {"B", "B\xef\xbb\xbfRossi"},
      {"Bi", "Bi\xef\xbb\xbfRossi"},
  };
  for (const auto& c : casi) {
    Fonte f{"\xef\xbb\xbfRossi\n", 1024};
    Lettore l(da_stringa, &f);
    EXPECT_TRUE(l.accoda(c.coda.data(), c.coda.size()));
    char b[20];
    EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
    EXPECT_EQ(std::string(b), c.prima) << c.coda;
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
};

TEST_P(LettoreTest, Intero) {
  const CasoIntero casi[] = {
      {"3\nx\n", Esito::ok, 3, ""},
      {"\n  -12 alunni\nx\n", Esito::ok, -12, " alunni"},
      {"+7\n", Esito::ok, 7, ""},
      {"007x\n", Esito::ok, 7, "x"},
      {"2147483647\n", Esito::ok, 2147483647, ""},
      {"-2147483648\n", Esito::ok, -2147483647 - 1, ""},
      {"2147483648\n", Esito::fuori_intervallo, 0, ""},
      {"4294967297 z\n", Esito::fuori_intervallo, 0, " z"},
      {"-99999999999999999999999\n", Esito::fuori_intervallo, 0, ""},
      {"tre 3\nx\n", Esito::non_numero, 0, "x"},
      {"- 5\nx\n", Esito::non_numero, 0, "x"},
      {"+\nx\n", Esito::non_numero, 0, "x"},
      {"12:\n", Esito::ok, 12, ":"},
      {"/5\nx\n", Esito::non_numero, 0, "x"},
  };
  for (const auto& c : casi) {
    con(c.ingresso);
    int v = 0;
    EXPECT_EQ(lettore_.intero(&v), c.esito) << c.ingresso;
    if (c.esito == Esito::ok) {
      EXPECT_EQ(v, c.valore) << c.ingresso;
    }
    EXPECT_EQ(riga(40), c.resto) << c.ingresso;
  }
}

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

// Una lettura come la fanno le schermate, con la via breve prima se breve: 'r' una riga, 'p'
// una parola, poi via il resto della riga. Dice l'esito e i byte letti; *presa se li ha
// presi la via breve.
std::string leggi(Lettore& l, char op, std::size_t massimo, bool breve, bool* presa) {
  char b[64];
  *presa = breve && (op == 'r' ? l.riga_ascii(b, massimo) : l.parola_ascii(b, massimo));
  Esito e = Esito::ok;
  if (!*presa) e = op == 'r' ? l.riga(b, sizeof b) : l.parola(b, sizeof b);
  std::string s = std::to_string(static_cast<int>(e));
  if (e != Esito::fine) s += ":" + std::string(b, l.lunghezza() + 1);  // con lo zero finale
  l.scarta_resto_riga();
  return s;
}

// Le vie brevi leggono come le letture generali, e quando non leggono non consumano nulla.
// brevi: quali letture prende la via breve quando l'ingresso arriva in un pezzo solo.
TEST_P(LettoreTest, LeVieBreviLeggonoComeQuelleGenerali) {
  const struct {
    std::string dati;
    std::size_t massimo;
    const char* ops;
    const char* brevi;
  } casi[] = {
      {"Rossi\nMaria Luisa\r\n7\n", 19, "rrpr", "1110"},
      {"Rossi\nRossi\n", 5, "rr", "11"},
      {"Rossi\nRossi\n", 4, "rr", "00"},  // troppo lunga: lo dice la via generale
      {"\xc3\xa8 Rossi\nx\n", 19, "rr", "01"},
      {"ultima", 19, "r", "0"},  // senza a capo
      {"ultima\r", 19, "r", "0"},
      {"\n\r\n\r\r\n", 19, "rrr", "111"},
      {std::string("a\0b\nc\n", 6), 3, "rr", "11"},  // uno zero e' ASCII
      {"\xef\xbb\xbfLiceo\nx\n", 19, "rr", "11"},
      {"  7 ottimo\n8\n", 3, "pp", "11"},
      {"\n\n10\r\n\t9\n", 3, "pp", "11"},
      {"7", 3, "p", "0"},  // alla fine, senza lo spazio che la chiude
      {"\n \n", 3, "p", "0"},
      {"\xc3\xa8\n7\n", 3, "pp", "01"},
      {"12345 x\n1234\n", 4, "pp", "01"},
      {std::string("\0x y\n", 5), 3, "pr", "10"},
      {"7\nRossi\n8\nVerdi\n", 19, "prpr", "1111"},  // dopo una riga o una parola
      {"7 Rossi\nVerdi\n", 19, "pr", "11"},
      {"Rossi\n\xc3\xa8\nVerdi\n", 19, "rrr", "101"},  // dopo un byte alto si cerca di nuovo
      {"\x80"
       "7\n8\n",
       3, "pp", "01"},  // 0x80 e' il primo byte alto
      {"a\x7f"
       "b\n7\n",
       3, "pp", "11"},  // DEL e' ASCII
      {"a\x80"
       "b\n7\n",
       3, "pp", "01"},
      // A pezzi di tre, dopo la fine del buffer restano byte di prima: non sono testo.
      {"ab\n  ", 3, "rp", "10"},
      {"xy\nz", 3, "rp", "10"},
  };
  for (const auto& c : casi) {
    con(c.dati);
    Fonte f{c.dati, GetParam()};
    Lettore generale(da_stringa, &f);
    std::string brevi;
    for (const char* op = c.ops; *op != '\0'; ++op) {
      bool presa = false;
      bool mai = false;
      EXPECT_EQ(leggi(lettore_, *op, c.massimo, true, &presa),
                leggi(generale, *op, c.massimo, false, &mai))
          << c.dati << " " << (op - c.ops);
      brevi += presa ? '1' : '0';
    }
    if (GetParam() > c.dati.size()) {
      EXPECT_EQ(brevi, c.brevi) << c.dati;
    }
    bool presa = false;
    EXPECT_EQ(leggi(lettore_, 'r', 0, false, &presa), "4") << c.dati;  // e poi e' finito
  }
}

// Un passo come lo fanno le schermate, con la via breve prima se breve: 'u' una parola di un
// byte, 'a' via il resto della riga, 'r' una riga. Dice l'esito e i byte letti; *presa se ha
// fatto tutto la via breve.
std::string passo(Lettore& l, char op, bool breve, bool* presa) {
  char b[64];
  if (op == 'a') {
    *presa = breve && l.scarta_solo_a_capo();
    if (!*presa) l.scarta_resto_riga();
    return "a";
  }
  *presa = breve && op == 'u' && l.parola_di_un_byte(b);
  Esito e = Esito::ok;
  if (!*presa) e = op == 'u' ? l.parola(b, sizeof b) : l.riga(b, sizeof b);
  std::string s = std::to_string(static_cast<int>(e));
  if (e != Esito::fine) s += ":" + std::string(b, l.lunghezza() + 1);  // con lo zero finale
  return s;
}

// La parola di un byte e l'a capo da solo fanno come le letture generali, e quando non
// leggono non consumano nulla. brevi come in LeVieBreviLeggonoComeQuelleGenerali.
TEST_P(LettoreTest, LeVieDiUnByteFannoComeQuelleGenerali) {
  const struct {
    std::string dati;
    const char* ops;
    const char* brevi;
  } casi[] = {
      // Prima una riga: la via breve guarda solo un buffer gia' riempito.
      {"x\n1\n2\n", "ruaua", "01111"},
      {"x\n1\n", "ruar", "0110"},  // alla fine: la parola e l'a capo e basta
      {"x\n1\r\nx\n", "ruar", "0100"},
      {"x\n1 2\nx\n", "ruar", "0100"},
      {"x\n1\tx\n", "ruua", "0101"},  // la seconda ha uno spazio davanti
      {"x\n 1\n", "rua", "001"},
      {"x\n \n1\n", "rua", "001"},  // uno spazio non e' una parola
      {"x\n12\nx\n", "ruar", "0010"},
      {"x\n\xc3\xa8\nx\n", "ruar", "0010"},
      {"x\n\x80\nx\n", "ruar", "0010"},
      {"x\n\x7f\n", "rua", "011"},                // DEL e' ASCII
      {std::string("x\n\0\n", 4), "rua", "011"},  // uno zero e' ASCII
      {"x\n1", "ru", "00"},                       // alla fine, senza lo spazio che la chiude
      {"\n\nx\n", "rarr", "0000"},  // a inizio riga l'a capo e' una riga vuota, da leggere
      {"x\n\n1\n", "raua", "0001"},
      {"", "ua", "00"},
  };
  for (const auto& c : casi) {
    con(c.dati);
    Fonte f{c.dati, GetParam()};
    Lettore generale(da_stringa, &f);
    std::string brevi;
    for (const char* op = c.ops; *op != '\0'; ++op) {
      bool presa = false;
      bool mai = false;
      EXPECT_EQ(passo(lettore_, *op, true, &presa), passo(generale, *op, false, &mai))
          << c.dati << " " << (op - c.ops);
      brevi += presa ? '1' : '0';
    }
    if (GetParam() > c.dati.size()) {
      EXPECT_EQ(brevi, c.brevi) << c.dati;
    }
    bool presa = false;
    EXPECT_EQ(passo(lettore_, 'r', false, &presa), passo(generale, 'r', false, &presa)) << c.dati;
  }
}

INSTANTIATE_TEST_SUITE_P(Pezzi, LettoreTest, ::testing::Values(1024, 1, 3));

// La fonte qui e' quello che il terminale non ha ancora dato: viene dopo la coda.
TEST(LettoreCoda, PrimaLAttesaPoiLaCodaPoiLaFonte) {
  Fonte f{"3\nRossi\n", 2};
  Lettore l(da_stringa, &f);
  int v = 0;
  EXPECT_EQ(l.intero(&v), Esito::ok);
  EXPECT_TRUE(l.accoda("Bi", 2));
  l.scarta_resto_riga();  // l'a capo dopo il numero era in attesa prima della coda
  char b[20];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "BiRossi");
}

TEST(LettoreCoda, DopoLaFineSiLeggeLaCoda) {
  Fonte f{"", 1};
  Lettore l(da_stringa, &f);
  char b[20];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::fine);
  EXPECT_TRUE(l.accoda("Verdi\n", 6));
  EXPECT_TRUE(l.accoda(nullptr, 0));
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "Verdi");
  EXPECT_EQ(l.riga(b, sizeof b), Esito::fine);
}

// Come dopo una pausa sull'ultima riga, battuta senza a capo.
TEST(LettoreCoda, DopoUnaRigaSenzaACapoSiLeggeLaCoda) {
  Fonte f{"Verdi", 1};
  Lettore l(da_stringa, &f);
  char b[20];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "Verdi");
  EXPECT_TRUE(l.accoda("R", 1));
  EXPECT_TRUE(l.accoda("ossi\n", 5));
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "Rossi");
  EXPECT_EQ(l.riga(b, sizeof b), Esito::fine);
}

// Un buffer nuovo si guarda da capo: qui la fonte da' una riga per riempimento.
TEST(LettoreBreve, UnBufferNuovoSiGuardaDaCapo) {
  Fonte f{"ab\n\xc3\xa8\nc\n", 3};
  Lettore l(da_stringa, &f);
  char b[8];
  EXPECT_TRUE(l.riga_ascii(b, 4));
  EXPECT_FALSE(l.riga_ascii(b, 4));
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "\xc3\xa8");
  EXPECT_TRUE(l.riga_ascii(b, 4));
  EXPECT_STREQ(b, "c");
}

// Alla fine dell'ingresso nel buffer restano byte di prima, anche un a capo: non sono in attesa.
TEST(LettoreBreve, DopoLaFineLAcapoDiPrimaNonSiPrende) {
  Fonte f{"ab\n\ncd", 3};
  Lettore l(da_stringa, &f);
  char b[8];
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_EQ(l.parola(b, sizeof b), Esito::ok);  // "cd", e dopo "\ncd" restano nel buffer
  EXPECT_FALSE(l.scarta_solo_a_capo());
  EXPECT_FALSE(l.parola_di_un_byte(b));
  EXPECT_TRUE(l.accoda("Verdi\n", 6));
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "Verdi");
  // Qui dopo "1" resta nel buffer lo spazio di "ab ": non e' ancora arrivato nulla.
  Fonte g{"ab \n1", 3};
  Lettore m(da_stringa, &g);
  EXPECT_EQ(m.riga(b, sizeof b), Esito::ok);
  EXPECT_FALSE(m.parola_di_un_byte(b));
}

// I byte accodati si guardano come quelli della fonte: un byte alto non passa per la via breve.
TEST(LettoreCoda, LaViaBreveGuardaAncheLaCoda) {
  Fonte f{"a\nb\n", 1024};
  Lettore l(da_stringa, &f);
  char b[8];
  EXPECT_TRUE(l.riga_ascii(b, 4));
  EXPECT_TRUE(l.accoda("\xc3\xa8\n", 3));
  EXPECT_TRUE(l.riga_ascii(b, 4));
  EXPECT_STREQ(b, "b");
  EXPECT_FALSE(l.riga_ascii(b, 4));
  EXPECT_EQ(l.riga(b, sizeof b), Esito::ok);
  EXPECT_STREQ(b, "\xc3\xa8");
}

// Anche dopo un segno arrivato da solo: il riempimento che segue ha tutto il buffer.
TEST(LettoreCoda, IlPostoInCodaCeSempre) {
  for (const std::string segno : {"", "\xef\xbb\xbf"}) {
    Fonte f{segno + std::string(5000, 'a') + "\n", 5000, 0, segno.size()};
    Lettore l(da_stringa, &f);
    char c = 0;
    EXPECT_EQ(l.carattere(&c), Esito::ok);  // il buffer e' pieno quanto puo'
    const std::string coda(Lettore::kPostoInCoda + 1, 'b');
    EXPECT_TRUE(l.accoda(coda.data(), coda.size()));  // c'e' anche il byte gia' preso
    EXPECT_FALSE(l.accoda("z", 1)) << segno.size();
    static char riga[8192];
    EXPECT_EQ(l.riga(riga, sizeof riga), Esito::ok);
    const std::string letta = riga;
    const std::size_t primo_pieno = 4096 - Lettore::kPostoInCoda;
    EXPECT_EQ(letta,
              std::string(primo_pieno - 1, 'a') + coda + std::string(5000 - primo_pieno, 'a'));
  }
}

// Una fonte che da' una riga e poi non si legge piu'.
std::size_t guasta(char* buf, std::size_t n, void* contesto) {
  auto* date = static_cast<int*>(contesto);
  if ((*date)++ > 0) return Lettore::kGuasto;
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
    return Lettore::kGuasto;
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
