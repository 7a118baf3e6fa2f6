// Conversion between UTF-16 and the byte code pages of DString texts.
#pragma once
#include "base/strings/dstring.h"

// The UTF-16 text converted into the code page (argument rule applies); the result is tagged with it.
void Convierte_UTF16_a_Codepage(const char16_t* u, int cp, DString& out);
// The text, read in code page 'de', rewritten in code page 'a'; the tag becomes 'a'.
void Convierte_Codepage(DString& s, int de, int a);

// Single code points. A byte the code page does not map gives 0xFFFD; a code point the page
// cannot hold gives '?'.
char16_t Codepage_a_UTF16(unsigned char c, int cp);
// Encodes one code point in UTF-8 into out (room for 4 bytes); returns the byte count.
int UTF8_Codifica(uint32_t cp, char* out);
// Decodes one UTF-8 sequence at s (len bytes available); returns the bytes used, and U+FFFD
// with 1 byte for a malformed sequence.
int UTF8_Decodifica(const unsigned char* s, int len, uint32_t& cp);
