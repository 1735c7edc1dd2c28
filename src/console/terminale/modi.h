// I modi del terminale e i segnali, su POSIX: chi cambia i modi li rimette, anche quando un
// segnale termina o ferma il programma. Tutte le chiamate a termios e a sigaction del
// programma sono in modi-posix.cpp; solo terminale-posix.cpp lo usa.
#pragma once

/// Prima della prima schermata: a un terminale mette subito i gestori dei segnali, perche'
/// ogni fine rimetta il terminale e ne scarti quello che e' stato battuto e non letto.
void modi_apri();

/// Scarta quello che e' stato battuto al terminale e non ancora letto, se il programma ha il
/// terminale.
void modi_scarta_ingresso();

/// Comincia una protezione: salva i modi di adesso, che un segnale rimette prima di terminare
/// o fermare il programma, insieme ad azzeramento scritto sull'uscita. Alla prima volta mette
/// i gestori dei segnali. Dimentica le riprese e i cambi di finestra di prima: li ha gia'
/// ridisegnati chi leggeva. Falso se l'ingresso non ha modi da salvare.
bool modi_proteggi(const char* azzeramento);

/// Senza eco, senza riga e senza controllo del flusso, un byte alla volta, per la durata
/// della protezione; i segnali di Ctrl-C e Ctrl-Z restano. Falso se il terminale non cambia.
bool modi_grezzi();

/// Rimette i modi salvati e chiude la protezione; senza protezione non fa nulla.
void modi_ripristina();

/// Chiude la protezione senza toccare il terminale.
void modi_fine_protezione();

/// Come e' finita un'attesa dell'ingresso.
enum class Evento { pronto, scaduto, ripreso, ridimensionato };

/// Attende che l'ingresso standard abbia un byte, al massimo ms millisecondi (-1 senza
/// limite). Con eventi, la ripresa dopo Ctrl-Z e la finestra cambiata la interrompono e si
/// dicono una volta; senza, la chiudono come scaduto e restano per l'attesa dopo.
Evento modi_attendi(int ms, bool eventi);

/// Spegne IXON finche' la protezione non rimette i modi.
void modi_senza_flusso();

/// Il carattere VEOF del terminale, -1 se spento o se l'ingresso non e' un terminale.
int modi_tasto_fine();
