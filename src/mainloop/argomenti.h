// Gli argomenti come li da' la piattaforma: su Windows riletti dalla riga di comando in
// UTF-16, perche' nessun nome perda le lettere che la tabella codici non ha.
#pragma once

/// Quello che la riga di comando ha di diverso da una piattaforma all'altra.
struct Piattaforma {
  bool windows;                        // "/?" e' l'aiuto, e l'aiuto parla della console di Windows
  bool (*nomina_file)(const char* a);  // vero se a nomina un file o una cartella che c'e'
};

/// Gli argomenti del programma in UTF-8, il nome del programma per primo.
struct Argomenti {
  int n;
  const char* const* v;
};

/// Su POSIX argc e argv come sono; su Windows CommandLineToArgvW(GetCommandLineW()) in
/// UTF-8, o argc e argv se la riga non si rilegge.
Argomenti leggi_argomenti(int argc, char** argv);

/// Le regole della riga di comando di questa piattaforma.
Piattaforma piattaforma_del_comando();
