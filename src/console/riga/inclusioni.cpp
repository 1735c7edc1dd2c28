#include "console/riga/inclusioni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFileMassimi = 256;

struct Giro {
  const char* casa;  // la cartella di "~/", o nullptr
  int aperti = 0;    // i file seguiti fin qui
  char* grande;      // dove va il nome di un file troppo grande
  std::size_t cap;
};

Catena segui(const char* percorso, int livello, Giro* giro);

bool spazio(char c) {
  return c == ' ' || c == '\t';
}

// Il testo di un file normale, come lo legge Readline: al massimo st_size byte. Falso se il
// file e' troppo grande; un file che non c'e', o che non e' normale, e' vuoto.
bool leggi_file(const char* percorso, std::string* testo) {
  testo->clear();
  struct stat s;
  if (stat(percorso, &s) != 0 || !S_ISREG(s.st_mode)) return true;
  // O_NONBLOCK: se nel frattempo al suo posto c'e' un tubo, l'apertura non lo attende.
  const int fd = open(percorso, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  bool ok = fstat(fd, &s) == 0;
  if (ok && S_ISREG(s.st_mode)) {
    ok = s.st_size <= kFileMassimo;
    std::vector<char> byte(ok ? static_cast<std::size_t>(s.st_size) : 0);
    std::size_t n = 0;
    while (n < byte.size()) {
      const ssize_t r = read(fd, byte.data() + n, byte.size() - n);
      if (r <= 0) break;
      n += static_cast<std::size_t>(r);
    }
    testo->assign(byte.data(), n);
  }
  close(fd);
  return ok;
}

// Il file che una riga "$include nome" nomina, come lo apre Readline: la direttiva dopo "$" e
// gli spazi, senza guardare maiuscole e minuscole; poi il resto della riga dopo gli spazi, e
// "~/" con la casa davanti. Una riga finisce al primo zero, come per Readline.
Catena segui_riga(const std::string& riga, int livello, Giro* giro) {
  const char* p = riga.c_str();
  while (spazio(*p)) ++p;
  if (*p != '$') return Catena::finita;
  ++p;
  while (spazio(*p)) ++p;
  const char kDirettiva[] = "include";
  const std::size_t n = sizeof kDirettiva - 1;
  if (strncasecmp(p, kDirettiva, n) != 0 || (p[n] != '\0' && !spazio(p[n]))) return Catena::finita;
  p += n;
  while (spazio(*p)) ++p;
  const bool in_casa = p[0] == '~' && (p[1] == '/' || p[1] == '\0') && giro->casa != nullptr;
  const std::string nome = in_casa ? std::string(giro->casa) + (p + 1) : std::string(p);
  return segui(nome.c_str(), livello + 1, giro);
}

Catena segui(const char* percorso, int livello, Giro* giro) {
  if (livello > kInclusioniMassime || ++giro->aperti > kFileMassimi) return Catena::senza_fine;
  std::string testo;
  if (!leggi_file(percorso, &testo)) {
    (void)std::snprintf(giro->grande, giro->cap, "%s", percorso);
    return Catena::troppo_grande;
  }
  for (std::size_t inizio = 0; inizio < testo.size();) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();  // l'ultima riga, anche senza a capo
    const Catena c = segui_riga(testo.substr(inizio, fine - inizio), livello, giro);
    if (c != Catena::finita) return c;
    inizio = fine + 1;
  }
  return Catena::finita;
}

}  // namespace

Catena segui_catena(const char* percorso, const char* casa, char* grande, std::size_t cap) {
  Giro giro;
  giro.casa = casa;
  giro.grande = grande;
  giro.cap = cap;
  if (cap > 0) grande[0] = '\0';
  return segui(percorso, 1, &giro);
}
