#include "console/uscita/uscita.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "console/terminale/terminale.h"
#include "console/testo/codifica.h"
#include "console/testo/utf8.h"
#include "console/uscita/schermata.h"

namespace {

struct Stato {
  char byte[1 << 16];          // quello che aspetta di andare allo schermo: poche scritture
  std::size_t usati = 0;       // i primi usati byte aspettano
  std::size_t da_copiare = 0;  // da dove il buffer fa parte della schermata
  bool tieni = false;          // si tiene copia della schermata, per ridisegnarla
  bool visibile = false;       // i controlli nei testi del registro si mostrano visibili
  Codifica codifica;           // quella del terminale, per riconoscere i controlli
  // Come si pulisce: questi byte nell'uscita (un salto pagina dove non c'e' un video), o
  // nullptr per la chiamata del sistema.
  const char* pulizia = "\f";
  std::size_t lunghezza_pulizia = 1;
};
Stato uscita;

[[noreturn]] void uscita_perduta() {
  terminale_ripristina();
  terminale_scrivi_errore("registro: impossibile scrivere l'uscita del programma\n");
  terminale_congeda(1);
  // Quello che resta non si potra' mai scrivere: si esce subito, senza altre chiusure.
  std::_Exit(1);
}

// Un pezzo che non ci sta riempie il buffer, che va a video, e si continua con il resto.
// Fuori linea: la copia di ogni altro pezzo resta di poche istruzioni.
[[gnu::noinline]] void scrivi_a_pezzi(const char* testo, std::size_t n) {
  while (n > 0) {
    const std::size_t k = std::min(n, sizeof uscita.byte - uscita.usati);
    std::memcpy(uscita.byte + uscita.usati, testo, k);
    uscita.usati += k;
    if (uscita.usati == sizeof uscita.byte) svuota_uscita();
    testo += k;
    n -= k;
  }
}

void copia_in_schermata(const char* testo, std::size_t n) {
  if (uscita.tieni) schermata_aggiungi(testo, n);
}

// Il testo con ogni controllo nella sua forma visibile, dato a metti un pezzo alla volta.
void in_forma_visibile(const char* testo, void (*metti)(const char*, std::size_t)) {
  const char* inizio = testo;
  for (const char* p = testo; *p != '\0';) {
    const std::size_t n = controllo_in(p, uscita.codifica);
    if (n == 0) {
      ++p;
      continue;
    }
    metti(inizio, static_cast<std::size_t>(p - inizio));
    char forma[3];
    metti(forma, forma_visibile(p, n, forma));
    p += n;
    inizio = p;
  }
  metti(inizio, std::strlen(inizio));
}

// A un terminale. Fuori linea, perche' lontano da un terminale scrivi_visibile resti di poche
// istruzioni.
[[gnu::noinline]] void scrivi_con_controlli_visibili(const char* testo) {
  in_forma_visibile(testo, scrivi);
}

// L'invito di n byte nella copia della schermata come lo scrive Readline, con gli spazi al
// posto delle tabulazioni, se comincia a inizio riga; com'e' se no, o se e' troppo lungo.
void copia_invito(const char* testo, std::size_t n, bool a_capo) {
  char riga[1024];
  const std::size_t k = a_capo ? riga_a_colonne(testo, n, riga, sizeof riga) : sizeof riga;
  if (k < sizeof riga) {
    copia_in_schermata(riga, k);
  } else {
    copia_in_schermata(testo, n);
  }
}

void pulisci(bool nuova) {
  if (uscita.pulizia != nullptr) {
    scrivi(uscita.pulizia, uscita.lunghezza_pulizia);
  } else {
    // La pulizia e' una chiamata del sistema: prima va a video quello che c'e'.
    svuota_uscita();
    terminale_pulisci();
  }
  if (nuova) schermata_svuota();
  uscita.da_copiare = uscita.usati;  // la pulizia va a video ma non e' parte della schermata
}

void ridisegna(bool con_invito) {
  if (!uscita.tieni) return;
  svuota_uscita();  // anche quello che non e' ancora a video e' parte della schermata
  std::size_t invito = 0;
  if (!con_invito) (void)schermata_ultima_riga(&invito);
  std::size_t n = 0;
  const char* copia = schermata_testo(&n);
  pulisci(false);
  svuota_uscita();
  if (!terminale_scrivi(copia, n - invito)) uscita_perduta();
}

}  // namespace

