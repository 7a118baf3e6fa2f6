// The lists of data fields the status bar and the data panels show: groups separated by ";", field
// numbers inside a group separated by ",". One codec reads and writes them for every user.
#pragma once
#include <cstdint>
#include <vector>

#include "base/strings/dstring.h"

// The field standing for an empty group between two others.
constexpr int32_t kCampoVacio = 86;

// Groups of field numbers; a word that is not a whole number within int32 is left out.
std::vector<std::vector<int32_t>> Lee_Lista_Campos(const char* texto);
DString Escribe_Lista_Campos(const std::vector<std::vector<int32_t>>& grupos);
// The list without field b in any group; a middle group it empties becomes kCampoVacio.
DString Quita_Campo_Lista(const char* texto, int32_t b);
