// The lane pictures of the guidance: one icon per lane code character, members "li-" + code + ".bmp"
// of "symbols/icons_lanes.zip" in the program folder (letters in lower case, capitals with "S").
#pragma once
#include <string>

class TDibIGyMask;

// The member name of a lane character ("li-b.bmp", "li-bS.bmp").
std::string Miembro_Carril(char16_t caracter);
// The icon from the icon cache; once one is missing, null for every character until Reinicia_Carriles.
TDibIGyMask* GetDibLaneInfoChar(char16_t caracter);
void Reinicia_Carriles();
