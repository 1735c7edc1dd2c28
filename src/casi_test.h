// Per le prove a tabella: ogni riga e' una prova a se', con un nome suo.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

/// Il nome di una riga dalla sua descrizione: restano le lettere e le cifre ASCII, ogni altro
/// tratto diventa un "_". GoogleTest e ctest non accettano altro nei nomi.
inline std::string nome_da(const std::string& descrizione) {
  std::string nome;
  for (const char c : descrizione) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      nome += c;
    } else if (!nome.empty() && nome.back() != '_') {
      nome += '_';
    }
  }
  while (!nome.empty() && nome.back() == '_') nome.pop_back();
  return nome;
}

/// Per INSTANTIATE_TEST_SUITE_P: il nome della riga dal suo campo kCampo.
template <auto kCampo>
struct NomeDa {
  template <typename Riga>
  std::string operator()(const ::testing::TestParamInfo<Riga>& info) const {
    return nome_da(info.param.*kCampo);
  }
};

/// Un testo fra virgolette, su una riga e in ASCII: gli altri byte come \xNN. Nell'elenco
/// delle prove un a capo diventerebbe per ctest una prova in piu'.
inline std::string in_una_riga(const std::string& testo) {
  std::string r = "\"";
  for (const char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && c != '"' && c != '\\') {
      r += c;
    } else {
      char cifre[8];
      std::snprintf(cifre, sizeof cifre, "\\x%02X", b);
      r += cifre;
    }
  }
  return r + "\"";
}
