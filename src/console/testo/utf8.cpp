#include "console/testo/utf8.h"

InizioUtf8 inizio_utf8(unsigned char primo) {
  if (primo < 0x80) return {1, 0, 0};
  if (primo >= 0xc2 && primo <= 0xdf) return {2, 0x80, 0xbf};
  if (primo == 0xe0) return {3, 0xa0, 0xbf};  // niente forme troppo lunghe
  if (primo == 0xed) return {3, 0x80, 0x9f};  // niente surrogati
  if (primo >= 0xe1 && primo <= 0xef) return {3, 0x80, 0xbf};
  if (primo == 0xf0) return {4, 0x90, 0xbf};
  if (primo >= 0xf1 && primo <= 0xf3) return {4, 0x80, 0xbf};
  if (primo == 0xf4) return {4, 0x80, 0x8f};  // non oltre U+10FFFF
  return {0, 0, 0};
}

char32_t punto_utf8(const char* s, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (n <= 1) return p[0];
  char32_t v = p[0] & (0x7fu >> n);
  for (std::size_t k = 1; k < n; ++k) v = v << 6 | (p[k] & 0x3fu);
  return v;
}

std::size_t byte_del_carattere(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (p[0] == 0) return 0;
  const InizioUtf8 i = inizio_utf8(p[0]);
  if (i.lunghezza <= 1) return 1;  // ASCII, o un byte di un'altra codifica
  if (p[1] < i.basso || p[1] > i.alto) return 1;
  for (std::size_t k = 2; k < i.lunghezza; ++k) {
    if (!seguito_utf8(p[k])) return 1;  // anche lo zero finale interrompe la sequenza
  }
  return i.lunghezza;
}

std::size_t conta_caratteri(const char* s) {
  std::size_t n = 0;
  for (std::size_t k = byte_del_carattere(s); k > 0; k = byte_del_carattere(s)) {
    s += k;
    ++n;
  }
  return n;
}

std::size_t conta_caratteri(const char* s, std::size_t n) {
  std::size_t conta = 0;
  for (std::size_t k = 0; k < n; ++conta) {
    // Un byte ASCII, zero compreso, e' un carattere: senza chiedere alla tabella.
    if (static_cast<unsigned char>(s[k]) < 0x80) {
      ++k;
      continue;
    }
    const std::size_t b = byte_del_carattere(s + k);
    k += b > 0 ? b : 1;  // uno zero e' un carattere; una sequenza si ferma allo zero finale
  }
  return conta;
}

bool tutto_ascii(const char* s, std::size_t n) {
  // Senza uscite a meta': il compilatore guarda piu' byte per istruzione.
  unsigned char tutti = 0;
  for (std::size_t k = 0; k < n; ++k) tutti |= static_cast<unsigned char>(s[k]);
  return tutti < 0x80;
}

std::size_t taglia_caratteri(char* s, std::size_t massimo) {
  char* const inizio = s;
  for (std::size_t n = 0; n < massimo; ++n) {
    const std::size_t k = byte_del_carattere(s);
    if (k == 0) return static_cast<std::size_t>(s - inizio);
    s += k;
  }
  *s = '\0';
  return static_cast<std::size_t>(s - inizio);
}

std::size_t riga_a_colonne(const char* s, std::size_t n, char* dest, std::size_t cap) {
  std::size_t k = 0;
  std::size_t colonna = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\t') {
      do {
        if (k == cap) return cap;
        dest[k++] = ' ';
      } while (++colonna % 8 != 0);
    } else if (c >= 0x20 && c != 0x7f) {
      if (k == cap) return cap;
      dest[k++] = static_cast<char>(c);
      if (!seguito_utf8(c)) ++colonna;
    }
  }
  return k;
}
