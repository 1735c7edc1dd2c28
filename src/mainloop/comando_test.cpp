#include "mainloop/comando.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

struct Caso {
  std::initializer_list<const char*> argomenti;  // dopo il nome del programma
  Richiesta richiesta;
  const char* nominato;  // l'argomento che l'errore nomina
};

Comando analizza(std::initializer_list<const char*> argomenti) {
  std::vector<const char*> argv{"registro"};
  argv.insert(argv.end(), argomenti);
  return analizza_comando(static_cast<int>(argv.size()), argv.data());
}

TEST(Comando, UnaSolaOpzioneNotaOppureNessuna) {
  const Caso casi[] = {
      {{}, Richiesta::sessione, nullptr},
      {{"--help"}, Richiesta::aiuto, nullptr},
      {{"-h"}, Richiesta::aiuto, nullptr},
      {{"--version"}, Richiesta::versione, nullptr},
      {{"-V"}, Richiesta::versione, nullptr},
      {{"-v"}, Richiesta::errore, "-v"},
      {{"-H"}, Richiesta::errore, "-H"},
      {{"--hel"}, Richiesta::errore, "--hel"},
      {{"--help=1"}, Richiesta::errore, "--help=1"},
      {{"-hV"}, Richiesta::errore, "-hV"},
      {{"help"}, Richiesta::errore, "help"},
      {{"-"}, Richiesta::errore, "-"},
      {{"--"}, Richiesta::errore, "--"},
      {{""}, Richiesta::errore, ""},
      {{"--help", "--help"}, Richiesta::errore, "--help"},
      {{"-h", "-V"}, Richiesta::errore, "-V"},
      {{"uno", "due"}, Richiesta::errore, "uno"},
      {{"--version", "due", "tre"}, Richiesta::errore, "due"},
  };
  for (const Caso& caso : casi) {
    const Comando c = analizza(caso.argomenti);
    const char* primo = caso.argomenti.size() > 0 ? *caso.argomenti.begin() : "(nessuno)";
    EXPECT_EQ(c.richiesta, caso.richiesta) << primo;
    if (caso.nominato == nullptr) {
      EXPECT_EQ(c.argomento, nullptr) << primo;
    } else {
      ASSERT_NE(c.argomento, nullptr) << primo;
      EXPECT_STREQ(c.argomento, caso.nominato) << primo;
    }
  }
}

}  // namespace
