// Il file di Readline che il programma legge (INPUTRC, ~/.inputrc, /etc/inputrc), scelto e
// controllato prima di darlo a Readline.
#pragma once

/// Sceglie il file come lo sceglierebbe Readline, e lo dice a Readline in INPUTRC quando ne
/// serve un altro: se la sua catena di $include non ha fine, si parte da /etc/inputrc o da
/// nessun file, con un avviso. Da chiamare una volta, prima di rl_initialize.
void inputrc_scegli();

/// Vero se il file scelto si puo' rileggere: la sua catena di $include ha una fine.
bool inputrc_sicuro();

/// L'avviso da mostrare una volta, prima della prima schermata; poi nullptr.
const char* inputrc_avviso();
