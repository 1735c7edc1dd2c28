#include "console/riga/inclusioni.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFileMassimi = 256;
constexpr std::size_t kRigaMassima = 4096;

struct Giro {
  const char* casa;
  int aperti = 0;
};

bool segui(const char* percorso, int livello, Giro* giro);

bool spazio(char c) {
  return c == ' ' || c == '\t';
}

// Il file che una riga "$include nome" nomina, come lo apre Readline: il resto della riga
// dopo gli spazi, e "~/" con la casa davanti.
bool segui_riga(const char* riga, int livello, Giro* giro) {
  while (spazio(*riga)) ++riga;
  const char kDirettiva[] = "$include";
  if (std::strncmp(riga, kDirettiva, sizeof kDirettiva - 1) != 0) return true;
  riga += sizeof kDirettiva - 1;
  if (!spazio(*riga)) return true;
  while (spazio(*riga)) ++riga;
  char nome[kRigaMassima + 256];
  const bool in_casa =
      riga[0] == '~' && (riga[1] == '/' || riga[1] == '\0') && giro->casa != nullptr;
  const int n = in_casa ? std::snprintf(nome, sizeof nome, "%s%s", giro->casa, riga + 1)
                        : std::snprintf(nome, sizeof nome, "%s", riga);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof nome)
    return true;  // nessun file ha un nome cosi'
  return segui(nome, livello + 1, giro);
}

bool segui(const char* percorso, int livello, Giro* giro) {
  if (livello > kInclusioniMassime || ++giro->aperti > kFileMassimi) return false;
  const int fd = open(percorso, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  char riga[kRigaMassima + 1] = {};
  std::size_t n = 0;
  bool ok = true;
  char blocco[4096];
  ssize_t letti;
  while (ok && (letti = read(fd, blocco, sizeof blocco)) > 0) {
    for (ssize_t k = 0; ok && k < letti; ++k) {
      const char c = blocco[k];
      if (c != '\n') {
        if (n < kRigaMassima) riga[n++] = c;
        continue;
      }
      riga[n] = '\0';
      ok = segui_riga(riga, livello, giro);
      n = 0;
    }
  }
  close(fd);
  if (!ok) return false;
  riga[n] = '\0';
  return segui_riga(riga, livello, giro);  // l'ultima riga, anche senza a capo
}

}  // namespace

bool inclusioni_limitate(const char* percorso, const char* casa) {
  Giro giro;
  giro.casa = casa;
  return segui(percorso, 1, &giro);
}
