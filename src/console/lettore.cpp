#include "console/lettore.h"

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

// Aggiunge c a dest se c'e' ancora posto per lui e per lo zero finale.
bool aggiungi(char* dest, std::size_t cap, std::size_t* n, int c) {
  if (*n + 1 >= cap) return false;
  dest[(*n)++] = static_cast<char>(c);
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
  std::size_t n = 0;
  bool ci_sta = true;
  for (int c = prendi(); c >= 0 && c != '\n'; c = prendi()) {
    // Un "\r" davanti all'a capo, o all'ultima riga, fa parte dell'a capo di Windows.
    if (c == '\r' && (guarda() == '\n' || guarda() < 0)) {
      prendi();
      break;
    }
    ci_sta = aggiungi(dest, cap, &n, c) && ci_sta;
  }
  dest[n] = '\0';
  lunghezza_ = n;
  inizio_riga_ = true;
  return ci_sta ? Esito::ok : Esito::troppo_lungo;
}

Lettore::Esito Lettore::parola(char* dest, std::size_t cap) {
  if (!salta_spazi()) return Esito::fine;
  std::size_t n = 0;
  bool ci_sta = true;
  while (guarda() >= 0 && !spazio(guarda())) ci_sta = aggiungi(dest, cap, &n, prendi()) && ci_sta;
  dest[n] = '\0';
  lunghezza_ = n;
  return ci_sta ? Esito::ok : Esito::troppo_lungo;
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
