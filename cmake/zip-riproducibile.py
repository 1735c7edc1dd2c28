"""Riscrive uno .zip con gli stessi byte a ogni compilazione dello stesso commit.

Uso: zip-riproducibile.py ZIP SOURCE_DATE_EPOCH
I membri in ordine di nome, con la data di SOURCE_DATE_EPOCH in UTC, i modi 644 (755 per
i .exe) e nessun campo in più: quello che scrive CPack porta anche le date di accesso e di
cambiamento dei file, che nessuno fissa.
"""
import io
import sys
import time
import zipfile


def main():
    percorso, epoca = sys.argv[1], int(sys.argv[2])
    # Lo .zip non tiene date prima del 1980.
    data = time.gmtime(max(epoca, 315532800))[:6]
    with zipfile.ZipFile(percorso) as vecchio:
        membri = sorted((m.filename, vecchio.read(m)) for m in vecchio.infolist())
    uscita = io.BytesIO()
    with zipfile.ZipFile(uscita, "w") as nuovo:
        for nome, dati in membri:
            info = zipfile.ZipInfo(nome, date_time=data)
            info.create_system = 3  # Unix: i modi qui sotto valgono
            cartella = nome.endswith("/")
            modo = 0o40755 if cartella else 0o100755 if nome.lower().endswith(".exe") else 0o100644
            info.external_attr = modo << 16 | (0x10 if cartella else 0)
            info.compress_type = zipfile.ZIP_DEFLATED
            nuovo.writestr(info, dati, compresslevel=9)
    with open(percorso, "wb") as f:
        f.write(uscita.getvalue())


if __name__ == "__main__":
    main()
