#include "console/terminale/congedo.h"

bool attendere_prima_di_chiudere(const Congedo& c) {
  // Un solo processo: la console e' nata con il programma e muore con lui. Con un file o un
  // tubo di mezzo qualcuno ha avviato il programma apposta, e il messaggio resta a lui.
  return c.fine == Fine::errore && c.processi == 1 && c.ingresso_console && c.uscita_console;
}
