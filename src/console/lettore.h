// Le forme di lettura dell'ingresso: riga, parola, carattere, intero.
#pragma once

#include <cstddef>

/// Legge dall'ingresso byte per byte attraverso un buffer proprio, cosi' il resto
/// di una riga resta in attesa da una lettura all'altra e si sa sempre se l'ultima
/// lettura si e' fermata all'inizio di una riga. Un segno dell'ordine dei byte (EF BB BF)
/// in testa all'ingresso, come lo mette il Blocco note di Windows, non e' testo e si salta.
class Lettore {
 public:
  /// Riempie buf con al massimo n byte; restituisce quanti, 0 alla fine dell'ingresso,
  /// kGuasto se l'ingresso non si puo' leggere.
  using Fonte = std::size_t (*)(char* buf, std::size_t n, void* contesto);

  /// Quello che restituisce una fonte che non si puo' leggere.
  static constexpr std::size_t kGuasto = static_cast<std::size_t>(-1);

  /// Quanti byte ci stanno sempre in coda tra un riempimento del buffer e l'altro.
  static constexpr std::size_t kPostoInCoda = 64;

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

  /// Come riga, ma solo se la riga intera e' gia' nel buffer, tutta ASCII (zeri compresi) e
  /// di al massimo massimo byte: allora la mette in dest (massimo+1 byte) e restituisce vero.
  /// Se no restituisce falso e non consuma nulla.
  bool riga_ascii(char* dest, std::size_t massimo);

  /// Come parola, alle condizioni di riga_ascii: la parola e lo spazio che la chiude gia' nel
  /// buffer, la parola ASCII e di al massimo massimo byte.
  bool parola_ascii(char* dest, std::size_t massimo);

  /// Come parola_ascii con massimo 1, ma solo per una parola di un byte subito in attesa, senza
  /// spazi davanti: il byte e lo spazio che lo segue gia' nel buffer. Se no falso, nulla preso.
  bool parola_di_un_byte(char* dest);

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

  /// Come scarta_resto_riga, ma solo se in attesa c'e' l'a capo e basta, gia' nel buffer: lo
  /// prende e restituisce vero. Se no falso, nulla preso.
  bool scarta_solo_a_capo();

  /// Mette n byte dopo tutto quello che e' in attesa: le letture li prendono prima di
  /// chiedere altro alla fonte. Falso, e non mette nulla, se non ci stanno.
  bool accoda(const char* byte, std::size_t n);

  /// Vero se la fonte ha detto che l'ingresso non si legge: da allora l'ingresso e' finito.
  bool guasto() const noexcept { return guasto_; }

 private:
  int guarda();  // il prossimo byte senza consumarlo, -1 alla fine
  int prendi();  // il prossimo byte, consumato, -1 alla fine
  void riempi();
  void salta_segno();  // al primo riempimento: il segno EF BB BF, se c'e'
  // Se la riga e' tutta nel buffer la legge come riga() e restituisce true.
  bool riga_nel_buffer(char* dest, std::size_t cap, Esito* esito);
  // L'a capo della riga in attesa, se e' nel buffer; se no nullptr.
  const char* a_capo_in_attesa() const;
  // Consuma la riga di lunga byte e il suo a capo; in dest ne sono andati presi.
  void prendi_riga(std::size_t lunga, std::size_t presi);
  bool salta_spazi();  // falso se l'ingresso finisce prima di un carattere utile
  void salta_fino_a_capo();
  std::size_t primo_alto();  // alto_, cercato di nuovo se non vale piu'

  Fonte fonte_;
  void* contesto_;
  char buf_[4096] = {};
  std::size_t pos_ = 0;
  std::size_t fine_ = 0;
  std::size_t lunghezza_ = 0;
  bool esaurito_ = false;
  bool guasto_ = false;
  bool inizio_riga_ = true;
  bool iniziato_ = false;  // l'ingresso ha gia' dato qualcosa: un segno ora e' testo
  // Il primo byte non ASCII da pos_ in poi, o fine_; kDaCercare se il buffer e' cambiato.
  std::size_t alto_ = kDaCercare;
  static constexpr std::size_t kDaCercare = static_cast<std::size_t>(-1);
};
