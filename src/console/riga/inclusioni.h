// Le inclusioni ($include) dei file di Readline: Readline le segue senza limite, e un file
// che include se stesso finirebbe la pila. Qui si segue solo la catena, come la legge
// Readline, senza altro leggere.
#pragma once

#include <cstddef>

/// Quanti file al massimo una catena di $include puo' aprire uno dentro l'altro.
constexpr int kInclusioniMassime = 16;

/// Quanti byte puo' avere al massimo un file della catena: un inputrc vero ne ha pochi.
constexpr long kFileMassimo = 1L << 20;

/// Come e' fatta la catena di $include che parte da un file.
enum class Catena {
  finita,         // ha una fine, e ogni file ci sta
  senza_fine,     // un file include se stesso, o sono piu' di kInclusioniMassime uno dentro
                  // l'altro (o piu' di 256 in tutto)
  troppo_grande,  // un file ha piu' di kFileMassimo byte
};

/// Segue la catena di $include che parte dal file percorso, come la segue Readline: la
/// direttiva con maiuscole o minuscole, con spazi anche dopo "$", e righe lunghe quanto
/// sono. Un file che non si apre, o che non e' un file normale (un dispositivo, un tubo, il
/// terminale), vale vuoto e non si apre nemmeno. "~/" vale la cartella in casa, se casa non
/// e' nullptr; "~utente" resta com'e', come lo lascia Readline nel programma. Un $include
/// dentro un $if si segue sempre. Con troppo_grande, in grande (cap byte) il nome del file.
Catena segui_catena(const char* percorso, const char* casa, char* grande, std::size_t cap);
