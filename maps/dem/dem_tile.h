// The compressed elevation tile: 16-bit samples coded with a predictive bit-level code, read least
// significant bit first from 32-bit little-endian words.
#pragma once
#include <cstdint>

class TDibIG;

// Decodes into samples (height rows of stride samples); 1 on success. Decoding stops with a
// failure at the data's end, at an invalid block code, at predictors 4 to 7, at predictors 2 and 3
// in the first row, and at a transposed tile that is not square and unpadded.
int Descomprime_Dem16(const uint8_t* datos, int longitud, int ancho, int alto, int stride, int16_t* muestras);
// Into an existing 16-bit bitmap; 1 on success.
int Descomprime_Dib_Dem(const uint8_t* datos, int longitud, TDibIG& dib);
