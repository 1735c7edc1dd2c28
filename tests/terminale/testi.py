"""I testi del programma per le prove al terminale e per la campagna di tasti, presi dalle
sessioni di tests/sessioni all'importazione: quando un testo cambia apposta, aggiorna-sessioni
riscrive le sessioni e qui il testo nuovo arriva da solo. Ogni testo e' una str, come la
scrive il programma, con le tabulazioni e gli a capo della sua schermata.

Si leggono per posizione: la schermata, la riga, e dove stanno i valori battuti, che si
sanno dal .in. Se la forma di una sessione cambia, l'importazione fallisce e lo dice.
"""

import os
import re

SESSIONI = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sessioni")


class FormaCambiata(Exception):
    pass


def _sessione(nome):
    """Le righe battute e le schermate scritte (l'uscita divisa ai salti pagina)."""
    with open(os.path.join(SESSIONI, nome + ".in"), encoding="utf-8") as f:
        battuto = f.read().split("\n")
    with open(os.path.join(SESSIONI, nome + ".out"), encoding="utf-8") as f:
        schermate = f.read().split("\f")
    return battuto, schermate


def _vero(condizione, nome, cosa):
    if not condizione:
        raise FormaCambiata("%s.out: %s; si aggiorna tests/terminale/testi.py" % (nome, cosa))


def _senza_tab(riga):
    return riga.lstrip("\t")


def _con_numeri(riga, quanti, nome):
    """La riga con i suoi numeri al posto di %d: un formato."""
    _vero("%" not in riga, nome, "un %% in %r" % riga)
    formato, n = re.subn(r"[0-9]+", "%d", riga)
    _vero(n == quanti, nome, "in %r %d numeri invece di %d" % (riga, n, quanti))
    return formato


def _prima_del_valore(riga, valore, nome):
    _vero(riga.endswith(valore), nome, "%r non finisce con %r" % (riga, valore))
    return riga[:len(riga) - len(valore)]


def _scheda(righe, k, valori, nome):
    """Dalla riga k, quella del cognome: le etichette dei quattro campi, ciascuna con quello
    che la precede dopo il valore di prima."""
    etichette = [_prima_del_valore(righe[k + j], v, nome) for j, v in enumerate(valori)]
    return [etichette[0]] + ["\n" + e for e in etichette[1:]]


# -- la sessione intera: nome, inserimento di tre alunni, elenco, due ricerche, uscita
_NOME = "sessione_intera"
_battuto, _s = _sessione(_NOME)
_vero(len(_s) == 16 and _s[0] == "" and _s[3] == "", _NOME, "non ha le 16 schermate di sempre")
_SCUOLA_BATTUTA = _battuto[0]
# Gli alunni battuti, e come li mette in fila l'elenco: per cognome, poi per nome.
_alunni = [_battuto[3 + 4 * k:7 + 4 * k] for k in range(int(_battuto[2]))]
_in_fila = sorted(_alunni, key=lambda a: (a[0].encode(), a[1].encode()))

# La schermata del nome della scuola, intera, e il suo invito.
SCHERMATA_SCUOLA = _s[1]
_vero(_s[6] == _s[9] == _s[13] == SCHERMATA_SCUOLA, _NOME, "le schermate della scuola differiscono")
_piene = [r for r in SCHERMATA_SCUOLA.split("\n") if r.strip()]
_vero(len(_piene) == 1, _NOME, "la schermata della scuola ha %d righe scritte" % len(_piene))
NOME_SCUOLA = _senza_tab(_piene[0])

# Il menu: la schermata intera ha un buco dove va il nome della scuola.
_vero(_s[2].count(_SCUOLA_BATTUTA) == 1, _NOME, "il nome della scuola non e' una volta nel menu")
_MENU_PRIMA, _MENU_DOPO = _s[2].split(_SCUOLA_BATTUTA)
_vero(_s[7] == _s[10] == _s[14] == _s[2], _NOME, "le schermate del menu differiscono")


def menu(nome):
    """La schermata del menu con il nome della scuola."""
    return _MENU_PRIMA + nome + _MENU_DOPO


INVITO_MENU = _senza_tab(_MENU_DOPO.split("\n")[-1])

# Quanti alunni inserire.
SCHERMATA_NUMERO = _s[4]
INVITO_NUMERO = _senza_tab(SCHERMATA_NUMERO.split("\n")[-1])

# L'inserimento: per ogni alunno l'intestazione, poi i quattro inviti, senza eco da un file.
_righe = _s[5].split("\n")
_vero(_righe[0] == "" and _righe[2] == "", _NOME, "l'inserimento non comincia con l'intestazione")
ALUNNO_INSERITO = "\n" + _con_numeri(_righe[1], 1, _NOME) + "\n\n"
_inviti = _righe[3].split("\t")
_vero(len(_inviti) == 5 and _inviti[0] == "", _NOME, "non ci sono quattro inviti per alunno")
INVITI_ALUNNO = ["\t" + i for i in _inviti[1:]]  # cognome, nome, classe, voto
_coda = _s[5][_s[5].rindex(INVITI_ALUNNO[-1]) + len(INVITI_ALUNNO[-1]):]
_piene = [r for r in _coda.split("\n") if r.strip()]
_vero(len(_piene) == 1, _NOME, "dopo l'ultimo voto non c'e' solo la pausa")

# La pausa, con quello che il programma scrive prima (dopo una schermata) e dopo il tasto.
PAUSA = _senza_tab(_piene[0])
PRIMA_DELLA_PAUSA = _coda[:_coda.index(PAUSA)]
DOPO_LA_PAUSA = _coda[_coda.index(PAUSA) + len(PAUSA):]

