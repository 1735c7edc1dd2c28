# La prova che prende il posto di quelle che non si possono compilare: fallisce con TESTO.
message(FATAL_ERROR "${TESTO}")
