#include "console/uscita.h"

#include <gtest/gtest.h>

#include <string>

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

#ifndef _WIN32
// Quello che scrive azione, fino allo svuotamento, preso dall'uscita standard.
template <typename Azione>
std::string scritto(Azione azione) {
  std::fflush(stdout);
  const int salvata = dup(STDOUT_FILENO);
  std::FILE* file = std::tmpfile();
  if (salvata < 0 || file == nullptr || dup2(fileno(file), STDOUT_FILENO) < 0) {
    ADD_FAILURE() << "l'uscita standard non si puo' deviare";
    return "";
  }
  azione();
  svuota_uscita();
  dup2(salvata, STDOUT_FILENO);
  close(salvata);
  std::rewind(file);
  std::string letto;
  char pezzo[4096];
  std::size_t n = 0;
  while ((n = std::fread(pezzo, 1, sizeof pezzo, file)) > 0) letto.append(pezzo, n);
  std::fclose(file);
  return letto;
}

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
#endif

}  // namespace
