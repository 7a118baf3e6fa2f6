// Where a text of the vocabulary tables comes from: a language line, a fixed text, a line followed
// by a fixed text, or two lines joined by ": ". The generated look-ups hand out constant records.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "settings/lang/idioma_gps.h"

struct TFuenteTexto {
    int seccion = -1;  // position of the section, -1 for a fixed text only
    int linea = 0;
    int seccion2 = -1;  // second line, joined by ": "
    int linea2 = 0;
    const char* fijo = nullptr;  // appended after the line(s); the whole text without a line
};

// Appends the text of the source in the current language to t.
void Anyade_Texto_Fuente(const TFuenteTexto& f, DString& t);
