#!/usr/bin/env python3
"""L'icona di registro.exe: un registro chiuso, con la costola, l'etichetta, il taglio delle
pagine e un segnalibro. Disegnata qui, a 16, 32, 48 e 256 punti, con la sola libreria standard:
la compilazione usa doc/registro.ico, scritto da questo programma, e non chiede strumenti per
le immagini.

Uso: strumenti/icona.py doc/registro.ico              riscrive l'icona
     strumenti/icona.py --controlla doc/registro.ico  controlla che sia quella disegnata qui
"""

import struct
import sys
import zlib

MISURE = (16, 32, 48, 256)
# Fino a 48 punti l'immagine va come bitmap, come la vuole ogni Windows; a 256 come PNG,
# che Windows legge da Vista in poi e che tiene l'icona piccola.
PNG_DA = 256

COPERTINA = (0x24, 0x50, 0x8F)
BORDO = (0x12, 0x2C, 0x55)
COSTOLA = (0x18, 0x3A, 0x6B)
ORO = (0xD9, 0xA9, 0x3A)
PAGINE = (0xF4, 0xEF, 0xE1)
TAGLIO = (0xB8, 0xAE, 0x94)
ETICHETTA = (0xFB, 0xF8, 0xEE)
RIGHE = (0x6E, 0x7F, 0x99)
NASTRO = (0xC0, 0x39, 0x2B)


def figure(n):
    """Le figure a n punti, dal fondo in su: (colore, dentro(x, y)) in punti. I bordi cadono
    sui punti interi, cosi' anche a 16 punti l'icona resta netta."""
    def a(v):  # una frazione del lato, sul punto intero piu' vicino
        return round(v * n)

    def spessore(v):
        return max(1, round(v * n))

    def rettangolo(x0, y0, x1, y1, raggio=0.0):
        def dentro(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            if raggio <= 0:
                return True
            cx = min(max(x, x0 + raggio), x1 - raggio)
            cy = min(max(y, y0 + raggio), y1 - raggio)
            return (x - cx) ** 2 + (y - cy) ** 2 <= raggio ** 2
        return dentro

    f = []
    b = spessore(0.02)  # il bordo della copertina
    raggio = 0.0 if n < 64 else 0.035 * n  # piu' piccolo di un paio di punti sarebbe una macchia

    # Le pagine, a destra della copertina: il registro e' spesso.
    px0, px1, py0, py1 = a(0.70), a(0.92), a(0.10), a(0.90)
    f.append((BORDO, rettangolo(px0, py0, px1, py1)))
    f.append((PAGINE, rettangolo(px0, py0 + b, px1 - b, py1 - b)))
    if n >= 48:
        passo = max(4, round(0.045 * n))
        for y in range(py0 + b + passo, py1 - b - 1, passo):
            f.append((TAGLIO, rettangolo(px0, y, px1 - b, y + spessore(0.006))))

    # La copertina, con la costola a sinistra e due fasce d'oro.
    cx0, cx1, cy0, cy1 = a(0.10), a(0.80), a(0.05), a(0.95)
    f.append((BORDO, rettangolo(cx0, cy0, cx1, cy1, raggio)))
    f.append((COPERTINA, rettangolo(cx0 + b, cy0 + b, cx1 - b, cy1 - b, max(0.0, raggio - b))))
    sx1 = a(0.26)
    f.append((COSTOLA, rettangolo(cx0 + b, cy0 + b, sx1, cy1 - b, max(0.0, raggio - b))))
    f.append((BORDO, rettangolo(sx1, cy0 + b, sx1 + spessore(0.012), cy1 - b)))
    fascia = spessore(0.04)
    for y in (a(0.17), a(0.79)):
        f.append((ORO, rettangolo(cx0 + b, y, sx1, y + fascia)))

    # L'etichetta, con le righe di quello che c'e' scritto. A 16 punti senza bordo e con una
    # riga sola: ogni punto conta.
    ex0, ex1, ey0, ey1 = a(0.36), a(0.70), a(0.18), a(0.44)
    e = b if n >= 32 else 0
    f.append((BORDO, rettangolo(ex0, ey0, ex1, ey1)))
    f.append((ETICHETTA, rettangolo(ex0 + e, ey0 + e, ex1 - e, ey1 - e)))
    if n < 32:
        f.append((RIGHE, rettangolo(ex0 + 1, ey0 + 2, ex1 - 1, ey0 + 3)))
    else:
        righe = (0.34, 0.5, 0.66) if n >= 48 else (0.38, 0.62)
        for k, r in enumerate(righe):
            y = ey0 + round(r * (ey1 - ey0)) - spessore(0.025) // 2
            fine = ex1 - b - round(0.05 * n) - (round(0.06 * n) if k == len(righe) - 1 else 0)
            f.append((RIGHE, rettangolo(ex0 + b + round(0.04 * n), y, fine, y + spessore(0.025))))

    # Il segnalibro che esce in basso, con la coda a V.
    nx0, nx1 = a(0.56), a(0.66)
    centro, punta = (nx0 + nx1) / 2, a(0.995)
    tacca = 0.045 * n if n >= 32 else 0.0

    def nastro(x, y):
        if not (nx0 <= x < nx1 and cy1 - b <= y < punta):
            return False
        return y < punta - tacca + abs(x - centro) * 2 * tacca / (nx1 - nx0)

    f.append((NASTRO, nastro))
    return f


def disegna(n):
    """L'immagine di n per n punti: righe dall'alto, ogni punto (r, g, b, a), con i bordi
    sfumati dove una figura copre solo una parte del punto."""
    campioni = 4 if n < 256 else 3
    figs = figure(n)
    immagine = []
    for py in range(n):
        riga = []
        for px in range(n):
            somma = [0.0, 0.0, 0.0, 0.0]
            for sy in range(campioni):
                y = py + (sy + 0.5) / campioni
                for sx in range(campioni):
                    x = px + (sx + 0.5) / campioni
                    colore = None
                    for c, dentro in figs:
                        if dentro(x, y):
                            colore = c
                    if colore is not None:
                        for k in range(3):
                            somma[k] += colore[k]
                        somma[3] += 1
            coperti = somma[3]
            if coperti == 0:
                riga.append((0, 0, 0, 0))
            else:
                riga.append(tuple(round(somma[k] / coperti) for k in range(3))
                            + (round(255 * coperti / campioni ** 2),))
        immagine.append(riga)
    return immagine


def bitmap(immagine):
    """L'immagine come la tiene un .ico: intestazione BITMAPINFOHEADER, i punti in BGRA dal
    basso e la maschera di un bit per punto, 1 dove l'icona e' trasparente."""
    n = len(immagine)
    colori = b"".join(bytes((b, g, r, a)) for riga in reversed(immagine) for r, g, b, a in riga)
    per_riga = (n + 31) // 32 * 4
    maschera = b""
    for riga in reversed(immagine):
        bits = 0
        for r, g, b, a in riga:
            bits = bits << 1 | (a == 0)
        bits <<= per_riga * 8 - n
        maschera += bits.to_bytes(per_riga, "big")
    testa = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(colori) + len(maschera),
                        0, 0, 0, 0)
    return testa + colori + maschera


