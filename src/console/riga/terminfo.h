// La voce di terminfo del terminale, letta prima di darla a Readline.
#pragma once

#include <cstddef>

/// Quello che la voce di un terminale dice al programma.
struct VoceTerminale {
  /// Vero se terminfo conosce il terminale.
  bool trovata = false;
  /// Vero se Readline puo' copiarne le sequenze: nessuna troppo lunga, e tutte insieme
  /// nello spazio che Readline tiene per loro.
  bool sicura = false;
  /// Le sequenze che spengono quello che Readline puo' accendere (tastierino, Meta); le
  /// scrive un gestore di segnali, che non puo' leggere terminfo.
  char azzeramento[64] = {};
};

/// Legge la voce del terminale di nome term senza copiarne nulla in spazi fissi. Una voce
/// sicura resta quella in uso (cur_term), per Readline; le altre si scartano.
VoceTerminale leggi_voce(const char* term);
