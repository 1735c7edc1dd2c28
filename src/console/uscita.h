// L'uscita del programma, tenuta in un buffer e scritta solo quando serve.
#pragma once

/// Aggiunge un testo all'uscita. Arriva allo schermo con svuota_uscita, o prima se il buffer si
/// riempie.
void scrivi(const char* testo);

/// Aggiunge un intero in decimale, senza zeri davanti ne' larghezza fissa.
void scrivi_numero(int n);

/// Scrive tutto quello che e' in attesa. Se l'uscita non si puo' scrivere lo dice
/// sull'errore standard e termina il programma con stato 1.
void svuota_uscita();