void uscita_avvia(const Terminale& t) {
  uscita.visibile = t.uscita_tty;
  uscita.codifica = t.codifica;
  uscita.pulizia = t.pulisce ? terminale_pulizia() : "\f";
  uscita.lunghezza_pulizia = uscita.pulizia != nullptr ? std::strlen(uscita.pulizia) : 0;
}

void scrivi(const char* testo, std::size_t n) {
  if (n > sizeof uscita.byte - uscita.usati) {
    scrivi_a_pezzi(testo, n);
    return;
  }
  // Il conto prima della copia: cosi' la copia e' l'ultima cosa da fare. Il posto e' gia'
  // controllato qui sopra: std::copy_n non lo ricontrolla.
  char* const dove = uscita.byte + uscita.usati;
  uscita.usati += n;
  std::copy_n(testo, n, dove);
}

void scrivi_numero(int n) {
  // Le cifre vanno dritte nel buffer, dall'ultima: prima si contano.
  const auto v = static_cast<unsigned int>(n);
  std::size_t cifre = 1;
  for (unsigned int resto = v / 10; resto != 0; resto /= 10) ++cifre;
  if (cifre > sizeof uscita.byte - uscita.usati) svuota_uscita();
  uscita.usati += cifre;
  char* p = uscita.byte + uscita.usati;
  unsigned int resto = v;
  do {
    *--p = static_cast<char>('0' + resto % 10);
    resto /= 10;
  } while (resto != 0);
}

void scrivi_visibile(const char* testo) {
  if (!uscita.visibile) {
    scrivi(testo);
    return;
  }
  scrivi_con_controlli_visibili(testo);
}

void svuota_uscita() {
  if (uscita.usati == 0) return;
  const std::size_t n = uscita.usati;
  uscita.usati = 0;
  copia_in_schermata(uscita.byte + uscita.da_copiare, n - uscita.da_copiare);
  uscita.da_copiare = 0;
  if (!terminale_scrivi(uscita.byte, n)) uscita_perduta();
}

void uscita_pulisci() {
  pulisci(true);
}

void uscita_tieni_schermata() {
  uscita.tieni = true;
}

void uscita_nuova_schermata() {
  schermata_svuota();
  uscita.da_copiare = uscita.usati;
}

void uscita_aggiungi_riga(const char* riga) {
  // Come il terminale l'ha mostrata: un ridisegno non deve mandargli i controlli come sono.
  in_forma_visibile(riga, copia_in_schermata);
  copia_in_schermata("\n", 1);
}

const char* uscita_ultima_riga(std::size_t* n) {
  return schermata_ultima_riga(n);
}

void uscita_togli_invito() {
  if (!uscita.tieni) return;
  std::size_t inizio = uscita.usati;
  while (inizio > uscita.da_copiare && uscita.byte[inizio - 1] != '\n') --inizio;
  const bool a_capo = inizio > uscita.da_copiare || schermata_a_inizio_riga();
  copia_in_schermata(uscita.byte + uscita.da_copiare, inizio - uscita.da_copiare);
  // Nella copia l'invito come lo scrive Readline, con gli spazi: un ridisegno in una finestra
  // piu' stretta lo deve mandare a capo come lei.
  copia_invito(uscita.byte + inizio, uscita.usati - inizio, a_capo);
  uscita.usati = inizio;
  // Un invito cominciato in una scrittura di prima e' gia' a video: lo si riscrive da capo.
  if (!a_capo) scrivi("\r");
  uscita.da_copiare = uscita.usati;
}

void uscita_scrivi_della_modifica(const char* byte, std::size_t n) {
  copia_in_schermata(uscita.byte + uscita.da_copiare, uscita.usati - uscita.da_copiare);
  uscita.da_copiare = uscita.usati;
  if (n <= sizeof uscita.byte - uscita.usati) {
    std::memcpy(uscita.byte + uscita.usati, byte, n);
    uscita.usati += n;
    uscita.da_copiare = uscita.usati;  // quello della modifica non e' parte della schermata
    svuota_uscita();
    return;
  }
  svuota_uscita();
  if (!terminale_scrivi(byte, n)) uscita_perduta();
}

void uscita_ridisegna() {
  ridisegna(true);
}

void uscita_ridisegna_senza_invito() {
  ridisegna(false);
}
