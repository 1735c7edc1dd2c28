#pragma once

/// Mette le schede in uso in ordine di cognome e, a cognome uguale, di nome, byte per
/// byte senza segno (le maiuscole prima delle minuscole). Schede con cognome e nome
/// uguali restano nell'ordine in cui sono state inserite.
void riordino();
