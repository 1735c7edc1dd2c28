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
}

TEST(Inclusioni, FileMancantiCasaEUtenti) {
  Cartella c;
  EXPECT_TRUE(inclusioni_limitate((c.percorso() + "/nessuno").c_str(), nullptr));
  // ~/ vale la casa; ~utente resta com'e' e non si apre.
  c.file(".inputrc", "$include ~/.inputrc\n");
  EXPECT_FALSE(inclusioni_limitate((c.percorso() + "/.inputrc").c_str(), c.percorso().c_str()));
  EXPECT_TRUE(inclusioni_limitate((c.percorso() + "/.inputrc").c_str(), nullptr));
  const std::string utente = c.file("u", "$include ~nessunutente/x\n$includenulla\n");
  EXPECT_TRUE(inclusioni_limitate(utente.c_str(), c.percorso().c_str()));
}

}  // namespace
