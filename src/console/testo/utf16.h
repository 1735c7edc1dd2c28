// Da UTF-8 a UTF-16 e ritorno, un pezzo alla volta: cio' che serve alla console di Windows,
// che legge e scrive UTF-16 mentre il programma tiene e confronta byte UTF-8.
#pragma once

#include <cstddef>

#ifdef _WIN32
using unita16 = wchar_t;  // il tipo di ReadConsoleW e WriteConsoleW, senza copie
#else
using unita16 = char16_t;
#endif

/// Da UTF-16 a UTF-8. Una coppia surrogata spezzata tra due pezzi resta intera;
/// un surrogato spaiato diventa U+FFFD.
class VersoUtf8 {
 public:
  /// Quanti byte da' al massimo un pezzo di n unita'.
  static constexpr std::size_t massimo(std::size_t n) { return 3 * n + 3; }

  /// Converte n unita' in dest, che tiene almeno massimo(n) byte; restituisce i byte
  /// scritti. Un surrogato alto in fondo al pezzo attende il basso del pezzo dopo.
  std::size_t converti(const unita16* u, std::size_t n, char* dest);

 private:
  unita16 surrogato_ = 0;  // il surrogato alto in attesa, 0 se non ce n'e'
};

/// Da UTF-8 a UTF-16. Una sequenza spezzata tra due pezzi passa al pezzo dopo; un byte che
/// non fa parte di una sequenza ben formata diventa il carattere che gli da' singolo.
class DaUtf8 {
 public:
  /// Il carattere di un byte fuori da ogni sequenza (per la console, nella sua codifica).
  using Singolo = unita16 (*)(unsigned char byte);

  /// Un convertitore che affida a singolo i byte fuori sequenza.
  constexpr explicit DaUtf8(Singolo singolo) : singolo_(singolo) {}

  /// Quante unita' da' al massimo un pezzo di n byte, compreso quello in attesa.
  static constexpr std::size_t massimo(std::size_t n) { return n + kAttesa; }

  /// Converte n byte in dest, che tiene almeno massimo(n) unita'; restituisce le unita'
  /// scritte. L'inizio di una sequenza in fondo al pezzo attende il resto.
  std::size_t converti(const char* b, std::size_t n, unita16* dest);

  /// Scrive in dest (almeno massimo(0) unita') i byte in attesa, ciascuno come carattere
  /// a se': da chiamare quando il resto della sequenza non puo' piu' arrivare in tempo.
  std::size_t chiudi(unita16* dest);

 private:
  static constexpr std::size_t kAttesa = 3;  // una sequenza ha al massimo 4 byte

  unita16* byte(unsigned char c, unita16* out);
  unita16* sparsi(unita16* out);  // i byte in attesa, uno per uno

  Singolo singolo_;
  unsigned char attesa_[kAttesa] = {};
  std::size_t in_attesa_ = 0;
  std::size_t lunghezza_ = 0;  // i byte della sequenza cominciata
  char32_t punto_ = 0;         // il punto di codice fin qui
  unsigned char basso_ = 0;    // l'intervallo del prossimo byte di seguito
  unsigned char alto_ = 0;
};
