// Counting the characters of a UTF-8 text, as the pages' length rules count them.
#pragma once
#include "base/strings/dstring.h"

// The code points of a UTF-8 text; a byte that starts no character counts as one.
int Puntos_Codigo_UTF8(const DString& texto);
