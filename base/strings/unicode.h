// Conversion between the byte code pages of DString texts and UTF-16: the own UTF-8 codec, Arabic
// shaping of decoded UTF-8, and the two conversion chains (tables, UTF-8, system, widening).
//
// Output convention of the converters: with no output (or an output size of 0) a converter returns
// the units or bytes needed; with an output it writes the text and a terminator and returns the
// count produced; 0 means it could not convert. Output sizes include the room for the terminator,
// and nothing is ever written past them.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

// ---- UTF-8 ----------------------------------------------------------------------------------
// Own decoder: malformed input gives U+FFFD, never an error.
int UTF8_a_UTF16(const char* bytes, int n, char16_t* out, int out_units);
// Own encoder: a high surrogate without its low one becomes "?".
int UTF16_a_UTF8(const char16_t* u, int n, char* out, int out_bytes);
// One code point read at s, with n bytes available; returns the bytes it took (0 only when n <= 0).
// Malformed input gives U+FFFD, consuming the lead byte and the continuation bytes that matched.
int UTF8_Lee_Caracter(const char* s, int n, uint32_t& cp);
// The same for text that must be well formed (what a user or a file typed): an overlong form, an
// encoded surrogate or a value beyond Unicode also gives U+FFFD, with the bytes it took.
int UTF8_Lee_Caracter_Estricto(const char* s, int n, uint32_t& cp);
// One code point written in 1 to 4 bytes; returns their number.
int UTF8_Escribe_Caracter(uint32_t cp, char* out);
// Whether the byte is a UTF-8 continuation byte (0x80 to 0xBF).
inline bool UTF8_Es_Continuacion(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// ---- Arabic ---------------------------------------------------------------------------------
// Presentation forms back to their base letters.
void Arabe_Normaliza(char16_t* u, int n);
// Contextual forms of the letters, left to right.
void Arabe_Da_Forma(char16_t* u, int n);
// Sets used by both shapers: letters that join to the following letter (A) and letters that join
// only to the preceding one (B).
bool Arabe_Une_Siguiente(uint32_t c);
bool Arabe_Une_Solo_Anterior(uint32_t c);
// Form f of an Arabic letter (U+0621..U+063A, U+0641..U+064A): 0 the letter, 1 isolated, 2 final,
// 3 initial, 4 medial. Any other character is returned unchanged.
char16_t Arabe_Forma(uint32_t letra, int f);

// ---- conversion chains (global registry) ----------------------------------------------------
int CodePage_a_UTF16(int cp, const char* bytes, int n, char16_t* out, int out_units);
int UTF16_a_CodePage(int cp, const char16_t* u, int n, char* out, int out_bytes);

// Code pages written right to left: 1255 and 1256.
bool Es_Codepage_RTL(int cp);
// Names of encodings in XML declarations.
DString Nombre_Codepage_Encoding(int cp);
int Codepage_Encoding(const char* nombre);

// ---- whole texts ----------------------------------------------------------------------------
// The text, read in code page 'de', rewritten in code page 'a' (argument rule; 0 and 1 read as
// 1252); the tag becomes 'a'.
void Convierte_Codepage(DString& s, int de, int a);
// The UTF-16 text converted into the code page; the result is tagged with it.
void Convierte_UTF16_a_Codepage(const char16_t* u, int cp, DString& out);

// Units of a UTF-16 text before its terminator (0 for null).
int UTF16_strlen(const char16_t* u);
