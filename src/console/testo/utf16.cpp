/*
 * Converts text between UTF-16 and UTF-8 one chunk at a time, keeping across calls whatever is
 * still incomplete. VersoUtf8::converti holds a high surrogate in surrogato_ until the next unit,
 * which may arrive in the next chunk. DaUtf8::byte checks each byte against the ranges from
 * inizio_utf8 and collects a started sequence in attesa_. When a sequence breaks, sparsi turns the
 * collected bytes into single characters through singolo_. After the last chunk, chiudi releases
 * whatever is still waiting.
 */
#include "console/testo/utf16.h"

#include "console/testo/utf8.h"

namespace {

// U+FFFD, written in place of any unpaired surrogate.
constexpr char32_t kSostituto = 0xFFFD;

bool surrogato_alto(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}

bool surrogato_basso(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Writes 1 to 4 bytes and returns the position after them. For U+20AC it writes 0xE0|0x2,
// 0x80|0x02 and 0x80|0x2C, which give E2 82 AC.
char* in_utf8(char32_t p, char* out) {
  auto b = [&out](char32_t v) { *out++ = static_cast<char>(static_cast<unsigned char>(v)); };
  if (p < 0x80) {
    b(p);
  } else if (p < 0x800) {
    b(0xC0 | p >> 6);
    b(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    b(0xE0 | p >> 12);
    b(0x80 | (p >> 6 & 0x3F));
    b(0x80 | (p & 0x3F));
  } else {
    b(0xF0 | p >> 18);
    b(0x80 | (p >> 12 & 0x3F));
    b(0x80 | (p >> 6 & 0x3F));
    b(0x80 | (p & 0x3F));
  }
  return out;
}

// For U+1F600, p becomes 0xF600, the high unit 0xD800+0x3D is D83D, and the low unit 0xDC00+0x200
// is DE00.
unita16* in_utf16(char32_t p, unita16* out) {
  if (p >= 0x10000) {
    p -= 0x10000;
    *out++ = static_cast<unita16>(0xD800 + (p >> 10));
    *out++ = static_cast<unita16>(0xDC00 + (p & 0x3FF));
  } else {
    *out++ = static_cast<unita16>(p);
  }
  return out;
}

}  // namespace

std::size_t VersoUtf8::converti(const unita16* u, std::size_t n, char* dest) {
  char* out = dest;
  for (std::size_t k = 0; k < n; ++k) {
    // Casting through char16_t keeps the value between 0 and 0xFFFF even where unita16 is a signed
    // wchar_t.
    const char32_t v = static_cast<char16_t>(u[k]);
    // The high surrogate held here may come from the previous unit or from the previous chunk.
    if (surrogato_ != 0) {
      const char32_t a = static_cast<char16_t>(surrogato_);
      surrogato_ = 0;
      if (surrogato_basso(v)) {
        // For D83D followed by DE00: 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
        out = in_utf8(0x10000 + ((a - 0xD800) << 10) + (v - 0xDC00), out);
        continue;
      }
      // A high surrogate not followed by a low one becomes U+FFFD, and v is then handled below as
      // a new unit, so it can itself start a pair.
      out = in_utf8(kSostituto, out);
    }
    if (surrogato_alto(v)) {
      // Nothing is written yet; if the chunk ends here, the high surrogate waits for the next
      // call.
      surrogato_ = u[k];
    } else {
      out = in_utf8(surrogato_basso(v) ? kSostituto : v, out);
    }
  }
  return static_cast<std::size_t>(out - dest);
}

unita16* DaUtf8::sparsi(unita16* out) {
  for (std::size_t k = 0; k < in_attesa_; ++k) *out++ = singolo_(attesa_[k]);
  in_attesa_ = 0;
  return out;
}

unita16* DaUtf8::byte(unsigned char c, unita16* out) {
  if (in_attesa_ > 0) {
    // The range is narrower than 80-BF only for the second byte, which is how overlong forms,
    // surrogates and values above U+10FFFF are refused.
    if (c >= basso_ && c <= alto_) {
      punto_ = punto_ << 6 | (c & 0x3F);
      // in_attesa_ counts the bytes already held, so adding this one completes the letter when the
      // total reaches lunghezza_.
      if (in_attesa_ + 1 == lunghezza_) {
        in_attesa_ = 0;
        return in_utf16(punto_, out);
      }
      attesa_[in_attesa_++] = c;
      basso_ = 0x80;
      alto_ = 0xBF;
      return out;
    }
    // La sequenza si interrompe: i suoi byte valgono uno per uno, c ricomincia da capo.
    out = sparsi(out);
  }
  if (c < 0x80) {
    *out++ = static_cast<unita16>(c);
    return out;
  }
  const InizioUtf8 i = inizio_utf8(c);
  // Continuation bytes, C0, C1 and F5-FF start no letter and become one character each.
  if (i.lunghezza == 0) {
    *out++ = singolo_(c);
    return out;
  }
  attesa_[0] = c;
  in_attesa_ = 1;
  lunghezza_ = i.lunghezza;
  // 0x7F >> lunghezza keeps 5, 4 or 3 bits of the first byte. For C3 A8: C3 & 0x1F = 3, and (3<<6)
  // | 0x28 = 0xE8.
  punto_ = c & (0x7F >> i.lunghezza);
  basso_ = i.basso;
  alto_ = i.alto;
  return out;
}

std::size_t DaUtf8::converti(const char* b, std::size_t n, unita16* dest) {
  unita16* out = dest;
  for (std::size_t k = 0; k < n; ++k) out = byte(static_cast<unsigned char>(b[k]), out);
  return static_cast<std::size_t>(out - dest);
}

std::size_t DaUtf8::chiudi(unita16* dest) {
  return static_cast<std::size_t>(sparsi(dest) - dest);
}
