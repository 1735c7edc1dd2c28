#include "console/lettore.h"

#include <climits>
#include <cstring>

#include "console/testo.h"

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

// I byte della riga di lunga byte senza il "\r" dell'a capo di Windows, se c'e'.
std::size_t senza_ritorno(const char* riga, std::size_t lunga) {
  return lunga > 0 && riga[lunga - 1] == '\r' ? lunga - 1 : lunga;
}

// Il segno dell'ordine dei byte: U+FEFF in UTF-8.
const char kSegno[] = "\xef\xbb\xbf";

}  // namespace

void Lettore::riempi() {
  // Lo spazio tenuto da parte e' per quello che si accoda prima del prossimo riempimento.
  const std::size_t letti = fonte_(buf_, sizeof buf_ - kPostoInCoda, contesto_);
  guasto_ = letti == kGuasto;
  fine_ = guasto_ ? 0 : letti;
  pos_ = 0;
  esaurito_ = fine_ == 0;
  alto_ = kDaCercare;
  if (!iniziato_) salta_segno();
}

// Finche' i byte avuti sono l'inizio del segno se ne chiedono altri: un tubo o un terminale
// possono darli uno alla volta. Una fine o un guasto a meta' restano per le letture dopo.
void Lettore::salta_segno() {
  iniziato_ = true;
  const std::size_t n = sizeof kSegno - 1;
  while (!esaurito_ && fine_ < n && std::memcmp(buf_, kSegno, fine_) == 0) {
    const std::size_t letti = fonte_(buf_ + fine_, sizeof buf_ - kPostoInCoda - fine_, contesto_);
    guasto_ = letti == kGuasto;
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
  // Dopo la risposta o il voto resta in attesa solo l'a capo: senza il giro di prendi.
  if (!inizio_riga_ && !scarta_solo_a_capo()) salta_fino_a_capo();
}

bool Lettore::scarta_solo_a_capo() {
  if (inizio_riga_ || pos_ == fine_ || buf_[pos_] != '\n') return false;
  ++pos_;
  inizio_riga_ = true;
  return true;
}

bool Lettore::accoda(const char* byte, std::size_t n) {
  iniziato_ = iniziato_ || n > 0;  // anche questi byte sono dell'ingresso
  // Quello che e' gia' stato preso non serve piu': l'attesa va all'inizio del buffer.
  std::memmove(buf_, buf_ + pos_, fine_ - pos_);
  fine_ -= pos_;
  pos_ = 0;
  alto_ = kDaCercare;
  if (n > sizeof buf_ - fine_) return false;
  if (n > 0) std::memcpy(buf_ + fine_, byte, n);
  fine_ += n;
  return true;
}

const char* Lettore::a_capo_in_attesa() const {
  return static_cast<const char*>(std::memchr(buf_ + pos_, '\n', fine_ - pos_));
}

void Lettore::prendi_riga(std::size_t lunga, std::size_t presi) {
  lunghezza_ = presi;
  pos_ += lunga + 1;
  inizio_riga_ = true;
}

// La riga intera gia' nel buffer si copia in un colpo: e' il caso di ogni riga che non
// viene dal terminale un byte alla volta.
bool Lettore::riga_nel_buffer(char* dest, std::size_t cap, Esito* esito) {
  const char* a_capo = a_capo_in_attesa();
  if (a_capo == nullptr) return false;
  const char* inizio = buf_ + pos_;
  const auto lunga = static_cast<std::size_t>(a_capo - inizio);
  const std::size_t n = senza_ritorno(inizio, lunga);
  const bool ci_sta = n < cap;  // n byte e lo zero finale
  const std::size_t presi = ci_sta ? n : cap - 1;
  std::memcpy(dest, inizio, presi);
  dest[presi] = '\0';
  prendi_riga(lunga, presi);
  *esito = ci_sta ? Esito::ok : Esito::troppo_lungo;
  return true;
}

Lettore::Esito Lettore::riga(char* dest, std::size_t cap) {
  if (guarda() < 0) return Esito::fine;
  Esito esito;
  if (riga_nel_buffer(dest, cap, &esito)) return esito;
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

// Il primo byte alto si cerca una volta per tutto quello che e' in attesa, non a ogni riga:
// di nuovo solo quando il buffer cambia o la lettura lo ha passato.
std::size_t Lettore::primo_alto() {
  if (alto_ == kDaCercare || alto_ < pos_)
    alto_ = pos_ + primo_non_ascii(buf_ + pos_, fine_ - pos_);
  return alto_;
}

// Quasi ogni riga battuta e' corta e ASCII: gia' in NFC, va nel campo senza passare da un
// posto intermedio.
bool Lettore::riga_ascii(char* dest, std::size_t massimo) {
  if (guarda() < 0) return false;  // un buffer vuoto prima si riempie
  const char* a_capo = a_capo_in_attesa();
  if (a_capo == nullptr) return false;
  const char* inizio = buf_ + pos_;
  const auto lunga = static_cast<std::size_t>(a_capo - inizio);
  const std::size_t n = senza_ritorno(inizio, lunga);
  if (n > massimo || primo_alto() < pos_ + n) return false;
  // La copia per ultima: dopo la chiamata non serve piu' nulla, e ci sono meno registri da
  // salvare. I byte della riga restano dove sono anche dopo che la si e' presa.
  dest[n] = '\0';
  prendi_riga(lunga, n);
  std::memcpy(dest, inizio, n);
  return true;
}

// Come riga_ascii: il voto e la risposta si/no quasi sempre sono cosi'.
bool Lettore::parola_ascii(char* dest, std::size_t massimo) {
  if (guarda() < 0) return false;
  std::size_t k = pos_;
  while (k < fine_ && spazio(buf_[k])) ++k;
  const std::size_t inizio = k;
  // Un byte alto ferma la parola ma non la chiude: la lascia alla via generale.
  while (k < fine_ && !spazio(buf_[k]) && static_cast<unsigned char>(buf_[k]) < 0x80) ++k;
  const std::size_t n = k - inizio;
  // Intera solo se la chiude uno spazio gia' nel buffer, e non un byte alto.
  if (k == fine_ || static_cast<unsigned char>(buf_[k]) >= 0x80 || n > massimo) return false;
  std::memcpy(dest, buf_ + inizio, n);
  dest[n] = '\0';
  lunghezza_ = n;
  pos_ = k;
  inizio_riga_ = false;
  return true;
}

bool Lettore::parola_di_un_byte(char* dest) {
  if (fine_ - pos_ < 2) return false;
  const auto c = static_cast<unsigned char>(buf_[pos_]);
  if (c >= 0x80 || spazio(c) || !spazio(buf_[pos_ + 1])) return false;
  dest[0] = static_cast<char>(c);
  dest[1] = '\0';
  lunghezza_ = 1;
  ++pos_;
  inizio_riga_ = false;
  return true;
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
