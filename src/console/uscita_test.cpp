#include "console/uscita.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/scritto_test.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "console/terminale.h"
#endif

namespace {

std::string ultima_riga() {
  std::size_t n = 0;
  const char* r = uscita_ultima_riga(&n);
  return std::string(r, n);
}

void eco(const std::string& s) {
  uscita_aggiungi_eco(s.data(), s.size());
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

// Quello che azione aggiunge al buffer, che poi torna com'era.
template <typename Azione>
std::string aggiunto(Azione azione) {
  const std::size_t prima = in_attesa.usati;
  azione();
  std::string s(in_attesa.byte + prima, in_attesa.usati - prima);
  in_attesa.usati = prima;
  return s;
}

// La via breve delle cifre scrive quello che scrive la via di ogni numero.
TEST(Uscita, UnNumeroBreveComeUnNumeroQualsiasi) {
  for (int n : {0, 1, 7, 9, 10, 11, 20, 42, 90, 99}) {
    const std::string atteso = aggiunto([n] { scrivi_numero_qualsiasi(n); });
    EXPECT_EQ(aggiunto([n] { scrivi_numero_breve(n); }), atteso) << n;
    EXPECT_EQ(aggiunto([n] { scrivi_numero(n); }), atteso) << n;
  }
  for (int n : {100, 101, 999, 1000, 65536, 2147483647}) {
    EXPECT_EQ(aggiunto([n] { scrivi_numero(n); }), std::to_string(n)) << n;
  }
  EXPECT_EQ(aggiunto([] { scrivi_numero_qualsiasi(42); }), "42");
}

// Un campo di B byte con testo e, dopo lo zero, resti che non devono arrivare all'uscita.
template <std::size_t B>
struct campo_di_prova {
  char c[B];
  explicit campo_di_prova(const std::string& s) {
    std::memset(c, 'z', B);
    std::memcpy(c, s.c_str(), s.size() + 1);
  }
};

// La copia intera di un campo scrive quello che scrive la copia del solo testo.
template <std::size_t B>
void prova_campi() {
  for (const std::size_t n : {std::size_t{0}, B / 2, B - 1}) {
    const campo_di_prova<B> campo(std::string(n, 'q'));
    const std::string atteso = aggiunto([&] { scrivi(campo.c); });
    EXPECT_EQ(atteso, std::string(n, 'q'));
    EXPECT_EQ(aggiunto([&] { scrivi_campo_intero(campo.c); }), atteso) << B << " " << n;
    EXPECT_EQ(aggiunto([&] { scrivi_campo(campo.c); }), atteso) << B << " " << n;
  }
}

TEST(Uscita, UnCampoInteroComeIlSuoTesto) {
  prova_campi<1>();
  prova_campi<13>();
  prova_campi<17>();
  prova_campi<77>();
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

// Un pezzo che non ci sta nel buffer arriva intero, in ordine, fra quello che c'era prima e
// quello che viene dopo. Qui riempie tre volte il buffer e avanza un byte: l'ultimo giro ne
// copia uno solo.
TEST(Uscita, UnPezzoPiuGrandeDelBufferArrivaIntero) {
  const std::string prima = "prima ";
  std::string grande(3 * sizeof in_attesa.byte - prima.size() + 1, '\0');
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
  const std::size_t pieno = sizeof in_attesa.byte;
  for (std::size_t liberi : {1, 2, 3}) {
    const std::string letto = scritto([&] {
      std::memset(in_attesa.byte, 'a', pieno);
      in_attesa.usati = pieno - liberi;
      scrivi_numero(42);
    });
    EXPECT_TRUE(letto == std::string(pieno - liberi, 'a') + "42") << liberi << " liberi";
  }
}

// Se il campo intero non ci sta nel buffer, arriva lo stesso il suo testo, dopo tutto il resto.
TEST(Uscita, UnCampoInFondoAlBuffer) {
  const std::size_t pieno = sizeof in_attesa.byte;
  const campo_di_prova<77> campo("Rossi");
  for (std::size_t liberi : {3, 5, 76, 77}) {
    const std::string letto = scritto([&] {
      std::memset(in_attesa.byte, 'a', pieno);
      in_attesa.usati = pieno - liberi;
      scrivi_campo(campo.c);
    });
    EXPECT_TRUE(letto == std::string(pieno - liberi, 'a') + "Rossi") << liberi << " liberi";
  }
}
#endif

}  // namespace
