#include "console/riga/inclusioni.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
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

// La catena che parte da percorso, con la casa data.
Catena catena(const std::string& percorso, const char* casa = nullptr) {
  char grande[4096];
  return segui_catena(percorso.c_str(), casa, grande, sizeof grande);
}

bool finita(const std::string& percorso, const char* casa = nullptr) {
  return catena(percorso, casa) == Catena::finita;
}

TEST(Inclusioni, UnaCatenaSenzaFineNonSiSegue) {
  Cartella c;
  const std::string se_stesso = c.percorso() + "/se";
  c.file("se", "set editing-mode vi\n$include " + se_stesso + "\n");
  EXPECT_FALSE(finita(se_stesso));

  c.file("a", "$include " + c.percorso() + "/b\n");
  c.file("b", "  $include\t" + c.percorso() + "/a");  // spazi davanti, senza a capo in fondo
  EXPECT_FALSE(finita(c.percorso() + "/a"));
}

TEST(Inclusioni, LaProfonditaContaIFileUnoDentroLAltro) {
  Cartella c;
  // f1 include f2 ... fino a fN, che non include nulla.
  auto fila = [&](int n) {
    for (int k = 1; k <= n; ++k) {
      const std::string dopo =
          k < n ? "$include " + c.percorso() + "/f" + std::to_string(k + 1) + "\n" : "";
      c.file("f" + std::to_string(k), "set bell-style none\n" + dopo);
    }
    return c.percorso() + "/f1";
  };
  EXPECT_TRUE(finita(fila(kInclusioniMassime)));
  EXPECT_FALSE(finita(fila(kInclusioniMassime + 1)));
}

TEST(Inclusioni, FileMancantiCasaEUtenti) {
  Cartella c;
  EXPECT_TRUE(finita(c.percorso() + "/nessuno"));
  // ~/ vale la casa; ~utente resta com'e' e non si apre.
  c.file(".inputrc", "$include ~/.inputrc\n");
  EXPECT_FALSE(finita(c.percorso() + "/.inputrc", c.percorso().c_str()));
  EXPECT_TRUE(finita(c.percorso() + "/.inputrc"));
  const std::string utente = c.file("u", "$include ~nessunutente/x\n$includenulla\n");
  EXPECT_TRUE(finita(utente, c.percorso().c_str()));
}

// Le direttive come le legge Readline: maiuscole o minuscole, spazi dopo "$", una riga di
// qualunque lunghezza.
TEST(Inclusioni, OgniScritturaDellaDirettiva) {
  Cartella c;
  const std::string se = c.percorso() + "/se";
  for (const std::string& riga :
       {"$INCLUDE " + se, "$Include " + se, "$ include " + se, "\t$\tinclude\t" + se,
        "$include" + std::string(5000, ' ') + se, std::string(5000, '#') + "\n$include " + se}) {
    c.file("se", "set bell-style none\n" + riga + "\n");
    EXPECT_EQ(catena(se), Catena::senza_fine) << riga.substr(0, 40);
  }
  for (const std::string& riga :
       {"$includere " + se, "#$include " + se, std::string("$if x"), std::string("$")}) {
    c.file("se", riga + "\n");
    EXPECT_EQ(catena(se), Catena::finita) << riga;
  }
}

// Un dispositivo, un tubo o il terminale non si aprono: valgono vuoti, come per Readline.
TEST(Inclusioni, SoloIFileNormaliSiLeggono) {
  Cartella c;
  for (const char* d : {"/dev/zero", "/dev/urandom", "/dev/null", "/dev/tty", "/dev/stdin"}) {
    EXPECT_EQ(catena(d), Catena::finita) << d;
    EXPECT_EQ(catena(c.file("i", std::string("$include ") + d + "\n")), Catena::finita) << d;
  }
  const std::string tubo = c.percorso() + "/tubo";
  ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
  EXPECT_EQ(catena(c.file("i", "$include " + tubo + "\n")), Catena::finita);
}

// Un file oltre kFileMassimo byte non si legge: lo dice, con il suo nome.
TEST(Inclusioni, UnFileTroppoGrande) {
  Cartella c;
  const std::string grande = c.file("grande", std::string(kFileMassimo + 1, '#'));
  EXPECT_TRUE(finita(c.file("giusto", std::string(kFileMassimo, '#'))));
  const std::string primo = c.file("primo", "$include " + grande + "\n");
  char nome[4096];
  EXPECT_EQ(segui_catena(primo.c_str(), nullptr, nome, sizeof nome), Catena::troppo_grande);
  EXPECT_EQ(std::string(nome), grande);
}

// Ogni file aperto si chiude: C-x C-r rilegge l'inputrc quante volte si vuole.
TEST(Inclusioni, NessunFileRestaAperto) {
  Cartella c;
  const std::string a = c.file("a", "$include " + c.percorso() + "/b\n");
  c.file("b", "set bell-style none\n");
  const int prima = dup(0);
  close(prima);
  EXPECT_TRUE(finita(a));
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
  EXPECT_TRUE(finita(largo(255)));
  EXPECT_FALSE(finita(largo(256)));
}

// Un file di un blocco e un byte: anche l'ultimo byte, letto da solo, e' della riga.
TEST(Inclusioni, LUltimoByteLettoDaSolo) {
  Cartella c;
  const std::string p = c.percorso() + "/lungo";
  const std::string riga = "$include " + p;
  const std::string testa = std::string(4097 - riga.size() - 1, '#') + "\n";
  c.file("lungo", testa + riga);  // senza a capo in fondo
  EXPECT_FALSE(finita(p));
}

}  // namespace
