// La tabella dell'UTF-8, una sola per tutta la console: dove comincia e finisce una lettera
// ben formata, quante ce ne sono in un testo, dove lo si puo' tagliare.
#pragma once

#include <cstddef>

/// Come comincia una lettera UTF-8 ben formata dal suo primo byte.
struct InizioUtf8 {
  unsigned char lunghezza;  // i byte della lettera; 1 per ASCII, 0 se il byte non ne comincia
  unsigned char basso;      // l'intervallo del secondo byte, piu' stretto dove la lettera
  unsigned char alto;       // sarebbe troppo lunga, un surrogato o oltre U+10FFFF
};

/// L'inizio della lettera che comincia con il byte primo.
InizioUtf8 inizio_utf8(unsigned char primo);

/// Vero se c puo' continuare una lettera dopo il suo secondo byte (da 0x80 a 0xBF).
inline bool seguito_utf8(unsigned char c) {
  return c >= 0x80 && c <= 0xbf;
}

/// Il punto di codice della lettera ben formata di n byte in s.
char32_t punto_utf8(const char* s, std::size_t n);

/// Quanti byte occupa il carattere che comincia in s: la lunghezza di una sequenza UTF-8
/// ben formata, altrimenti 1 (un byte di un'altra codifica vale un carattere). 0 sullo zero finale.
std::size_t byte_del_carattere(const char* s);

/// Quanti caratteri ha la stringa terminata da zero, contati come byte_del_carattere.
std::size_t conta_caratteri(const char* s);

/// Quanti caratteri hanno gli n byte di s (s[n] e' lo zero finale): come byte_del_carattere,
/// e uno zero vale un carattere come ogni altro.
std::size_t conta_caratteri(const char* s, std::size_t n);

/// Tronca s dopo i primi massimo caratteri, mai a meta' di un carattere; restituisce i byte
/// che restano.
std::size_t taglia_caratteri(char* s, std::size_t massimo);

/// Una riga come la mostra un terminale che comincia a inizio riga: in dest (cap byte) gli n
/// byte di s con ogni tabulazione fatta di spazi fino alla colonna seguente e senza i
/// controlli C0 e DEL, che non occupano posto. Restituisce i byte scritti, o cap se non ci stanno.
std::size_t riga_a_colonne(const char* s, std::size_t n, char* dest, std::size_t cap);
