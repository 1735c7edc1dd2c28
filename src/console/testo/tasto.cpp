/*
 * Recognizes where one key's bytes end: the constructor picks a starting state from the first
 * byte, and aggiungi accepts or rejects each later byte until the state is intero. SenzaSequenze
 * runs one Tasto for each ESC and keeps only the bytes outside any sequence.
 */
#include "console/testo/tasto.h"

#include "console/testo/utf8.h"

Tasto::Tasto(unsigned char primo, bool a_un_byte) noexcept {
  if (primo == 0x1b) {
    stato_ = Stato::esc;
    return;
  }
  if (a_un_byte) return;
  const InizioUtf8 i = inizio_utf8(primo);
  // A lead byte that inizio_utf8 gives a length under 2 leaves the key whole at once.
  if (i.lunghezza < 2) return;
  stato_ = Stato::utf8;
  mancanti_ = i.lunghezza - 1;
  minimo_ = i.basso;
  massimo_ = i.alto;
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
  // Any byte the current state rejects closes the key, so later calls return false.
  stato_ = Stato::intero;
  return false;
}

bool SenzaSequenze::tieni(unsigned char c) noexcept {
  if (in_sequenza_) {
    const bool dentro = tasto_.aggiungi(c);
    // A rejected byte ends the sequence and is then judged on its own below, so a new ESC starts
    // another sequence.
    in_sequenza_ = dentro && tasto_.aperto();
    if (dentro) return false;
  }
  if (c != 0x1b) return true;
  tasto_ = Tasto(c);
  in_sequenza_ = true;
  return false;
}