# L'elenco: la testa con il nome della scuola, e ogni scheda con il suo numero.
_elenco = _s[8]
_vero(_elenco.count(_SCUOLA_BATTUTA) == 1, _NOME, "il nome della scuola non e' una volta nell'elenco")
ELENCO_TESTA, _resto = _elenco.split(_SCUOLA_BATTUTA)
_righe = _resto.split("\n")
_k = next(k for k, r in enumerate(_righe) if r.endswith(_in_fila[0][0]))
_vero(_k >= 3 and _righe[_k - 1] == _righe[_k - 3] == "", _NOME, "la prima scheda dell'elenco cambia forma")
ELENCO_CODA = "\n".join(_righe[:_k - 3])
ALUNNO_ELENCATO = "\n\n" + _con_numeri(_righe[_k - 2], 1, _NOME) + "\n\n"
ETICHETTE_ELENCO = _scheda(_righe, _k, _in_fila[0], _NOME)


def scheda(alunno, etichette):
    """Cognome, nome, classe e voto con le loro etichette (ETICHETTE_ELENCO o _RICERCA)."""
    return "".join(e + v for e, v in zip(etichette, alunno))


def elenco_testa(nome):
    return ELENCO_TESTA + nome + ELENCO_CODA


# La ricerca: l'invito della chiave, e per ogni trovato un titolo e la scheda.
_righe = _s[11].split("\n")
_chiave = _battuto[_battuto.index("R") + 1]
_trovato = next(a for a in _alunni if _chiave in a[:2])
_k = next(k for k, r in enumerate(_righe) if r.endswith(_chiave) and k > 3)
_vero(_righe[_k - 1] == _righe[_k - 3] == "", _NOME, "la scheda trovata cambia forma")
SCHERMATA_CHIAVE = "\n".join(_righe[:_k - 3])
INVITO_CHIAVE = _senza_tab(_righe[_k - 4])
TROVATO = "\n" + "\n".join(_righe[_k - 3:_k]) + "\n"
ETICHETTE_RICERCA = _scheda(_righe, _k, _trovato, _NOME)
_vero(ETICHETTE_RICERCA[1:] == ETICHETTE_ELENCO[1:], _NOME, "nome, classe e voto hanno altre etichette")
_dopo = _righe[_k + 4:]
_vero(len(_dopo) == 4 and _dopo[0] == _dopo[2] == "", _NOME, "dopo la scheda trovata cambia forma")
_vero(_dopo[3].startswith("\t"), _NOME, "la domanda di un'altra ricerca cambia forma")
# Quanti trovati su quanti, fino alla tabulazione della riga dopo (la domanda o il consiglio).
TROVATI = "\n" + _con_numeri("\n".join(_dopo[:3]), 2, _NOME) + "\n\t"
ANCORA = _dopo[3][1:]


def trovati(quanti, su):
    """La riga dei trovati, come a video."""
    return TROVATI.strip() % (quanti, su)


# La schermata di chiusura fino ai crediti, che vengono dalla compilazione.
_k = _s[15].index(next(r for r in _s[15].split("\n") if r.strip()))
FINE = _s[15][:_s[15].index("\n", _k) + 1]
TERMINATO = FINE.strip()

# -- un nome della scuola troppo lungo: il messaggio, poi di nuovo la schermata
_NOME = "testo_troppo_lungo"
_battuto, _s = _sessione(_NOME)
_vero(_s[1].startswith(SCHERMATA_SCUOLA) and _s[1].endswith(SCHERMATA_SCUOLA)
      and len(_s[1]) > 2 * len(SCHERMATA_SCUOLA), _NOME, "il nome troppo lungo cambia forma")
_TROPPO = _con_numeri(_s[1][len(SCHERMATA_SCUOLA):-len(SCHERMATA_SCUOLA)], 1, _NOME)


def troppo_lungo(n):
    """Il messaggio di un testo oltre n caratteri, con gli a capo intorno."""
    return _TROPPO % n


# -- una scelta che non c'e' al menu
_NOME = "scelta_non_consentita"
_battuto, _s = _sessione(_NOME)
_piene = [r for r in _s[3].split("\n") if r.strip()]
_vero(len(_piene) == 2 and _senza_tab(_piene[1]) == PAUSA, _NOME, "la scelta non consentita cambia forma")
SCELTA_NON_CONSENTITA = _piene[0].strip()

# -- un numero di alunni non valido
_NOME = "numero_non_valido"
_battuto, _s = _sessione(_NOME)
_vero(_s[4].startswith(SCHERMATA_NUMERO + "\n"), _NOME, "il numero non valido cambia forma")
_piene = [r for r in _s[4][len(SCHERMATA_NUMERO):].split("\n") if r.strip()]
NUMERO_NON_VALIDO = _piene[0].strip()

# -- una ricerca che non trova nulla: il consiglio prima della domanda
_NOME = "elenco_vuoto"
_battuto, _s = _sessione(_NOME)
_ricerca = [x for x in _s if x.startswith(SCHERMATA_CHIAVE)]
_vero(_ricerca, _NOME, "manca la ricerca")
_dopo = _ricerca[0][len(SCHERMATA_CHIAVE):]
_inizio = TROVATI % (0, 0)
_vero(_dopo.startswith(_inizio) and _dopo.endswith(ANCORA), _NOME, "la ricerca senza trovati cambia forma")
NESSUNO = _dopo[len(_inizio):-len(ANCORA)]

del _battuto, _s, _righe, _k, _piene, _coda, _resto, _elenco, _chiave, _trovato, _dopo, _ricerca
del _inizio, _inviti, _alunni, _in_fila, _NOME
