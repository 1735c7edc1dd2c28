"""Quello che hanno in comune gli script di prova: l'errore, il controllo e l'esecuzione
dei casi, che chiude con la riga "N passed, M failed"."""


class Errore(Exception):
    pass


def controlla(condizione, messaggio):
    if not condizione:
        raise Errore(messaggio)


def esegui(casi, scelti, *argomenti):
    """Esegue i casi scelti (tutti se nessuno) con gli argomenti; 1 se uno fallisce."""
    passati = falliti = 0
    for nome in scelti or list(casi):
        try:
            casi[nome](*argomenti)
            passati += 1
            print("ok      %s" % nome)
        except Errore as e:
            falliti += 1
            print("FALLITO %s: %s" % (nome, e))
    print("%d passed, %d failed" % (passati, falliti))
    return 1 if falliti else 0
