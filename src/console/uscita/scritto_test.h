// Per le prove: quello che il programma scrive, preso dall'uscita standard.
#pragma once

#ifndef _WIN32
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/uscita/uscita.h"

/// Quello che scrive azione, fino allo svuotamento, preso dall'uscita standard.
template <typename Azione>
std::string scritto(Azione azione) {
  std::fflush(stdout);
  const int salvata = dup(STDOUT_FILENO);
  std::FILE* file = std::tmpfile();
  if (salvata < 0 || file == nullptr || dup2(fileno(file), STDOUT_FILENO) < 0) {
    ADD_FAILURE() << "l'uscita standard non si puo' deviare";
    return "";
  }
  azione();
  svuota_uscita();
  dup2(salvata, STDOUT_FILENO);
  close(salvata);
  std::rewind(file);
  std::string letto;
  char pezzo[4096];
  std::size_t n = 0;
  while ((n = std::fread(pezzo, 1, sizeof pezzo, file)) > 0) letto.append(pezzo, n);
  std::fclose(file);
  return letto;
}
#endif
