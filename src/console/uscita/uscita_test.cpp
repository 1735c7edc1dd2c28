#include "console/uscita/uscita.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "casi_test.h"
#include "console/uscita/schermata.h"
#include "console/uscita/scritto_test.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "console/terminale/terminale.h"
#endif

namespace {

std::string ultima_riga() {
  std::size_t n = 0;
  const char* r = uscita_ultima_riga(&n);
  return std::string(r, n);
}

void eco(const std::string& s) {
  schermata_aggiungi(s.data(), s.size());
}

// La copia della schermata, quella che Ctrl-L ridisegna: l'invito in attesa e' la sua ultima
// riga, anche quando e' la prima.
TEST(Schermata, LUltimaRigaEQuellaDellInvito) {
  uscita_tieni_schermata();
  uscita_nuova_schermata();
  EXPECT_EQ(ultima_riga(), "");
  eco("Invito : ");
  EXPECT_EQ(ultima_riga(), "Invito : ");
  eco("I\n\n\tScelta : ");
  EXPECT_EQ(ultima_riga(), "\tScelta : ");
  eco("R\n");
  EXPECT_EQ(ultima_riga(), "");
  uscita_nuova_schermata();
  eco("Nome : ");
  EXPECT_EQ(ultima_riga(), "Nome : ");
}

// Piena, la copia tiene la parte piu' recente, che arrivi in un pezzo solo piu' grande di lei
// o a pezzi. Le misure valgono per ogni copia di piu' di mille byte e non piu' di due MiB.
TEST(Schermata, PienaTieneLaPartePiuRecente) {
  uscita_tieni_schermata();
  uscita_nuova_schermata();
  eco(std::string(2 << 20, 'b') + "\nX");
  EXPECT_EQ(ultima_riga(), "X");
  const std::string coda(1000, 'c');
  eco(coda);
  EXPECT_EQ(ultima_riga(), "X" + coda);
}

#ifndef _WIN32

// Ctrl-L: si pulisce il video e si riscrive la schermata dall'ultima pulizia, anche quello che
// non era ancora andato a video, e nient'altro. Qui l'uscita non e' un video: la pulizia di
// una schermata e' il salto pagina, anche quella del ridisegno (come con TERM=dumb).
TEST(Uscita, RidisegnaLaSchermataDallUltimaPulizia) {
  uscita_tieni_schermata();
  const std::string pulizia = "\f";
  const std::string letto = scritto([] {
    scrivi("vecchia\n");
    pulisci_schermo();
    scrivi("Menu'\n");
    svuota_uscita();
    scrivi("Scelta : ");
    uscita_ridisegna();
  });
  EXPECT_EQ(letto, "vecchia\n\fMenu'\nScelta : " + pulizia + "Menu'\nScelta : ");
}

// Dopo fg o con la finestra cambiata l'invito lo riscrive Readline: la schermata si ferma
// prima dell'ultima riga, anche se l'invito non era ancora a video.
TEST(Uscita, RidisegnaSenzaInvitoSiFermaPrimaDellUltimaRiga) {
  uscita_tieni_schermata();
  const std::string pulizia = "\f";
  const std::string letto = scritto([] {
    pulisci_schermo();
    scrivi("Menu'\n");
    svuota_uscita();
    scrivi("\tScelta : ");
    uscita_ridisegna_senza_invito();
  });
  EXPECT_EQ(letto, "\fMenu'\n\tScelta : " + pulizia + "Menu'\n");
}

// L'invito non va a video con il resto, perche' lo scrive Readline, ma resta nella copia della
// schermata; quello che scrive Readline va a video nella stessa scrittura e non nella copia.
TEST(Uscita, LInvitoLoScriveLaModifica) {
  uscita_tieni_schermata();
  const std::string letto = scritto([] {
    pulisci_schermo();
    scrivi("\tTitolo\n\tNome : ");
    uscita_togli_invito();
    uscita_scrivi_della_modifica("        Nome : ", 15);
  });
  EXPECT_EQ(letto, "\f\tTitolo\n        Nome : ");
  std::size_t n = 0;
  const char* riga = uscita_ultima_riga(&n);
  EXPECT_EQ(std::string(riga, n), "        Nome : ");  // come l'ha scritto la modifica
}

// Una riga battuta con dei controlli (Ctrl-V Esc) resta nella copia come il terminale l'ha
// mostrata: un ridisegno non cambia il titolo della finestra.
TEST(Uscita, IlRidisegnoMostraIControlliDellaRigaBattuta) {
  Terminale t;
  t.uscita_tty = true;
  uscita_avvia(t);
  uscita_tieni_schermata();
  const std::string letto = scritto([] {
    uscita_pulisci();
    scrivi("Nome : ");
    uscita_togli_invito();
    uscita_aggiungi_riga("Ro\x1b]2;X\x07\xe2\x80\xae");
    uscita_ridisegna();
  });
  uscita_avvia(Terminale());
  EXPECT_EQ(letto, "\f\fNome : Ro^[]2;X^G?\n");
}

// Un pezzo che non ci sta nel buffer arriva intero, in ordine, fra quello che c'era prima e
// quello che viene dopo. Qui riempie tre volte il buffer e avanza un byte: l'ultimo giro ne
// copia uno solo.
TEST(Uscita, UnPezzoPiuGrandeDelBufferArrivaIntero) {
  const std::string prima = "prima ";
  std::string grande(3 * (1 << 16) - prima.size() + 1, '\0');
  for (std::size_t k = 0; k < grande.size(); ++k) grande[k] = static_cast<char>('a' + k % 23);
  const std::string letto = scritto([&] {
    scrivi(prima.data(), prima.size());
    scrivi(grande.data(), grande.size());
    scrivi(" dopo");
  });
  EXPECT_TRUE(letto == prima + grande + " dopo") << letto.size() << " byte";
}

// Con un byte solo libero nel buffer le due cifre arrivano lo stesso, dopo tutto il resto.
TEST(Uscita, UnNumeroInFondoAlBuffer) {
  const std::size_t pieno = 1 << 16;
  for (std::size_t liberi : {1, 2, 3}) {
    const std::string prima(pieno - liberi, 'a');
    const std::string letto = scritto([&] {
      scrivi(prima.data(), prima.size());
      scrivi_numero(42);
    });
    EXPECT_TRUE(letto == prima + "42") << liberi << " liberi";
  }
}

// I numeri in decimale, senza zeri davanti ne' larghezza fissa.
TEST(Uscita, INumeriInDecimale) {
  for (int n : {0, 1, 9, 10, 20, 99, 100, 999, 1000, 65536, 2147483647}) {
    EXPECT_EQ(scritto([n] { scrivi_numero(n); }), std::to_string(n)) << n;
  }
}

// Quello che scrivi_visibile scrive per testo, con la codifica data, a un terminale o no.
std::string visto(const char* testo, Codifica codifica, bool terminale = true) {
  Terminale t;
  t.uscita_tty = terminale;
  t.codifica = codifica;
  uscita_avvia(t);
  const std::string r = scritto([testo] { scrivi_visibile(testo); });
  uscita_avvia(Terminale());
  return r;
}

struct CasoVisibile {
  const char* testo;
  const char* nome_codifica;
  const char* visto;
  const char* perche;  // da qui il nome della prova
};

void PrintTo(const CasoVisibile& c, std::ostream* os) {
  *os << in_una_riga(c.testo) << " in " << c.nome_codifica;
}

const CasoVisibile kVisibili[] = {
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

class VisibileControlli : public ::testing::TestWithParam<CasoVisibile> {};

// Un controllo in un nome non muove il cursore, non cambia il titolo e non lascia il
// terminale in un altro modo: a un terminale si vede, e basta.
TEST_P(VisibileControlli, IControlliDiUnTestoSiVedonoSenzaComandareIlTerminale) {
  const CasoVisibile& c = GetParam();
  EXPECT_EQ(visto(c.testo, codifica_da_nome(c.nome_codifica)), c.visto) << c.perche;
}

INSTANTIATE_TEST_SUITE_P(Righe, VisibileControlli, ::testing::ValuesIn(kVisibili),
                         NomeDa<&CasoVisibile::perche>());

TEST(Visibile, LontanoDaUnTerminaleIlTestoEComE) {
  EXPECT_EQ(visto("a\x1b[2J\xc2\x9b", Codifica(), false), "a\x1b[2J\xc2\x9b");
}
#endif

}  // namespace
