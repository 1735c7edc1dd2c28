// Le codifiche dei caratteri di un terminale, e i caratteri di controllo di un testo come si
// mostrano: un controllo in un nome non deve muovere il cursore, cambiare il titolo o lasciare
// il terminale in un altro modo. Il testo tenuto non cambia: cambia solo quello che va a video.
#pragma once

#include <cstddef>
#include <cstdint>

/// La codifica dei caratteri del terminale, per quel che serve a tastiera e video.
struct Codifica {
  /// Vero se ogni byte e' un carattere (ISO-8859, CP125x, KOI8...); falso per UTF-8.
  bool a_un_byte = false;
  /// Bit k acceso: il byte 0x80+k e' un controllo (o non e' definito) in questa codifica.
  std::uint32_t controlli_alti = 0;
};

/// La codifica dal suo nome come lo da' nl_langinfo(CODESET) o il suffisso di una lingua
/// ("UTF-8", "ISO-8859-15", "iso88591", "CP1252", "KOI8-R"); UTF-8 se il nome e' un altro.
Codifica codifica_da_nome(const char* nome);

/// La codifica di una tabella codici di Windows (GetConsoleOutputCP).
Codifica codifica_da_tabella(unsigned int tabella);

/// Quanti byte da s sono un carattere che a video va mostrato in altro modo: un controllo
/// C0 (tranne la tabulazione) o DEL, un controllo C1 o un controllo della direzione del
/// testo. 0 se il carattere in s si scrive com'e' (o s e' finito).
std::size_t controllo_in(const char* s, Codifica codifica);

/// Vero se il carattere intero di n byte in s e' un controllo C1 o della direzione del
/// testo: la modifica della riga non lo inserisce, perche' lo mostrerebbe com'e'.
bool controllo_da_non_inserire(const char* s, std::size_t n, Codifica codifica);

/// Scrive in dest (almeno 3 byte) la forma visibile del controllo di n byte in s: "^[",
/// "^?" per C0 e DEL, "?" per gli altri. Restituisce quanti byte.
std::size_t forma_visibile(const char* s, std::size_t n, char* dest);
