// L'uscita del programma, tenuta in un buffer e scritta solo quando serve.
#pragma once

#include <cstddef>

/// Aggiunge un testo all'uscita. Arriva allo schermo con svuota_uscita, o prima se il buffer si
/// riempie.
void scrivi(const char* testo);

/// Aggiunge un intero in decimale, senza zeri davanti ne' larghezza fissa.
void scrivi_numero(int n);

/// Scrive tutto quello che e' in attesa. Se l'uscita non si puo' scrivere lo dice
/// sull'errore standard e termina il programma con stato 1.
void svuota_uscita();

/// Da ora in poi tiene copia di quello che va a video dall'ultima pulizia, per ridisegnarlo.
void uscita_tieni_schermata();

/// Una schermata nuova comincia qui: quello che e' gia' nel buffer e' la pulizia e non si copia.
void uscita_nuova_schermata();

/// Aggiunge alla copia della schermata n byte che il terminale ha mostrato da se' (l'eco).
void uscita_aggiungi_eco(const char* testo, std::size_t n);

/// L'ultima riga non finita della schermata (l'invito in attesa di risposta): n byte.
const char* uscita_ultima_riga(std::size_t* n);

/// Pulisce lo schermo e ci riscrive la schermata com'era, fino all'invito compreso.
void uscita_ridisegna();
