// The text of one coordinate (a latitude or a longitude) as the coordinate page edits it: which of
// four forms a shown text is in, its digit boxes, and the text composed back from them with its
// range checks. Kept apart from the page so that any text can be tried without a screen.
#pragma once
#include "base/strings/dstring.h"

enum : int {
    kFormaGrados = 0,    // 41.1234567º N
    kFormaMinutos = 1,   // 41º 07.407' N
    kFormaSegundos = 2,  // 41º 07' 24.4" N
    kFormaValor = 3,     // one number, no hemisphere
};

// The boxes of a recognised text. A box with length 0 is hidden.
struct TEntradaCoordenada {
    int forma = kFormaValor;
    bool latitud = false;  // the hemisphere choice is N and S, else E and W
    int hemisferio = 0;    // 0 N or E, 1 S or W
    DString valores[4];
    int largo[4] = {7, 0, 0, 0};
    int ancho_minimo[4] = {110, 0, 0, 0};  // 0 keeps the layout's
    // The unit marks after the boxes; the degree sign is the caller's language text.
    DString unidades[4];
    // The box holds a fraction: it is padded on the right, so that 12.5 stays 12.5.
    bool fraccion[4] = {false, false, false, false};
};

// The form of a shown text, by the marks it holds: a degree sign (U+00BA or U+00B0, in UTF-8 or
// as one byte), a minute apostrophe and a seconds mark (a double quote, or two apostrophes).
int Forma_Coordenada(const DString& texto);

// Recognises the text and fills the boxes, cut and padded to their lengths; grado is the degree
// sign shown after the degrees. A text whose words do not fit its form is taken as one value.
void Reconoce_Coordenada(const DString& texto, const DString& grado, TEntradaCoordenada& e);

// The hemisphere letter of the entry.
const char* Letra_Hemisferio(const TEntradaCoordenada& e);

// The text composed from the boxes in the entry's form, and whether it passes the checks: digits
// only, minutes and seconds below 60, degrees from 0 with the total at most 90 (latitude) or 180
// (longitude); a single value is a signed number of at most 180. The error is empty when it passes.
bool Compone_Coordenada(const TEntradaCoordenada& e, const DString& grado, DString& texto, DString& error);
