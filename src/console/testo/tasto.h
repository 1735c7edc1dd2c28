// Dove finisce un tasto: i byte che manda un tasto solo, uno dopo l'altro.
#pragma once

/// Un terminale manda i byte di un tasto tutti insieme: quello che arriva piu' tardi di
/// cosi' (in millisecondi) e' un altro tasto. E' anche quanto si attende dopo un ESC da solo.
constexpr int kAttesaSeguitoMs = 100;

/// Riconosce un tasto dai suoi byte: un carattere ASCII, una lettera UTF-8 ben formata,
/// ESC da solo o una sequenza CSI (ESC [) o SS3 (ESC O) fino al suo byte finale, compresi
/// i tasti funzione della console di Linux (ESC [ [ A).
/// Un byte che non completa il tasto non gli appartiene e resta a chi legge l'ingresso.
class Tasto {
 public:
  /// Un tasto che comincia con il byte primo. Con a_un_byte ogni byte che non sia ESC e'
  /// un tasto intero (una codifica come ISO-8859-1), altrimenti i byte alti sono UTF-8.
  explicit Tasto(unsigned char primo, bool a_un_byte = false) noexcept;

  /// Vero se il tasto puo' continuare con altri byte; falso se e' gia' intero.
  bool aperto() const noexcept { return stato_ != Stato::intero; }

  /// Vero se il tasto e' una lettera UTF-8 cominciata e non ancora finita.
  bool in_lettera() const noexcept { return stato_ == Stato::utf8; }

  /// Offre al tasto il byte seguente: vero se ne fa parte; falso se no, e da li' il
  /// tasto e' chiuso.
  bool aggiungi(unsigned char c) noexcept;

 private:
  enum class Stato { intero, utf8, esc, csi, funzione_linux, parametri, intermedi };

  Stato stato_ = Stato::intero;
  int mancanti_ = 0;             // byte di seguito che mancano alla lettera UTF-8
  unsigned char minimo_ = 0x80;  // l'intervallo del prossimo byte di seguito
  unsigned char massimo_ = 0xbf;
};

/// Toglie da una riga letta senza modifica le sequenze dei tasti speciali (CSI e SS3) e gli
/// ESC da soli, byte per byte: nessun byte di un tasto speciale diventa un dato.
class SenzaSequenze {
 public:
  /// Vero se il byte c resta nella riga.
  bool tieni(unsigned char c) noexcept;

 private:
  bool in_sequenza_ = false;
  Tasto tasto_{0};
};
