/*
 * Maps an encoding name or a Windows code page to a Codifica, and uses it to spot control
 * characters and show them. Both mapping functions end in a_un_byte or in the default Codifica,
 * which stands for UTF-8. controllo_in and controllo_da_non_inserire read its mask of high control
 * bytes, and forma_visibile writes what is shown in place of a control.
 */
#include "console/testo/codifica.h"

#include <cstring>
#include <initializer_list>

#include "console/testo/utf8.h"

namespace {

// I byte da 0x80 a 0x9F che le tabelle CP1250-CP1258 non definiscono: la console ne fa
// caratteri di controllo.
const std::uint32_t kNonDefinitiCp125x[] = {0x0101010a, 0x01000000, 0x2001a002,
                                            0xf501f502, 0x6001e002, 0xf401f402,
                                            0x00000000, 0x9501150a, 0x6401e402};

// Il nome senza maiuscole, trattini, trattini bassi e spazi: "ISO-8859-1" e "iso88591" sono
// lo stesso nome.
void semplifica(const char* nome, char* dest, std::size_t cap) {
  // Stops after cap - 1 copied bytes, so dest always ends with a zero; skipped characters don't
  // count toward that limit, so "ISO-8859-15" becomes "iso885915".
  std::size_t k = 0;
  for (; *nome != '\0' && k + 1 < cap; ++nome) {
    char c = *nome;
    if (c == '-' || c == '_' || c == ' ') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    dest[k++] = c;
  }
  dest[k] = '\0';
}

bool comincia(const char* s, const char* prefisso) {
  return std::strncmp(s, prefisso, std::strlen(prefisso)) == 0;
}

Codifica a_un_byte(std::uint32_t controlli) {
  Codifica c;
  c.a_un_byte = true;
  c.controlli_alti = controlli;
  return c;
}

bool c1_o_direzione(char32_t u) {
  return (u >= 0x80 && u <= 0x9f) || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

Codifica codifica_da_nome(const char* nome) {
  char s[32];
  semplifica(nome, s, sizeof s);
  if (comincia(s, "iso8859") || comincia(s, "latin")) return a_un_byte(0xffffffff);
  if (comincia(s, "koi8")) return a_un_byte(0);
  for (const char* prefisso : {"cp125", "windows125"}) {
    const std::size_t n = std::strlen(prefisso);
    // Exactly one digit from 0 to 8 must follow and end the name, so "cp1259" and "cp12520" fall
    // through to UTF-8; the digit indexes the mask table.
    if (comincia(s, prefisso) && s[n] >= '0' && s[n] <= '8' && s[n + 1] == '\0')
      return a_un_byte(kNonDefinitiCp125x[s[n] - '0']);
  }
  return Codifica();
}

Codifica codifica_da_tabella(unsigned int tabella) {
  if (tabella >= 28591 && tabella <= 28605) return a_un_byte(0xffffffff);
  if (tabella >= 1250 && tabella <= 1258) return a_un_byte(kNonDefinitiCp125x[tabella - 1250]);
  if (tabella == 20866 || tabella == 21866) return a_un_byte(0);
  return Codifica();
}

std::size_t controllo_in(const char* s, Codifica codifica) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (p[0] == 0 || p[0] == '\t') return 0;
  if (p[0] < 0x20 || p[0] == 0x7f) return 1;
  if (p[0] < 0x80) return 0;
  // The bool becomes 0 or 1: it is bit p[0] - 0x80 of the mask, so 0x9f tests bit 31, and bytes
  // from 0xa0 up are never controls.
  if (codifica.a_un_byte) return p[0] <= 0x9f && (codifica.controlli_alti >> (p[0] - 0x80) & 1u);
  // In UTF-8 solo U+0080-U+009F (C2 80-9F) e U+202A-E, U+2066-9 (E2 80 AA-AE, E2 81 A6-A9).
  if (p[0] == 0xc2 && p[1] >= 0x80 && p[1] <= 0x9f) return 2;
  // Checking p[1] first means p[2] is read only after a lead that promises three bytes, and p[2]
  // must be a continuation byte before the code point is decoded.
  if (p[0] == 0xe2 && (p[1] == 0x80 || p[1] == 0x81) && p[2] >= 0x80 && p[2] <= 0xbf &&
      c1_o_direzione(punto_utf8(s, 3)))
    return 3;
  return 0;
}

bool controllo_da_non_inserire(const char* s, std::size_t n, Codifica codifica) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  // Only a lone high byte can be refused here, so C0 and DEL, which controllo_in also counts, are
  // still inserted.
  if (codifica.a_un_byte) return n == 1 && p[0] >= 0x80 && controllo_in(s, codifica) == 1;
  return (n == 2 || n == 3) && c1_o_direzione(punto_utf8(s, n));
}

std::size_t forma_visibile(const char* s, std::size_t n, char* dest) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (n == 1 && (c < 0x20 || c == 0x7f)) {
    dest[0] = '^';
    dest[1] = static_cast<char>(c ^ 0x40);  // come Readline: ^[ per ESC, ^? per DEL
    return 2;
  }
  dest[0] = '?';
  return 1;
}
