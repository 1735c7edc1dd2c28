#include "console/testo/normale.h"

#include <gtest/gtest.h>

#include <string>

#include "casi_test.h"
#include "console/testo/utf8.h"

namespace {

using namespace std::string_literals;  // "..."s: testi con zeri dentro

// La forma NFC di t, normalizzata sul posto in cap byte; "-" se non ci sta.
std::string in_nfc(const std::string& t, std::size_t cap) {
  std::string b = t + '\0';
  b.resize(cap > b.size() ? cap : b.size(), 'x');
  const std::size_t m = normalizza(&b[0], t.size(), cap);
  if (m == kNonCiSta) {
    EXPECT_EQ(b.substr(0, t.size()), t) << "se non ci sta, il testo resta com'era";
    return "-";
  }
  EXPECT_EQ(b[m], '\0');
  return b.substr(0, m);
}

struct CasoForma {
  std::string testo;
  std::string atteso;
  std::size_t caratteri;
  const char* nome;
};

void PrintTo(const CasoForma& c, std::ostream* os) {
  *os << in_una_riga(c.testo);
}

const CasoForma kForme[] = {
    {"Rossi", "Rossi", 5, "ASCII"},
    {"Cant\xc3\xb9", "Cant\xc3\xb9", 5, "gia_composta"},
    {"Cantu\xcc\x80", "Cant\xc3\xb9", 5, "u_e_accento_grave_staccato"},
    {"Bellomo Castellazzi\xcc\x80", "Bellomo Castellazz\xc3\xac", 19, "accento_in_fondo"},
    {"E\xcc\x80 e\xcc\x81", "\xc3\x88 \xc3\xa9", 3, "due_accenti_staccati"},
    // Due segni in ordine non canonico: prima il punto sotto, poi il circonflesso.
    {"a\xcc\x82\xcc\xa3", "\xe1\xba\xad", 1, "circonflesso_e_punto_sotto"},
    {"a\xcc\xa3\xcc\x82", "\xe1\xba\xad", 1, "punto_sotto_e_circonflesso"},
    {"q\xcc\x81", "q\xcc\x81", 2, "nessuna_q_accentata"},  // due caratteri
    {"\xcc\x80"
     "a",
     "\xcc\x80"
     "a",
     2, "segno_in_testa"},  // resta da solo
    {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "\xea\xb0\x81", 1, "sillaba_coreana"},  // 9 byte
    {"\xe2\x84\xab", "\xc3\x85", 1, "angstrom"},                       // diventa la A con l'anello
    {"\xe0\xa5\x98", "\xe0\xa4\x95\xe0\xa4\xbc", 2, "QA_devanagari"},  // piu' lunga di prima
    // Byte fuori sequenza accanto a un segno: separano i tratti e restano come sono.
    {"u\xff\xcc\x80", "u\xff\xcc\x80", 3, "byte_fuori_sequenza_prima_del_segno"},
    {"\xffu\xcc\x80\xff", "\xff\xc3\xb9\xff", 3, "byte_fuori_sequenza_ai_lati"},
    {"u\xcc", "u\xcc", 2, "segno_troncato"},
    {"Cant\xf9", "Cant\xf9", 5, "Latin_1"},  // nessun tratto da cambiare
    // Uno zero separa i tratti e conta un carattere.
    {"u\0\xcc\x80"s, "u\0\xcc\x80"s, 3, "zero_prima_del_segno"},
    {"Ros\0si"s, "Ros\0si"s, 6, "zero_in_mezzo"},
    {"9\0"
     "10"s,
     "9\0"
     "10"s,
     4, "zero_fra_le_cifre"},
    {"", "", 0, "vuoto"},
};

class NormaleForme : public ::testing::TestWithParam<CasoForma> {};

TEST_P(NormaleForme, FormaCECaratteri) {
  const CasoForma& c = GetParam();
  const std::string forma = in_nfc(c.testo, 64);
  EXPECT_EQ(forma, c.atteso) << c.testo;
  EXPECT_EQ(conta_caratteri(forma.c_str(), forma.size()), c.caratteri) << c.testo;
}

INSTANTIATE_TEST_SUITE_P(Righe, NormaleForme, ::testing::ValuesIn(kForme),
                         NomeDa<&CasoForma::nome>());

struct CasoPosto {
  std::string testo;
  std::size_t cap;
  std::string atteso;
  const char* nome;
};

void PrintTo(const CasoPosto& c, std::ostream* os) {
  *os << in_una_riga(c.testo) << " in " << c.cap;
}

const CasoPosto kPosti[] = {
    {"abc", 4, "abc", "nulla_da_cambiare_ci_sta"},
    {"abc", 3, "-", "nulla_da_cambiare_non_ci_sta"},
    {"Cantu\xcc\x80", 7, "Cant\xc3\xb9", "composta_ci_sta"},  // 6 byte e lo zero
    {"Cantu\xcc\x80", 6, "-", "composta_non_ci_sta"},
    {"\xe0\xa5\x98", 7, "\xe0\xa4\x95\xe0\xa4\xbc", "piu_lunga_ci_sta"},  // 3 byte che diventano 6
    {"\xe0\xa5\x98", 6, "-", "piu_lunga_non_ci_sta"},
};

class NormalePosto : public ::testing::TestWithParam<CasoPosto> {};

TEST_P(NormalePosto, IlTestoPiuLungoCheCiSta) {
  const CasoPosto& c = GetParam();
  EXPECT_EQ(in_nfc(c.testo, c.cap), c.atteso) << c.testo << " in " << c.cap;
}

INSTANTIATE_TEST_SUITE_P(Righe, NormalePosto, ::testing::ValuesIn(kPosti),
                         NomeDa<&CasoPosto::nome>());

struct CasoColpo {
  std::string testo;
  bool normale;
  const char* nome;
};

void PrintTo(const CasoColpo& c, std::ostream* os) {
  *os << in_una_riga(c.testo);
}

const CasoColpo kColpi[] = {
    {"Rossi", true, "ASCII"},
    {"Cognome05 e altri nomi", true, "ASCII_oltre_otto_byte"},
    {"Niccol\xc3\xb2 Cant\xc3\xb9", true, "vocali_accentate_composte"},
    {"\xcb\xbf", true, "U_02FF"},  // l'ultimo prima dei segni
    {"Castellazzi\xcc\x80", false, "segno_dopo_i_primi_otto_byte"},
    {"\xcc\x80", false, "segno_da_solo"},
    {"Cant\xf9", false, "byte_alto_di_un_altra_codifica"},  // si guarda da vicino
};

class NormaleColpoDOcchio : public ::testing::TestWithParam<CasoColpo> {};

TEST_P(NormaleColpoDOcchio, ColpoDOcchio) {
  const CasoColpo& c = GetParam();
  EXPECT_EQ(gia_normale(c.testo.data(), c.testo.size()), c.normale) << c.testo;
}

INSTANTIATE_TEST_SUITE_P(Righe, NormaleColpoDOcchio, ::testing::ValuesIn(kColpi),
                         NomeDa<&CasoColpo::nome>());

}  // namespace
