#include "console/riga/inputrc.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/riga/inclusioni.h"

namespace {

struct Stato {
  char percorso[4096];          // il file che Readline legge, per rileggerlo con C-x C-r
  char avviso[2 * 4096 + 256];  // l'avviso sulla catena senza fine o troppo grande
  bool avviso_dato = true;      // l'avviso e' gia' stato dato, o non c'e'
};
Stato inputrc;

}  // namespace

bool inputrc_sicuro() {
  char grande[8];
  return segui_catena(inputrc.percorso, std::getenv("HOME"), grande, sizeof grande) ==
         Catena::finita;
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
  char grande[4096];
  const Catena c = segui_catena(percorso, casa, grande, sizeof grande);
  if (c == Catena::finita) return;
  if (c == Catena::troppo_grande) {
    (void)std::snprintf(inputrc.avviso, sizeof inputrc.avviso,
                        "registro: %s è troppo grande per un file di impostazioni di Readline "
                        "(più di %ld byte): il programma parte senza quelle impostazioni.\n",
                        grande, kFileMassimo);
  } else {
    (void)std::snprintf(inputrc.avviso, sizeof inputrc.avviso,
                        "registro: %s include se stesso, o più di %d file uno dentro l'altro: "
                        "il programma parte senza quelle impostazioni di Readline.\n",
                        percorso, kInclusioniMassime);
  }
  inputrc.avviso_dato = false;
  const bool sistema = std::strcmp(percorso, "/etc/inputrc") != 0 &&
                       segui_catena("/etc/inputrc", casa, grande, sizeof grande) == Catena::finita;
  (void)std::snprintf(percorso, cap, "%s", sistema ? "/etc/inputrc" : "/dev/null");
  setenv("INPUTRC", percorso, 1);
}

const char* inputrc_avviso() {
  if (inputrc.avviso_dato) return nullptr;
  inputrc.avviso_dato = true;
  return inputrc.avviso;
}
