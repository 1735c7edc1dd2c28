#!/usr/bin/env python3
"""Controlla le risorse di registro.exe: il manifesto (asInvoker e Windows 10 e 11, come dice
LEGGIMI.txt, nulla di piu'), la versione (VERSIONINFO), con i valori attesi dati sulla riga di
comando, e l'icona, che deve essere quella del file ICONA a 16, 32, 48 e 256 punti.

Uso: risorse-exe.py REGISTRO.EXE VERSIONE DESCRIZIONE ORIGINE ICONA
ORIGINE e' quello che registro.exe --version dice tra parentesi ("commit ...", "senza git").
"""

import struct
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
MISURE = [16, 32, 48, 256]
SISTEMI = {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}  # supportedOS: Windows 10, anche per l'11
ELEMENTI = {"assembly", "trustInfo", "security", "requestedPrivileges",
            "requestedExecutionLevel", "compatibility", "application", "supportedOS"}


def risorse(pe):
    """{(tipo, nome, lingua): byte} dalla sezione .rsrc."""
    e = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[e:e + 4] != b"PE\0\0":
        sys.exit("non e' un eseguibile PE")
    sezioni, = struct.unpack_from("<H", pe, e + 6)
    opzionale, = struct.unpack_from("<H", pe, e + 20)
    for i in range(sezioni):
        nome, _, va, _, dove = struct.unpack_from("<8sIIII", pe, e + 24 + opzionale + 40 * i)
        if nome.rstrip(b"\0") == b".rsrc":
            break
    else:
        sys.exit("registro.exe non ha risorse")

    def voci(off):
        nomi, numeri = struct.unpack_from("<HH", pe, dove + off + 12)
        for j in range(nomi + numeri):
            ident, valore = struct.unpack_from("<II", pe, dove + off + 16 + 8 * j)
            yield ident, valore & 0x7FFFFFFF

    trovate = {}
    for tipo, a in voci(0):
        for nome, b in voci(a):
            for lingua, c in voci(b):
                rva, misura = struct.unpack_from("<II", pe, dove + c)
                inizio = dove + rva - va
                trovate[(tipo, nome, lingua)] = pe[inizio:inizio + misura]
    return trovate


def allinea(k):
    return (k + 3) & ~3


def blocco(d, o):
    """Un blocco di VERSIONINFO: (chiave, valore, figli, fine)."""
    lunghezza, lval, tipo = struct.unpack_from("<HHH", d, o)
    fine = min(o + lunghezza, len(d))
    k = o + 6
    while d[k:k + 2] != b"\0\0":
        k += 2
    chiave = d[o + 6:k].decode("utf-16-le")
    k = allinea(k + 2)
    n = 2 * lval if tipo == 1 else lval
    valore = d[k:k + n]
    if tipo == 1:
        valore = valore.decode("utf-16-le").rstrip("\0")
    k = allinea(k + n)
    figli = []
    while k + 6 <= fine:
        figlio = blocco(d, k)
        figli.append(figlio)
        k = allinea(figlio[3])
    return chiave, valore, figli, fine


def controlla_icona(trovate, file_icona):
    """Un solo gruppo di icone, con le immagini del file .ico byte per byte, e nulla di piu'."""
    gruppi = [v for (t, _, _), v in trovate.items() if t == RT_GROUP_ICON]
    if len(gruppi) != 1:
        sys.exit("registro.exe deve avere un gruppo di icone, non %d" % len(gruppi))
    immagini = {n: v for (t, n, _), v in trovate.items() if t == RT_ICON}
    ico = open(file_icona, "rb").read()
    _, tipo, quante = struct.unpack_from("<HHH", gruppi[0], 0)
    _, tipo_ico, quante_ico = struct.unpack_from("<HHH", ico, 0)
    if tipo != 1 or tipo_ico != 1 or quante != quante_ico or len(immagini) != quante:
        sys.exit("icona: %d immagini nel gruppo, %d nelle risorse, %d in %s"
                 % (quante, len(immagini), quante_ico, file_icona))
    misure = []
    for k in range(quante):
        l, a, _, _, _, bit, misura, ident = struct.unpack_from("<BBBBHHIH", gruppi[0], 6 + 14 * k)
        _, _, _, _, _, _, misura_ico, posto = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * k)
        n = l or 256
        if l != a or bit != 32 or immagini.get(ident) != ico[posto:posto + misura_ico]:
            sys.exit("icona: l'immagine %d (%dx%d, %d bit) non e' quella di %s" % (k, n, a or 256, bit, file_icona))
        misure.append(n)
    if misure != MISURE:
        sys.exit("icona: misure %r, attese %r" % (misure, MISURE))
    print("icona: quella di %s, a %s punti e 32 bit" % (file_icona, ", ".join(map(str, misure))))


def main():
    exe, versione, descrizione, origine, icona = sys.argv[1:6]
    trovate = risorse(open(exe, "rb").read())
    tipi = sorted({t for t, _, _ in trovate})
    if tipi != [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST]:
        sys.exit("registro.exe deve avere solo icona, versione e manifesto, non i tipi %r" % tipi)
    controlla_icona(trovate, icona)

    manifesto = [v for (t, _, _), v in trovate.items() if t == RT_MANIFEST]
    radice = ET.fromstring(manifesto[0])
    elementi = {el.tag.split("}")[1] for el in radice.iter()}
    livelli = [el.get("level") for el in radice.iter() if el.tag.endswith("requestedExecutionLevel")]
    sistemi = {el.get("Id") for el in radice.iter() if el.tag.endswith("supportedOS")}
    if elementi != ELEMENTI or livelli != ["asInvoker"] or sistemi != SISTEMI:
        sys.exit("manifesto non atteso: %r %r %r" % (elementi, livelli, sistemi))
    print("manifesto: asInvoker, Windows 10 e 11")

    versioni = [v for (t, _, _), v in trovate.items() if t == RT_VERSION]
    chiave, fisso, figli, _ = blocco(versioni[0], 0)
    numeri = [int(x) for x in versione.split(".")] + [0]
    _, _, alto, basso = struct.unpack_from("<IIII", fisso, 0)
    if chiave != "VS_VERSION_INFO" or [alto >> 16, alto & 0xFFFF, basso >> 16] != numeri[:3]:
        sys.exit("VERSIONINFO: %r, versione %x.%x" % (chiave, alto, basso))
    testi = {}
    for nome, _, tabelle, _ in figli:
        if nome == "StringFileInfo":
            for _, _, stringhe, _ in tabelle:
                testi.update({k: v for k, v, _, _ in stringhe})
    attesi = {
        "ProductName": "registro",
        "FileDescription": descrizione,
        "FileVersion": versione,
        "ProductVersion": "%s (%s)" % (versione, origine),
        "OriginalFilename": "registro.exe",
    }
    for nome, valore in attesi.items():
        if testi.get(nome) != valore:
            sys.exit("VERSIONINFO: %s e' %r, atteso %r" % (nome, testi.get(nome), valore))
    if "GPL-3.0-or-later" not in testi.get("LegalCopyright", ""):
        sys.exit("VERSIONINFO: LegalCopyright senza GPL-3.0-or-later: %r" % testi.get("LegalCopyright"))
    for nome in sorted(testi):
        print("%s: %s" % (nome, testi[nome]))


if __name__ == "__main__":
    main()
