// L'uscita del programma, tenuta in un buffer e scritta solo quando serve.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

/// Quello che aspetta di andare allo schermo. Sta qui solo perche' scrivi lo riempia in
/// linea; fuori da uscita.h e uscita.cpp nessuno lo tocca.
struct buffer_uscita {
  char byte[1 << 16];     // abbastanza per un'intera sessione: poche scritture
  std::size_t usati = 0;  // i primi usati byte aspettano
};

/// L'unico buffer dell'uscita.
extern buffer_uscita in_attesa;

/// Aggiunge all'uscita un pezzo che non ci sta nel buffer: lo riempie, lo svuota e continua.
void scrivi_a_pezzi(const char* testo, std::size_t n);

/// Quanti byte ci stanno ancora nel buffer prima che si debba svuotarlo.
inline std::size_t posto_in_uscita() {
  return sizeof in_attesa.byte - in_attesa.usati;
}

/// Come scrivi, ma solo con almeno n byte liberi nel buffer: chi chiama ha gia' controllato.
inline void scrivi_nel_posto(const char* testo, std::size_t n) {
  // Una copia sola, che per un testo del codice il compilatore fa in poche istruzioni.
  std::copy_n(testo, n, in_attesa.byte + in_attesa.usati);
  in_attesa.usati += n;
}

/// Aggiunge all'uscita i primi n byte di testo. Arrivano allo schermo con svuota_uscita, o
/// prima se il buffer si riempie.
inline void scrivi(const char* testo, std::size_t n) {
  if (n > sizeof in_attesa.byte - in_attesa.usati) {
    scrivi_a_pezzi(testo, n);
    return;
  }
  scrivi_nel_posto(testo, n);  // quasi ogni pezzo ci sta
}

/// Aggiunge all'uscita un testo terminato da zero, fino allo zero. In linea perche' la
/// lunghezza di un testo scritto nel codice la conti il compilatore, senza strlen.
inline void scrivi(const char* testo) {
  scrivi(testo, std::strlen(testo));
}

/// Copia B byte da sorgente a dest, due posti che non si sovrappongono.
template <std::size_t B>
inline void copia_separata(char* __restrict dest, const char* __restrict sorgente) {
  // Con __restrict il compilatore sa che i posti sono separati: copia in poche istruzioni
  // invece di chiamare memmove.
  std::copy_n(sorgente, B, dest);
}

/// Come scrivi per il testo di un campo di B byte, ma solo con almeno B byte liberi nel
/// buffer: copia il campo intero, anche oltre lo zero, e conta solo il testo.
template <std::size_t B>
inline void scrivi_campo_intero(const char (&campo)[B]) {
  copia_separata<B>(in_attesa.byte + in_attesa.usati, campo);
  in_attesa.usati += std::strlen(campo);
}

/// Aggiunge all'uscita il testo di un campo di B byte, terminato da zero entro il campo.
template <std::size_t B>
inline void scrivi_campo(const char (&campo)[B]) {
  // Di misura fissa, il campo intero si copia senza contarne prima i byte.
  if (B <= sizeof in_attesa.byte - in_attesa.usati) {
    scrivi_campo_intero(campo);
    return;
  }
  scrivi(campo);
}

/// Come scrivi_numero, per ogni intero da 0 in su.
void scrivi_numero_qualsiasi(int n);

/// Come scrivi_numero, ma solo da 0 a 99 e con almeno due byte liberi nel buffer. In linea:
/// sono poche istruzioni, meno di quelle di una chiamata.
inline void scrivi_numero_breve(int n) {
  const auto v = static_cast<unsigned int>(n);
  char* p = in_attesa.byte + in_attesa.usati;
  if (v >= 10) *p++ = static_cast<char>('0' + v / 10);
  *p++ = static_cast<char>('0' + v % 10);
  in_attesa.usati = static_cast<std::size_t>(p - in_attesa.byte);
}

/// Aggiunge un intero da 0 in su in decimale, senza zeri davanti ne' larghezza fissa.
inline void scrivi_numero(int n) {
  // Quasi ogni numero a video ha una o due cifre: senza ciclo di divisioni ne' copia.
  if (n >= 0 && n < 100 && sizeof in_attesa.byte - in_attesa.usati >= 2) {
    scrivi_numero_breve(n);
    return;
  }
  scrivi_numero_qualsiasi(n);
}

/// Scrive tutto quello che e' in attesa. Se l'uscita non si puo' scrivere lo dice
/// sull'errore standard e termina il programma con stato 1.
void svuota_uscita();

/// Da ora in poi tiene copia di quello che va a video dall'ultima pulizia, per ridisegnarlo.
void uscita_tieni_schermata();

/// Una schermata nuova comincia qui: quello che e' gia' nel buffer e' la pulizia e non si copia.
void uscita_nuova_schermata();

/// Aggiunge alla copia della schermata n byte che il terminale ha mostrato da se' (l'eco).
void uscita_aggiungi_eco(const char* testo, std::size_t n);

/// Toglie dall'uscita in attesa l'ultima riga non finita (l'invito), che resta nella copia
/// della schermata: la scrive chi legge la riga. Solo se tiene copia della schermata.
void uscita_togli_invito();

/// Scrive subito, dopo quello che e' in attesa, n byte di chi modifica la riga: vanno a video
/// nella stessa scrittura, ma non sono parte della schermata.
void uscita_scrivi_della_modifica(const char* byte, std::size_t n);

/// L'ultima riga non finita della schermata (l'invito in attesa di risposta): n byte.
const char* uscita_ultima_riga(std::size_t* n);

/// Pulisce lo schermo e ci riscrive la schermata com'era, fino all'invito compreso. Se non
/// tiene copia della schermata non fa nulla.
void uscita_ridisegna();

/// Come uscita_ridisegna, ma senza l'ultima riga non finita: l'invito lo riscrive chi legge.
void uscita_ridisegna_senza_invito();
