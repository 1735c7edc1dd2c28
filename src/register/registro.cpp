#include "register/registro.h"

#include <climits>
#include <cstring>

#include "console/uscita.h"
#include "console/visibile.h"

testo<39> nomescuola;
scheda alunno[kMassimoAlunni];
int numero = 0;
int controllo = 0;

void conta_apertura() {
  // controllo si confronta solo con 0: fermarsi al massimo non cambia nulla, traboccare si'.
  if (controllo < INT_MAX) ++controllo;
}

chiave prepara_chiave(const testo_chiave& t) {
  static_assert(sizeof t.c >= sizeof(chiave::parole), "si leggono 16 byte del testo");
  // Sedici byte a uno e sedici a zero: da 16 - n comincia la maschera di n byte a uno.
  static constexpr unsigned char uni[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  chiave k{t.str(), false, {0, 0}, {0, 0}};
  const std::size_t n = std::strlen(t.c) + 1;  // con lo zero finale
  if (n > sizeof k.parole) return k;
  k.breve = true;
  std::memcpy(k.maschere, uni + sizeof k.maschere - n, sizeof k.maschere);
  std::memcpy(k.parole, t.c, sizeof k.parole);
  return k;
}

namespace {

// Le etichette fra i campi di una scheda.
const char kNome[] = "\n\tNome : ";
const char kClasse[] = "\n\tClasse : ";
const char kVoto[] = "\n\tVoto : ";
static_assert(sizeof kNome + sizeof kClasse + sizeof kVoto <= 32, "le etichette in kPostoScheda");

}  // namespace

void scrivi_scheda(const scheda& s) {
  // Quasi sempre la scheda intera sta nel buffer: un controllo del posto invece di sette.
  if (!testi_visibili() && posto_in_uscita() >= kPostoScheda) {
    scrivi_scheda_intera(s);
    return;
  }
  scrivi_scheda_a_pezzi(s);
}

void scrivi_scheda_intera(const scheda& s) {
  scrivi_campo_intero(s.cognome.c);
  scrivi_nel_posto(kNome, sizeof kNome - 1);
  scrivi_campo_intero(s.nome.c);
  scrivi_nel_posto(kClasse, sizeof kClasse - 1);
  scrivi_campo_intero(s.classe.c);
  scrivi_nel_posto(kVoto, sizeof kVoto - 1);
  scrivi_campo_intero(s.voto.c);
}

void scrivi_scheda_a_pezzi(const scheda& s) {
  // Chi chiama unisce l'etichetta del cognome al suo testo fisso: niente strlen ne' copia in piu'.
  scrivi_campo_visibile(s.cognome.c);
  scrivi(kNome, sizeof kNome - 1);
  scrivi_campo_visibile(s.nome.c);
  scrivi(kClasse, sizeof kClasse - 1);
  scrivi_campo_visibile(s.classe.c);
  scrivi(kVoto, sizeof kVoto - 1);
  scrivi_campo_visibile(s.voto.c);
}
