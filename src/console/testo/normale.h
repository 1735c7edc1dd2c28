// La forma C di Unicode (NFC): un nome ha gli stessi byte comunque sia stato scritto il suo
// accento, come lettera sola o come lettera e segno staccato (da un PDF, da un Mac).
#pragma once

#include <cstddef>

/// Quello che restituisce normalizza quando la forma non ci sta nel posto dato.
constexpr std::size_t kNonCiSta = static_cast<std::size_t>(-1);

/// I byte che normalizza tiene al massimo, zero finale compreso: il posto sulla pila.
constexpr std::size_t kPostoNormale = 1024;

/// Vero se gli n byte di s sono gia' in NFC a colpo d'occhio: senza byte da 0xCC in su non
/// c'e' nessun punto di codice da U+0300, e sotto U+0300 ogni testo e' gia' in NFC.
bool gia_normale(const char* s, std::size_t n);

/// Porta in NFC, sul posto, gli n byte di s (s[n] e' lo zero finale). Ogni tratto di UTF-8
/// ben formato si normalizza da se'; uno zero o un byte fuori da ogni sequenza separa due
/// tratti e resta com'e'. Restituisce la lunghezza nuova, con lo zero dopo; kNonCiSta se la
/// forma non ci sta in cap byte con lo zero (o in kPostoNormale): allora s resta com'era.
std::size_t normalizza(char* s, std::size_t n, std::size_t cap);

/// Dalla piattaforma: porta in NFC gli n byte di s, UTF-8 ben formato senza zeri, scrivendo
/// in dest al massimo cap byte; restituisce quanti, o kNonCiSta se non ci stanno.
std::size_t normalizza_tratto(const char* s, std::size_t n, char* dest, std::size_t cap);
