#include "console/uscita/uscita.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "casi_test.h"
#include "console/uscita/schermata.h"
#include "console/uscita/scritto_test.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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
  uscita_nuova_schermata();  // anche un invito a meta' se ne va
  EXPECT_EQ(ultima_riga(), "");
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

// Un invito che comincia a inizio riga va nella copia con le tabulazioni fatte di spazi,
// come lo scrive Readline; uno a meta' riga resta com'e': le sue colonne non si sanno, e
// Readline lo riscrive da capo riga. Quello che lo precede va a video e nella copia.
TEST(Uscita, LInvitoNellaCopiaSecondoDoveComincia) {
  const std::string lungo = std::string(200, '\t') + "Nome : ";  // oltre 1024 colonne
  const struct {
    std::string prima;  // gia' a video
    std::string dopo;   // ancora in attesa, l'invito in fondo
    std::string copia;
    std::string a_video;
  } casi[] = {
      {"", "\tNome : ", "        Nome : ", "\f"},
      {"Scelta\n", "\tNome : ", "Scelta\n        Nome : ", "\fScelta\n"},
      {"S", "\tNome : ", "S\tNome : ", "\fS\r"},
      {"Scelta: ", "\tNome : ", "Scelta: \tNome : ", "\fScelta: \r"},
      {"S", "x\n\tNome : ", "Sx\n        Nome : ", "\fSx\n"},
      {"", lungo, lungo, "\f"},  // troppo lungo per le colonne: com'e'
  };
  uscita_tieni_schermata();
  for (const auto& c : casi) {
    const std::string letto = scritto([&] {
      pulisci_schermo();
      scrivi(c.prima.c_str());
      svuota_uscita();
      scrivi(c.dopo.c_str());
      uscita_togli_invito();
    });
    std::size_t n = 0;
    const char* copia = schermata_testo(&n);
    EXPECT_EQ(std::string(copia, n), c.copia) << c.prima << c.dopo;
    EXPECT_EQ(letto, c.a_video) << c.prima << c.dopo;
  }
}

// Quello della modifica va a video subito, dopo quello che era in attesa: che ci stia nel
// buffer o no.
TEST(Uscita, QuelloDellaModificaVaAVideoSubitoDopoIlResto) {
  for (const std::size_t n : {std::size_t{15}, std::size_t{1} << 16}) {
    const std::string prima(1000, 'p');
    const std::string modifica(n, 'm');
    off_t subito = -1;
    uscita_tieni_schermata();
    const std::string letto = scritto([&] {
      pulisci_schermo();
      scrivi(prima.data(), prima.size());
      uscita_scrivi_della_modifica(modifica.data(), modifica.size());
      struct stat st {};
      if (fstat(STDOUT_FILENO, &st) == 0) subito = st.st_size;
    });
    EXPECT_TRUE(letto == "\f" + prima + modifica) << n << " byte";
    EXPECT_EQ(subito, static_cast<off_t>(1 + prima.size() + n)) << n << " byte";
    // Nella copia c'e' quello di prima, e non quello della modifica.
    std::size_t k = 0;
    const char* copia = schermata_testo(&k);
    EXPECT_TRUE(std::string(copia, k) == prima) << n << " byte";
  }
}

// Se ci sta, quello della modifica va a video nella stessa scrittura di quello che lo
// precede, anche quando riempie il buffer fino all'ultimo byte: un video non lo mostra a
// meta'. Qui ogni scrittura e' un messaggio di un socket a pacchetti.
TEST(Uscita, QuelloDellaModificaNellaStessaScrittura) {
  const std::string modifica = "        Nome : ";
  const std::string prima((std::size_t{1} << 16) - modifica.size(), 'p');
  svuota_uscita();
  std::fflush(stdout);
  int coppia[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, coppia), 0);
  int grande = 1 << 20;
  (void)setsockopt(coppia[0], SOL_SOCKET, SO_SNDBUF, &grande, sizeof grande);
  const int salvata = dup(STDOUT_FILENO);
  ASSERT_GE(dup2(coppia[0], STDOUT_FILENO), 0);
  scrivi(prima.data(), prima.size());
  uscita_scrivi_della_modifica(modifica.data(), modifica.size());
  dup2(salvata, STDOUT_FILENO);
  close(salvata);
  close(coppia[0]);
  std::string messaggio(std::size_t{1} << 17, '\0');
  const ssize_t letti = recv(coppia[1], &messaggio[0], messaggio.size(), 0);
  close(coppia[1]);
  EXPECT_EQ(letti, static_cast<ssize_t>(prima.size() + modifica.size()));
}

// Un video che non si scrive mentre scrive la modifica: lo stesso errore e lo stato 1.
TEST(UscitaDeathTest, LaModificaCheNonSiScriveFermaIlProgramma) {
  // Piu' grande del buffer: va a video da sola.
  const std::string modifica((std::size_t{1} << 16) + 1, 'm');
  EXPECT_EXIT(
      {
        svuota_uscita();  // nulla in attesa: fallisce solo la scrittura della modifica
        const int pieno = open("/dev/full", O_WRONLY);
        if (pieno < 0 || dup2(pieno, STDOUT_FILENO) < 0) std::_Exit(2);
        uscita_scrivi_della_modifica(modifica.data(), modifica.size());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "impossibile scrivere l'uscita");
}

}  // namespace
