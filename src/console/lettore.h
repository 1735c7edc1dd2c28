// Le forme di lettura dell'ingresso: riga, parola, carattere, intero.
#pragma once

#include <cstddef>

#include "console/terminale/terminale.h"

/// Legge dall'ingresso byte per byte attraverso un buffer proprio, cosi' il resto
/// di una riga resta in attesa da una lettura all'altra e si sa sempre se l'ultima
/// lettura si e' fermata all'inizio di una riga. Un segno dell'ordine dei byte (EF BB BF)
/// in testa all'ingresso, come lo mette il Blocco note di Windows, non e' testo e si salta.
class Lettore {
 public:
  /// Riempie buf con al massimo n byte; restituisce quanti, 0 alla fine dell'ingresso,
  /// kLetturaGuasta (terminale.h) se l'ingresso non si puo' leggere.
  using Fonte = std::size_t (*)(char* buf, std::size_t n, void* contesto);

  /// Come e' andata una lettura.
  enum class Esito { ok, troppo_lungo, non_numero, fuori_intervallo, fine };

  /// Un lettore che prende i byte da fonte.
  constexpr Lettore(Fonte fonte, void* contesto) noexcept : fonte_(fonte), contesto_(contesto) {}

  /// Legge fino alla fine della riga, che consuma e non tiene ("\r\n" compreso).
  /// In dest (capacita' cap) restano al massimo cap-1 caratteri; se la riga era piu'
  /// lunga restituisce troppo_lungo con l'inizio della riga in dest. Una riga
  /// finale senza a capo vale come riga; fine solo se non c'era piu' nulla.
  Esito riga(char* dest, std::size_t cap);

  /// Salta spazi e a capo, poi prende la parola fino al prossimo spazio, che resta
  /// in attesa. La parola intera viene consumata; se non ci sta in dest restituisce
  /// troppo_lungo con il suo inizio in dest.
  Esito parola(char* dest, std::size_t cap);

  /// Vero se la parte dell'ultima riga letta che non ci stava in dest era fatta solo di
  /// spazi e tabulazioni (o se non c'era).
  bool bianca_fuori() const noexcept { return bianca_fuori_; }

  /// I byte che l'ultima riga o parola letta ha messo in dest, zeri compresi.
  std::size_t lunghezza() const noexcept { return lunghezza_; }

  /// Salta spazi e a capo e prende un carattere; il resto della riga resta in attesa.
  Esito carattere(char* dest);

  /// Salta spazi e a capo e legge un intero decimale con segno facoltativo; quello
  /// che segue resta in attesa. Senza cifre restituisce non_numero e scarta la riga,
  /// testo sbagliato compreso; fuori dall'intervallo di int, fuori_intervallo.
  Esito intero(int* valore);

  /// Scarta il resto della riga in attesa, a capo compreso; se l'ultima lettura si e'
  /// fermata all'inizio di una riga non c'e' nulla in attesa e non scarta niente.
  void scarta_resto_riga();

  /// Vero se la fonte ha detto che l'ingresso non si legge: da allora l'ingresso e' finito.
  bool guasto() const noexcept { return guasto_; }

 private:
  int guarda();  // il prossimo byte senza consumarlo, -1 alla fine
  int prendi();  // il prossimo byte, consumato, -1 alla fine
  void riempi();
  void salta_segno();  // al primo riempimento: il segno EF BB BF, se c'e'
  bool salta_spazi();  // falso se l'ingresso finisce prima di un carattere utile
  void salta_fino_a_capo();

  Fonte fonte_;                // da dove arrivano i byte
  void* contesto_;             // quello che la fonte riceve
  char buf_[4096] = {};        // i byte avuti dalla fonte
  std::size_t pos_ = 0;        // il prossimo byte da leggere in buf_
  std::size_t fine_ = 0;       // dopo l'ultimo byte avuto
  std::size_t lunghezza_ = 0;  // i byte dell'ultima riga o parola letta
  bool esaurito_ = false;      // la fonte non ha dato piu' nulla
  bool guasto_ = false;        // la fonte non si legge
  bool inizio_riga_ = true;    // l'ultima lettura si e' fermata all'inizio di una riga
  bool iniziato_ = false;      // l'ingresso ha gia' dato qualcosa: un segno ora e' testo
  bool bianca_fuori_ = true;   // quello che dell'ultima riga non ci stava era solo spazi
};
