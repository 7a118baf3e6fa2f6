#pragma once
// Language texts that carry a value ("File %s exists. Replace it?") are translated by users, so
// they are never handed to printf: a stray or missing placeholder must not read an argument that
// is not there.
#include "base/strings/dstring.h"

// The text with its first "%s" or "%d" replaced by the value and each "%%" made one "%". Any
// other "%" and any later placeholder stay as written. A text without a placeholder gets the
// value appended, after a blank unless it ends in one.
DString Formatea_Texto_Idioma(const DString& texto, const DString& valor);
// The same with a number written in decimal.
DString Formatea_Texto_Idioma(const DString& texto, int valor);
