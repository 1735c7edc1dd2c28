#include "console/tasto.h"

namespace {

// Quanti byte seguono il primo di una lettera UTF-8 ben formata; 0 se non ne comincia una.
int seguito_utf8(unsigned char primo) {
  if (primo >= 0xc2 && primo <= 0xdf) return 1;
  if (primo >= 0xe0 && primo <= 0xef) return 2;
  if (primo >= 0xf0 && primo <= 0xf4) return 3;
  return 0;
}

}  // namespace

Tasto::Tasto(unsigned char primo, bool a_un_byte) noexcept {
  if (primo == 0x1b) {
    stato_ = Stato::esc;
    return;
  }
  if (a_un_byte) return;
  mancanti_ = seguito_utf8(primo);
  if (mancanti_ == 0) return;
  stato_ = Stato::utf8;
  // Il secondo byte e' piu' stretto dove la lettera sarebbe troppo lunga, un surrogato
  // o oltre U+10FFFF.
  if (primo == 0xe0) minimo_ = 0xa0;
  if (primo == 0xed) massimo_ = 0x9f;
  if (primo == 0xf0) minimo_ = 0x90;
  if (primo == 0xf4) massimo_ = 0x8f;
}

bool Tasto::aggiungi(unsigned char c) noexcept {
  switch (stato_) {
    case Stato::intero:
      return false;
    case Stato::utf8:
      if (c < minimo_ || c > massimo_) break;
      minimo_ = 0x80;
      massimo_ = 0xbf;
      if (--mancanti_ == 0) stato_ = Stato::intero;
      return true;
    case Stato::esc:
      if (c != '[' && c != 'O') break;
      stato_ = c == '[' ? Stato::csi : Stato::parametri;
      return true;
    case Stato::csi:
      // ESC [ [: un tasto funzione della console di Linux, chiuso dal byte che segue.
      if (c == '[') {
        stato_ = Stato::funzione_linux;
        return true;
      }
      [[fallthrough]];
    case Stato::parametri:
      if (c >= 0x30 && c <= 0x3f) return true;
      [[fallthrough]];
    case Stato::intermedi:
      if (c >= 0x20 && c <= 0x2f) {
        stato_ = Stato::intermedi;
        return true;
      }
      if (c < 0x40 || c > 0x7e) break;
      stato_ = Stato::intero;  // il byte finale chiude la sequenza
      return true;
    case Stato::funzione_linux:
      if (c < 0x40 || c > 0x7e) break;
      stato_ = Stato::intero;
      return true;
  }
  stato_ = Stato::intero;
  return false;
}

bool SenzaSequenze::tieni(unsigned char c) noexcept {
  if (in_sequenza_) {
    const bool dentro = tasto_.aggiungi(c);
    in_sequenza_ = dentro && tasto_.aperto();
    if (dentro) return false;
  }
  if (c != 0x1b) return true;
  tasto_ = Tasto(c);
  in_sequenza_ = true;
  return false;
}
