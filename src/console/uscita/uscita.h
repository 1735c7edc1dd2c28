// uscita/: quello che il programma scrive. Tiene il buffer dell'uscita, che nessun altro
// vede, e la copia della schermata che i ridisegni riscrivono. Sta sopra terminale/, a cui
// da' i byte da scrivere, e sopra testo/; non chiama mai verso l'alto. Chi scrive sull'uscita
// standard (fd 1) passa da qui: il buffer va allo schermo solo prima di un'attesa, di una
// pulizia fatta con una chiamata del sistema, o alla fine.
#pragma once

#include <cstddef>
#include <cstring>

struct Terminale;

/// Da chiamare una volta, quando si sa che cosa e' l'uscita: a un terminale i testi del
/// registro si mostrano con i controlli visibili, e un video si pulisce come sa fare.
/// Senza, l'uscita scrive i testi come sono e pulisce con un salto pagina.
void uscita_avvia(const Terminale& t);

/// Aggiunge all'uscita i primi n byte di testo. Arrivano allo schermo con svuota_uscita, o
/// prima se il buffer si riempie.
void scrivi(const char* testo, std::size_t n);

/// Aggiunge all'uscita un testo terminato da zero, fino allo zero. In linea perche' la
/// lunghezza di un testo scritto nel codice la conti il compilatore.
inline void scrivi(const char* testo) {
  scrivi(testo, std::strlen(testo));
}

/// Aggiunge un intero da 0 in su in decimale, senza zeri davanti ne' larghezza fissa.
void scrivi_numero(int n);

/// Aggiunge un testo del registro: a un terminale con i controlli resi visibili, altrove
/// byte per byte com'e'.
void scrivi_visibile(const char* testo);

/// Scrive tutto quello che e' in attesa. Se l'uscita non si puo' scrivere lo dice
/// sull'errore standard e termina il programma con stato 1.
void svuota_uscita();

/// Pulisce il video, o scrive un salto pagina dove non c'e' un video da pulire, come cls su
/// un file. Una schermata nuova comincia dopo la pulizia.
void uscita_pulisci();

/// Da ora in poi tiene copia di quello che va a video dall'ultima pulizia, per ridisegnarlo.
void uscita_tieni_schermata();

/// Una schermata nuova comincia qui: quello che e' gia' nel buffer non si copia.
void uscita_nuova_schermata();

/// Aggiunge alla copia della schermata una riga che il terminale ha mostrato da se' (l'eco),
/// nella forma in cui l'ha mostrata: i controlli visibili, come nei testi del registro. Poi
/// l'a capo.
void uscita_aggiungi_riga(const char* riga);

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
