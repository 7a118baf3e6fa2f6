// The texts of the address search: UTF-8 capitals and characters counted by code point, the
// character a keyboard key stands for, and the recent-city entries of the settings.
#pragma once
#include "app/pages/common/texto_utf8.h"
#include "base/strings/dstring.h"

class TGeoCode;

// The text with every letter in capitals, code point by code point.
DString Mayusculas_UTF8(const DString& texto);
// A translated language line's long form: a field name's line holds long|medium|short.
DString Forma_Larga(const DString& texto);
// Cuts the last code point off the text and answers it (empty for an empty text).
DString Quita_Ultimo_Caracter(DString& texto);
// A keyboard command "key" followed by a UTF-16 code, decimal: true, with the character as UTF-8
// (empty when the code is no character on its own: 0, a surrogate half, above 0xFFFF). False for
// any other command.
bool Caracter_De_Tecla(const DString& comando, DString& caracter);

// A recent city as "Recent_Cities" keeps it: with a country, country, city, area id, postcode,
// district and region path joined by "\" (a "\" inside a field is dropped); without one, the city.
DString Entrada_Ciudad_Reciente(const TGeoCode& g);
// The geocode of such an entry: a plain one gives the city; a joined one its fields, as many as it
// holds. An area id that is not a decimal number reads 0.
void Lee_Ciudad_Reciente(const char* entrada, TGeoCode& g);
