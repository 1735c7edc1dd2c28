#include "console/lettore.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Gli spazi che saltano le letture di parola, carattere e intero (quelli di isspace).
bool spazio(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool cifra(int c) {
  return c >= '0' && c <= '9';
}

// Vero se gli n byte di s sono spazi e tabulazioni, con al piu' un "\r" per ultimo (l'a capo
// di Windows).
bool spazi(const char* s, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (s[k] != ' ' && s[k] != '\t' && !(s[k] == '\r' && k + 1 == n)) return false;
  }
  return true;
}

// Il segno dell'ordine dei byte: U+FEFF in UTF-8.
const char kSegno[] = "\xef\xbb\xbf";

}  // namespace

void Lettore::riempi() {
  const std::size_t letti = fonte_(buf_, sizeof buf_, contesto_);
  guasto_ = letti == kLetturaGuasta;
  fine_ = guasto_ ? 0 : letti;
  pos_ = 0;
  esaurito_ = fine_ == 0;
  if (!iniziato_) salta_segno();
}

// Finche' i byte avuti sono l'inizio del segno se ne chiedono altri: un tubo o un terminale
// possono darli uno alla volta. Una fine o un guasto a meta' restano per le letture dopo.
void Lettore::salta_segno() {
  iniziato_ = true;
  const std::size_t n = sizeof kSegno - 1;
  while (!esaurito_ && fine_ < n && std::memcmp(buf_, kSegno, fine_) == 0) {
    const std::size_t letti = fonte_(buf_ + fine_, sizeof buf_ - fine_, contesto_);
    guasto_ = letti == kLetturaGuasta;
    esaurito_ = guasto_ || letti == 0;
    if (!esaurito_) fine_ += letti;
  }
  if (fine_ >= n && std::memcmp(buf_, kSegno, n) == 0) pos_ = n;
}

int Lettore::guarda() {
  // Di nuovo se il riempimento era solo il segno saltato.
  while (pos_ == fine_ && !esaurito_) riempi();
  return pos_ < fine_ ? static_cast<unsigned char>(buf_[pos_]) : -1;
}

int Lettore::prendi() {
  const int c = guarda();
  if (c >= 0) {
    ++pos_;
    inizio_riga_ = c == '\n';
  }
  return c;
}

bool Lettore::salta_spazi() {
  while (spazio(guarda())) prendi();
  return guarda() >= 0;
}

void Lettore::salta_fino_a_capo() {
  int c;
  do {
    c = prendi();
  } while (c >= 0 && c != '\n');
}

void Lettore::scarta_resto_riga() {
  if (!inizio_riga_) salta_fino_a_capo();
}

Lettore::Esito Lettore::riga(char* dest, std::size_t cap) {
  if (guarda() < 0) return Esito::fine;
  bianca_fuori_ = true;
  std::size_t tutti = 0;  // i byte della riga, anche quelli che non ci stanno in dest
  char ultimo = 0;        // l'ultimo byte della riga
  // A pezzi: quello che e' gia' nel buffer, fino all'a capo, si copia in un colpo.
  while (guarda() >= 0) {
    const char* inizio = buf_ + pos_;
    const std::size_t resto = fine_ - pos_;
    const auto* a_capo = static_cast<const char*>(std::memchr(inizio, '\n', resto));
    const std::size_t lunga = a_capo != nullptr ? static_cast<std::size_t>(a_capo - inizio) : resto;
    const std::size_t presi = std::min(tutti, cap - 1);
    const std::size_t copiati = std::min(lunga, cap - 1 - presi);
    std::memcpy(dest + presi, inizio, copiati);
    // Di quello che non ci sta si guarda solo se e' fatto di spazi.
    if (copiati < lunga && bianca_fuori_) bianca_fuori_ = spazi(inizio + copiati, lunga - copiati);
    if (lunga > 0) ultimo = inizio[lunga - 1];
    tutti += lunga;
    pos_ += lunga;
    if (a_capo != nullptr) {
      ++pos_;
      break;
    }
  }
  // Un "\r" davanti all'a capo, o alla fine dell'ultima riga, fa parte dell'a capo di Windows.
  if (ultimo == '\r') --tutti;
  const std::size_t n = std::min(tutti, cap - 1);
  dest[n] = '\0';
  lunghezza_ = n;
  inizio_riga_ = true;
  return tutti < cap ? Esito::ok : Esito::troppo_lungo;
}

Lettore::Esito Lettore::parola(char* dest, std::size_t cap) {
  if (!salta_spazi()) return Esito::fine;
  std::size_t tutti = 0;  // i byte della parola, anche quelli che non ci stanno in dest
  for (int c = guarda(); c >= 0 && !spazio(c); c = guarda()) {
    if (tutti + 1 < cap) dest[tutti] = static_cast<char>(c);
    ++tutti;
    prendi();
  }
  const std::size_t n = std::min(tutti, cap - 1);
  dest[n] = '\0';
  lunghezza_ = n;
  return tutti < cap ? Esito::ok : Esito::troppo_lungo;
}

Lettore::Esito Lettore::carattere(char* dest) {
  if (!salta_spazi()) return Esito::fine;
  *dest = static_cast<char>(prendi());
  return Esito::ok;
}

Lettore::Esito Lettore::intero(int* valore) {
  if (!salta_spazi()) return Esito::fine;
  bool negativo = false;
  if (guarda() == '+' || guarda() == '-') negativo = prendi() == '-';
  if (!cifra(guarda())) {
    salta_fino_a_capo();
    return Esito::non_numero;
  }
  // Si accumula in long long e ci si ferma appena si esce da int: niente giri a vuoto.
  const long long limite = negativo ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long v = 0;
  bool fuori = false;
  while (cifra(guarda())) {
    const int d = prendi() - '0';
    if (!fuori) v = v * 10 + d;
    fuori = fuori || v > limite;
  }
  if (fuori) return Esito::fuori_intervallo;
  *valore = static_cast<int>(negativo ? -v : v);
  return Esito::ok;
}
