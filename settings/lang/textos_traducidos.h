// Texts built from a template holding language references (a section letter and a line number in
// braces): code registers them once and Retraduce_Textos translates every one again after a language
// change.
#pragma once
#include "base/strings/dstring.h"

class TIdiomaDef;

// Translates the template into the text now and keeps the pair until Quita_Texto_Traducido. The
// text must outlive its registration.
void Registra_Texto_Traducido(DString& texto, const char* plantilla);
void Quita_Texto_Traducido(DString& texto);
// Every registered text from its template, with the process's language definition.
void Retraduce_Textos();
// The same with a given definition (tests).
void Retraduce_Textos(const TIdiomaDef* definicion);
int Numero_Textos_Traducidos();