def png(immagine):
    """L'immagine come PNG RGBA, ogni riga senza filtro."""
    n = len(immagine)
    grezzo = b"".join(b"\0" + b"".join(bytes(p) for p in riga) for riga in immagine)

    def pezzo(tipo, dati):
        return (struct.pack(">I", len(dati)) + tipo + dati
                + struct.pack(">I", zlib.crc32(tipo + dati) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + pezzo(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
            + pezzo(b"IDAT", zlib.compress(grezzo, 9)) + pezzo(b"IEND", b""))


def ico(immagini):
    """Il file .ico con un'immagine per misura, dalla piu' piccola."""
    dati = [png(i) if len(i) >= PNG_DA else bitmap(i) for i in immagini]
    testa = struct.pack("<HHH", 0, 1, len(dati))
    posto = 6 + 16 * len(dati)
    voci = b""
    for immagine, d in zip(immagini, dati):
        n = len(immagine)
        voci += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(d), posto)
        posto += len(d)
    return testa + voci + b"".join(dati)


def leggi_ico(contenuto):
    """{misura: immagine} da un .ico scritto come qui sopra (bitmap a 32 bit, o PNG RGBA
    senza filtri), per confrontarne i punti e non i byte dello zlib di chi l'ha scritto."""
    _, tipo, quante = struct.unpack_from("<HHH", contenuto, 0)
    if tipo != 1:
        sys.exit("non e' un .ico")
    letto = {}
    for k in range(quante):
        l, _, _, _, _, bit, misura, posto = struct.unpack_from("<BBBBHHII", contenuto, 6 + 16 * k)
        n = l or 256
        d = contenuto[posto:posto + misura]
        if d.startswith(b"\x89PNG"):
            idat, q = b"", 8
            while q < len(d):
                lunghezza, = struct.unpack_from(">I", d, q)
                if d[q + 4:q + 8] == b"IDAT":
                    idat += d[q + 8:q + 8 + lunghezza]
                q += 12 + lunghezza
            grezzo = zlib.decompress(idat)
            passo = 1 + 4 * n
            if any(grezzo[r * passo] != 0 for r in range(n)):
                sys.exit("PNG a %d punti con filtri: non e' quello scritto qui" % n)
            letto[n] = [[tuple(grezzo[r * passo + 1 + 4 * c:r * passo + 5 + 4 * c]) for c in range(n)]
                        for r in range(n)]
        else:
            if bit != 32:
                sys.exit("bitmap a %d punti con %d bit" % (n, bit))
            colori = d[40:40 + 4 * n * n]
            righe = [[(colori[4 * (r * n + c) + 2], colori[4 * (r * n + c) + 1],
                       colori[4 * (r * n + c)], colori[4 * (r * n + c) + 3]) for c in range(n)]
                     for r in range(n)]
            letto[n] = list(reversed(righe))
    return letto


def main():
    argomenti = sys.argv[1:]
    controlla = argomenti[:1] == ["--controlla"]
    if controlla:
        argomenti = argomenti[1:]
    if len(argomenti) != 1:
        sys.exit(__doc__)
    immagini = [disegna(n) for n in MISURE]
    if controlla:
        letto = leggi_ico(open(argomenti[0], "rb").read())
        if sorted(letto) != list(MISURE):
            sys.exit("%s: misure %r, attese %r" % (argomenti[0], sorted(letto), list(MISURE)))
        for n, immagine in zip(MISURE, immagini):
            if letto[n] != immagine:
                sys.exit("%s: l'immagine a %d punti non e' quella disegnata da strumenti/icona.py"
                         % (argomenti[0], n))
        print("%s: l'icona disegnata da strumenti/icona.py, a %s punti"
              % (argomenti[0], ", ".join(map(str, MISURE))))
        return
    with open(argomenti[0], "wb") as f:
        f.write(ico(immagini))


if __name__ == "__main__":
    main()
