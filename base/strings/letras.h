// Per-code-page letter rules: capitals, small letters, plain base letters and the special letters
// a plain letter stands for. These are the built-in rules (Western, Turkish, Hebrew, Arabic) used
// when a code page has no loaded table, and the Unicode rules used for UTF-8 text.
#pragma once
#include <cstdint>

// Built-in byte rules. Western serves every code page other than 1254, 1255 and 1256.
unsigned char Regla_Simplifica(unsigned char b, int cp, bool estricta);
unsigned char Regla_Mayuscula(unsigned char b, int cp, bool extendida);
unsigned char Regla_Minuscula(unsigned char b, int cp, bool extendida);

// Unicode rules, character by character.
uint32_t Unicode_Mayuscula(uint32_t c);
uint32_t Unicode_Minuscula(uint32_t c);
uint32_t Unicode_Simplifica(uint32_t c, bool estricta);

// Letter expansion: the special letters a plain letter stands for, 0 to 2 of them (the Western
// bytes, or the Unicode characters). Returns their number.
int Expansion_Western(unsigned char letra, unsigned char out[2]);
int Expansion_Unicode(uint32_t letra, uint32_t out[2]);
