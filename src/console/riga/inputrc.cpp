#include "console/riga/inputrc.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/riga/inclusioni.h"

namespace {

struct Stato {
  char percorso[4096];      // il file che Readline legge, per rileggerlo con C-x C-r
  char avviso[4096 + 256];  // l'avviso sulla catena senza fine
  bool avviso_dato = true;  // l'avviso e' gia' stato dato, o non c'e'
};
Stato inputrc;

}  // namespace

bool inputrc_sicuro() {
  return inclusioni_limitate(inputrc.percorso, std::getenv("HOME"));
}

// Il file che Readline leggera': INPUTRC, poi ~/.inputrc se c'e', poi /etc/inputrc.
void inputrc_scegli() {
  const char* casa = std::getenv("HOME");
  const char* scelto = std::getenv("INPUTRC");
  // Senza HOME Readline cercherebbe ~ negli utenti del sistema; INPUTRC vuoto vale non dato.
  if (casa == nullptr && (scelto == nullptr || *scelto == '\0')) {
    setenv("INPUTRC", "/etc/inputrc", 1);
    scelto = "/etc/inputrc";
  }
  char* const percorso = inputrc.percorso;
  const std::size_t cap = sizeof inputrc.percorso;
  if (scelto == nullptr || *scelto == '\0') {
    (void)std::snprintf(percorso, cap, "%s/.inputrc", casa);
    if (access(percorso, R_OK) != 0) (void)std::snprintf(percorso, cap, "/etc/inputrc");
  } else {
    (void)std::snprintf(percorso, cap, "%s", scelto);
  }
  if (inputrc_sicuro()) return;
  (void)std::snprintf(inputrc.avviso, sizeof inputrc.avviso,
                      "registro: %s include se stesso, o più di %d file uno dentro l'altro: "
                      "il programma parte senza quelle impostazioni di Readline.\n",
                      percorso, kInclusioniMassime);
  inputrc.avviso_dato = false;
  const bool sistema =
      std::strcmp(percorso, "/etc/inputrc") != 0 && inclusioni_limitate("/etc/inputrc", casa);
  (void)std::snprintf(percorso, cap, "%s", sistema ? "/etc/inputrc" : "/dev/null");
  setenv("INPUTRC", percorso, 1);
}

const char* inputrc_avviso() {
  if (inputrc.avviso_dato) return nullptr;
  inputrc.avviso_dato = true;
  return inputrc.avviso;
}
