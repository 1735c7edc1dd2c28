// Le letture delle schermate, dentro la console: come contarne i caratteri.
#pragma once

/// Da chiamare una volta, all'avvio: con una tastiera a un byte (ISO-8859, CP125x) ogni byte
/// battuto e' un carattere e resta com'e', anche dove per caso farebbe UTF-8.
void letture_avvia(bool un_byte_un_carattere);
