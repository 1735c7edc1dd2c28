#include "console/riga/inclusioni.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Una cartella temporanea con i file dati, tolta alla fine.
class Cartella {
 public:
  Cartella() {
    char modello[] = "/tmp/inclusioniXXXXXX";
    percorso_ = mkdtemp(modello);
  }
  ~Cartella() { std::filesystem::remove_all(percorso_); }
  Cartella(const Cartella&) = delete;
  Cartella& operator=(const Cartella&) = delete;

  std::string file(const std::string& nome, const std::string& testo) const {
    const std::string p = percorso_ + "/" + nome;
    std::ofstream(p) << testo;
    return p;
  }
  const std::string& percorso() const { return percorso_; }

 private:
  std::string percorso_;
};

TEST(Inclusioni, UnaCatenaSenzaFineNonSiSegue) {
  Cartella c;
  const std::string se_stesso = c.percorso() + "/se";
  c.file("se", "set editing-mode vi\n$include " + se_stesso + "\n");
  EXPECT_FALSE(inclusioni_limitate(se_stesso.c_str(), nullptr));
  // Anche con altre righe dopo l'inclusione senza fine.
  const std::string poi = c.percorso() + "/poi";
  c.file("poi", "$include " + poi + "\nset bell-style none\n");
  EXPECT_FALSE(inclusioni_limitate(poi.c_str(), nullptr));

  c.file("a", "$include " + c.percorso() + "/b\n");
  c.file("b", "  $include\t" + c.percorso() + "/a");  // spazi davanti, senza a capo in fondo
  EXPECT_FALSE(inclusioni_limitate((c.percorso() + "/a").c_str(), nullptr));
}

TEST(Inclusioni, LaProfonditaContaIFileUnoDentroLAltro) {
  Cartella c;
  // f1 include f2 ... fino a fN, che non include nulla.
  auto catena = [&](int n) {
    for (int k = 1; k <= n; ++k) {
      const std::string dopo =
          k < n ? "$include " + c.percorso() + "/f" + std::to_string(k + 1) + "\n" : "";
      c.file("f" + std::to_string(k), "set bell-style none\n" + dopo);
    }
    return c.percorso() + "/f1";
  };
  EXPECT_TRUE(inclusioni_limitate(catena(kInclusioniMassime).c_str(), nullptr));
  EXPECT_FALSE(inclusioni_limitate(catena(kInclusioniMassime + 1).c_str(), nullptr));
  // Il limite e' sedici file, non uno di piu' ne' di meno.
  EXPECT_TRUE(inclusioni_limitate(catena(16).c_str(), nullptr));
  EXPECT_FALSE(inclusioni_limitate(catena(17).c_str(), nullptr));
}

// Ogni file aperto si chiude: C-x C-r rilegge l'inputrc quante volte si vuole.
TEST(Inclusioni, NessunFileRestaAperto) {
  Cartella c;
  const std::string a = c.file("a", "$include " + c.percorso() + "/b\n");
  c.file("b", "set bell-style none\n");
  const int prima = dup(0);
  close(prima);
  EXPECT_TRUE(inclusioni_limitate(a.c_str(), nullptr));
  const int dopo = dup(0);
  close(dopo);
  EXPECT_EQ(dopo, prima);
}

// Anche una catena larga si ferma: 256 file in tutto, quello di partenza compreso.
TEST(Inclusioni, AlPiu256FileInTutto) {
  Cartella c;
  auto largo = [&](int n) {
    std::string testo;
    for (int k = 1; k <= n; ++k) {
      c.file("e" + std::to_string(k), "set bell-style none\n");
      testo += "$include " + c.percorso() + "/e" + std::to_string(k) + "\n";
    }
    return c.file("largo", testo);
  };
  EXPECT_TRUE(inclusioni_limitate(largo(255).c_str(), nullptr));
  EXPECT_FALSE(inclusioni_limitate(largo(256).c_str(), nullptr));
}

// Un file di un blocco e un byte: anche l'ultimo byte, letto da solo, e' della riga.
TEST(Inclusioni, LUltimoByteLettoDaSolo) {
  Cartella c;
  const std::string p = c.percorso() + "/lungo";
  const std::string riga = "$include " + p;
  const std::string testa = std::string(4097 - riga.size() - 1, '#') + "\n";
  c.file("lungo", testa + riga);  // senza a capo in fondo
  EXPECT_FALSE(inclusioni_limitate(p.c_str(), nullptr));
}

// Di una riga contano i primi 4096 byte, come per Readline: il nome che finisce li' si
// segue intero, quello che va oltre resta tagliato.
TEST(Inclusioni, UnaRigaTieneAlPiu4096Byte) {
  Cartella c;
  auto riga_di = [&](const std::string& nome, const std::string& coda) {
    const std::string p = c.percorso() + "/" + nome;
    const std::string spazi(4096 - 8 - p.size(), ' ');
    return c.file(nome, "$include" + spazi + p + coda + "\n");
  };
  EXPECT_FALSE(inclusioni_limitate(riga_di("pieno", "").c_str(), nullptr));
  EXPECT_FALSE(inclusioni_limitate(riga_di("oltre", "x").c_str(), nullptr));
}

// Senza casa ~/ resta com'e', come lo lascia Readline: non diventa mai un altro percorso.
TEST(Inclusioni, SenzaCasaLaTildeResta) {
  Cartella c;
  const std::filesystem::path prima = std::filesystem::current_path();
  std::filesystem::current_path(c.percorso());
  // Dove snprintf scriverebbe una casa che non c'e'.
  std::filesystem::create_directory("(null)");
  c.file("(null)/giro", "$include ~/giro\n");
  EXPECT_TRUE(inclusioni_limitate("(null)/giro", nullptr));
  std::filesystem::current_path(prima);
}

TEST(Inclusioni, FileMancantiCasaEUtenti) {
  Cartella c;
  EXPECT_TRUE(inclusioni_limitate((c.percorso() + "/nessuno").c_str(), nullptr));
  // ~/ vale la casa; ~utente resta com'e' e non si apre.
  c.file(".inputrc", "$include ~/.inputrc\n");
  EXPECT_FALSE(inclusioni_limitate((c.percorso() + "/.inputrc").c_str(), c.percorso().c_str()));
  EXPECT_TRUE(inclusioni_limitate((c.percorso() + "/.inputrc").c_str(), nullptr));
  // Solo un nome che comincia con ~ va nella casa: z/ resta relativo alla cartella di lavoro.
  const std::string relativo = c.file("giro-in-casa", "$include z/giro-in-casa\n");
  EXPECT_TRUE(inclusioni_limitate(relativo.c_str(), c.percorso().c_str()));
  // ~ da solo e' la casa; ~nome non e' casa piu' nome.
  const std::string casa = c.file("casa", "$include ~\n");
  EXPECT_FALSE(inclusioni_limitate(casa.c_str(), casa.c_str()));
  const std::string attaccato = c.file("attaccato", "$include ~attaccato\n");
  EXPECT_TRUE(inclusioni_limitate(attaccato.c_str(), (c.percorso() + "/").c_str()));
  const std::string utente = c.file("u", "$include ~nessunutente/x\n$includenulla\n");
  EXPECT_TRUE(inclusioni_limitate(utente.c_str(), c.percorso().c_str()));
}

}  // namespace
