#include "registro.h"

testo<40> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;
