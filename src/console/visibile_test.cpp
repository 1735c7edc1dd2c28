/*
 * Checks that scrivi_visibile turns control characters into visible text according to the chosen
 * encoding, that codifica_da_nome and codifica_da_tabella classify encodings, and that
 * controllo_da_non_inserire keeps C1 and direction controls out of the edited line. Each output
 * case goes through visto, which empties the shared buffer in_attesa, switches the filter on,
 * writes, copies what was added, and then empties the buffer and switches the filter off, so no
 * case sees what an earlier one left behind.
 */
#include "console/visibile.h"

#include <gtest/gtest.h>

#include <string>

#include "console/uscita.h"

namespace {

// Quello che scrivi_visibile aggiunge all'uscita per testo, con la codifica data.
std::string visto(const char* testo, Codifica codifica, bool attivo = true) {
  // Emptying first means the copy below holds only this call's bytes, whatever an earlier test
  // left in the buffer.
  in_attesa.usati = 0;
  visibile_avvia(attivo, codifica);
  scrivi_visibile(testo);
  std::string r(in_attesa.byte, in_attesa.usati);
  in_attesa.usati = 0;
  // Switching the filter off again with a default Codifica keeps later tests, which write through
  // the same global state, from being filtered.
  visibile_avvia(false, Codifica());
  return r;
}

// One row: input text, the encoding name handed to codifica_da_nome, the expected output, and a
// reason streamed with a failure so the broken row can be found.
struct Caso {
  const char* testo;
  const char* nome_codifica;
  const char* visto;
  const char* perche;
};

TEST(Visibile, IControlliDiUnTestoSiVedonoSenzaComandareIlTerminale) {
  // The expected strings show the pattern: C0 bytes and DEL become caret pairs, tab is kept, and
  // what the reasons call C1 or direction controls becomes a single '?', while other multibyte
  // letters pass unchanged. The encoding decides which high bytes count, so 0x9B passes in UTF-8
  // and is replaced in ISO-8859-15.
  const Caso casi[] = {
      {"Rossi", "UTF-8", "Rossi", "testo semplice"},
      {"Ros\tsi", "UTF-8", "Ros\tsi", "la tabulazione resta"},
      {"a\x1b]0;titolo\x07z", "UTF-8", "a^[]0;titolo^Gz", "titolo della finestra"},
      {"\x1b(0", "UTF-8", "^[(0", "linee di disegno"},
      {"Ro\bx", "UTF-8", "Ro^Hx", "Ctrl-H muove il cursore"},
      {"x\x7f", "UTF-8", "x^?", "DEL"},
      {"\x01\x1f", "UTF-8", "^A^_", "primo e ultimo C0"},
      {"a\xc2\x9b"
       "1m",
       "UTF-8", "a?1m", "U+009B, CSI di un byte"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", "UTF-8", "??\xc2\xa0", "C1 ai due capi; U+00A0 resta"},
      {"ab\xe2\x80\xae"
       "cd",
       "UTF-8", "ab?cd", "U+202E rovescia il testo"},
      {"\xe2\x80\xaa\xe2\x80\xa9\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa", "UTF-8",
       "?\xe2\x80\xa9??\xe2\x81\xaa", "U+202A e U+2066-9 si', U+2029 e U+206A no"},
      {"Cant\xc3\xb9", "UTF-8", "Cant\xc3\xb9", "lettera accentata"},
      {"\x9b"
       "2J",
       "UTF-8",
       "\x9b"
       "2J",
       "un byte sparso in UTF-8 non e' un controllo"},
      {"\x9b"
       "2J\xe0",
       "ISO-8859-15", "?2J\xe0", "in ISO-8859 0x9B e' CSI"},
      {"\x80\x81\x9d\xe0", "CP1252", "\x80??\xe0", "CP1252: solo i byte non definiti"},
      {"\x9b\x80", "KOI8-R", "\x9b\x80", "KOI8: nessun controllo alto"},
      {"\x1b[2J", "KOI8-R", "^[[2J", "C0 in ogni codifica"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(visto(c.testo, codifica_da_nome(c.nome_codifica)), c.visto) << c.perche;
}

// With attivo false even escape sequences are copied byte for byte.
TEST(Visibile, LontanoDaUnTerminaleIlTestoEComE) {
  EXPECT_EQ(visto("a\x1b[2J\xc2\x9b", Codifica(), false), "a\x1b[2J\xc2\x9b");
}

// Each name gives two things: whether the encoding is single-byte, and the mask controlli_alti.
// Unknown, multibyte and empty names give false and 0. The same encoding is recognised under
// several spellings.
TEST(Visibile, LaCodificaDalNome) {
  struct Nome {
    const char* nome;
    bool a_un_byte;
    std::uint32_t controlli;
  };
  const Nome nomi[] = {
      {"UTF-8", false, 0},
      {"utf8", false, 0},
      {"ANSI_X3.4-1968", false, 0},
      {"ISO-8859-1", true, ~0u},
      {"iso885915", true, ~0u},
      {"ISO_8859-15", true, ~0u},
      {"CP1252", true, 0x2001a002},
      {"cp1251", true, 0x01000000},
      {"WINDOWS-1250", true, 0x0101010a},
      {"KOI8-R", true, 0},
      {"koi8u", true, 0},
      {"CP1259", false, 0},
      {"EUC-JP", false, 0},
      {"", false, 0},
  };
  for (const Nome& n : nomi) {
    const Codifica c = codifica_da_nome(n.nome);
    EXPECT_EQ(c.a_un_byte, n.a_un_byte) << n.nome;
    EXPECT_EQ(c.controlli_alti, n.controlli) << n.nome;
  }
  // codifica_da_tabella takes a numeric code page instead of a name; each expectation checks only
  // the flag or only the mask.
  EXPECT_TRUE(codifica_da_tabella(1252).a_un_byte);
  EXPECT_EQ(codifica_da_tabella(28605).controlli_alti, ~0u);
  EXPECT_FALSE(codifica_da_tabella(65001).a_un_byte);
  EXPECT_FALSE(codifica_da_tabella(850).a_un_byte);
}

// The function gets a pointer, a byte length and a Codifica. Accented letters and other printable
// characters give false, so only the controls are kept out of the line.
TEST(Visibile, LaRigaNonPrendeControlliC1NeDiDirezione) {
  const Codifica utf8;
  const Codifica latino = codifica_da_nome("ISO-8859-1");
  EXPECT_TRUE(controllo_da_non_inserire("\xc2\x9b", 2, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\xe2\x80\xae", 3, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xc3\xa8", 2, utf8));
  EXPECT_FALSE(controllo_da_non_inserire("\xe2\x82\xac", 3, utf8));
  EXPECT_TRUE(controllo_da_non_inserire("\x9b", 1, latino));
  EXPECT_FALSE(controllo_da_non_inserire("\xe0", 1, latino));
}

}  // namespace
