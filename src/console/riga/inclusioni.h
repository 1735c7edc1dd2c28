// Le inclusioni ($include) dei file di Readline: Readline le segue senza limite, e un file
// che include se stesso finirebbe la pila. Qui si segue solo la catena, senza altro leggere.
#pragma once

#include <cstddef>

/// Quanti file al massimo una catena di $include puo' aprire uno dentro l'altro.
constexpr int kInclusioniMassime = 16;

/// Vero se la catena di $include che parte dal file percorso resta entro kInclusioniMassime
/// file uno dentro l'altro (e entro 256 file in tutto). Un file che non si apre non conta e
/// non ha inclusioni. "~/" vale la cartella in casa, se casa non e' nullptr; "~utente" resta
/// com'e', come lo lascia Readline nel programma.
bool inclusioni_limitate(const char* percorso, const char* casa);
