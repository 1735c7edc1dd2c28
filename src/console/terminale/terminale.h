// terminale/: la piattaforma. Sa che cosa sono ingresso e uscita, legge e scrive, pulisce il
// video, attende il tasto di una pausa, mette il titolo, decide se attendere prima di
// chiudere, e tiene i segnali: una tabella, un gestore, un'attesa. Sta sopra testo/ e sotto
// tutto il resto, e non chiama mai verso l'alto: restituisce byte ed eventi, e chi sta sopra
// scrive e ridisegna. E' l'unico a toccare fd 0 e fd 1, i modi del terminale (termios), le
// azioni e le maschere dei segnali, la lingua (locale) e TERM; su Windows gli handle della
// console e il suo titolo.
#pragma once

#include <cstddef>

#include "console/testo/codifica.h"

/// Quello che ingresso e uscita sanno fare, deciso una volta all'avvio.
struct Terminale {
  bool ingresso_tty = false;   // l'ingresso standard e' la tastiera di un terminale
  bool uscita_tty = false;     // l'uscita standard e' un terminale (anche uno che non si pulisce)
  bool pulisce = false;        // l'uscita e' un video che si sa pulire
  const char* nome = nullptr;  // il terminale come lo dice TERM; nullptr se vuoto, assente o dumb
  Codifica codifica;           // della tastiera e del video
};

/// Guarda una volta che cosa sono ingresso e uscita; prima di ogni lettura o scrittura.
Terminale terminale_avvia();

/// Da chiamare una volta, prima della prima schermata: dove serve, prepara la tastiera alle
/// letture, e a ogni fine del programma scarta quello che e' stato battuto e non letto.
void terminale_apri();

/// Vero se leggere l'ingresso ora non farebbe attendere (ci sono dati, anche rimessi, la fine
/// o un errore).
bool terminale_ingresso_pronto();

/// Quello che restituisce terminale_leggi quando l'ingresso non si puo' leggere.
constexpr std::size_t kLetturaGuasta = static_cast<std::size_t>(-1);

/// Legge al massimo n byte dall'ingresso standard, attendendo se non ce ne sono ancora; da un
/// terminale prima i byte rimessi, e non va oltre l'a capo. 0 alla fine (anche di un ingresso
/// chiuso), kLetturaGuasta se l'ingresso non si legge.
std::size_t terminale_leggi(char* buf, std::size_t n);

/// Scrive tutti gli n byte sull'uscita standard; falso se non ci riesce.
bool terminale_scrivi(const char* buf, std::size_t n);

/// Scrive un messaggio sull'errore standard, senza buffer e senza controlli.
void terminale_scrivi_errore(const char* testo);

/// I byte che puliscono il video, da scrivere con il resto dell'uscita; nullptr dove la
/// pulizia e' una chiamata del sistema: allora, svuotata l'uscita, terminale_pulisci.
const char* terminale_pulizia();

/// Pulisce il video con una chiamata del sistema, dove terminale_pulizia() e' nullptr.
void terminale_pulisci();

/// Come e' finita l'attesa di un tasto.
enum class Attesa {
  tasto,      // un tasto premuto, che non entra nell'ingresso
  ridisegna,  // Ctrl-L, la ripresa dopo Ctrl-Z o la finestra cambiata: si ridisegna e si attende
  fine,       // l'ingresso non da' piu' nulla
};

/// Attende un tasto letto dal terminale stesso, senza eco: il tasto non entra nell'ingresso
/// del programma e i tasti battuti in anticipo non si perdono (il primo byte in piu' torna
/// alla lettura dopo).
Attesa terminale_attendi_tasto();

/// Rimette un byte letto dal terminale: lo prende la prossima lettura, di una riga o di un tasto.
void terminale_rimetti(unsigned char c);

/// Il nome della scuola, in UTF-8 anche con byte fuori sequenza ("" finche' non c'e'): su
/// Windows, se la console ha un titolo, la finestra si chiama "registro - " e il nome, o solo
/// "registro"; su POSIX nulla.
void terminale_titolo(const char* scuola);

/// Subito prima di terminare con lo stato dato: scarta quello che e' stato battuto e non letto,
/// perche' non arrivi alla shell; su Windows, dopo un errore, se la finestra si chiuderebbe
/// con il programma attende un tasto perche' il messaggio resti leggibile, poi rimette il
/// titolo trovato.
void terminale_congeda(int stato);

/// Rimette il terminale com'era all'inizio della protezione in corso (l'attesa di un tasto o
/// terminale_proteggi) e la chiude; senza protezione non fa nulla.
void terminale_ripristina();

#ifndef _WIN32
/// Per un editor di riga, prima che cambi i modi del terminale: fino a
/// terminale_fine_protezione un segnale che termina il programma rimette i modi di adesso e
/// scrive azzeramento (per esempio "\x1b[?2004l") sull'uscita standard.
void terminale_proteggi(const char* azzeramento);

/// Chiude la protezione senza toccare il terminale: l'editor l'ha gia' rimesso com'era.
void terminale_fine_protezione();

/// Il prossimo byte della tastiera, per l'editor di riga.
struct Byte {
  enum Che { byte, scaduto, fine, guasto, ripreso, ridimensionato } che;
  unsigned char c;  // il byte, se che e' byte
};

/// Il prossimo byte: prima quelli rimessi, poi dal terminale, entro ms millisecondi (-1
/// senza limite). Un'attesa senza limite la interrompono la ripresa dopo Ctrl-Z e la
/// finestra cambiata, che si dicono una volta; una breve li lascia per quella dopo.
Byte terminale_byte(int ms);

/// Un tasto letto intero dai suoi byte.
struct TastoLetto {
  char byte[64];           // i primi byte del tasto, con lo zero finale
  std::size_t tenuti = 0;  // i byte in byte, zero finale escluso
  std::size_t tutti = 0;   // i byte del tasto, anche quelli che non ci stavano
  bool intero = false;     // chiuso dal suo ultimo byte, non interrotto ne' scaduto
  int altro = -1;          // il byte letto dopo, che non era del tasto
};

/// Legge i byte che seguono primo finche' arrivano in fretta e sono dello stesso tasto (con
/// a_un_byte ogni byte alto e' un tasto intero). Con lettere_intere il resto di una lettera
/// UTF-8 si attende senza limite: la decide il primo byte che non la continua.
TastoLetto terminale_finisci_tasto(unsigned char primo, bool a_un_byte, bool lettere_intere);

/// La finestra del terminale: righe e colonne, 0 se non le dice.
struct Finestra {
  int righe;
  int colonne;
};

/// Misura la finestra del terminale.
Finestra terminale_finestra();

/// Il carattere con cui il terminale chiude l'ingresso (VEOF, Ctrl-D), -1 se spento.
int terminale_tasto_fine();

/// Spegne il controllo del flusso (IXON) del terminale per la lettura in corso: Ctrl-S e
/// Ctrl-Q arrivano come tasti e non fermano l'uscita. I modi tornano com'erano con gli altri.
void terminale_senza_flusso();

/// Fissa la lingua dei caratteri (LC_CTYPE), anche nell'ambiente come LC_ALL, perche' chi la
/// rilegge dall'ambiente (Readline) trovi la stessa.
void terminale_lingua(const char* lingua);
#endif
