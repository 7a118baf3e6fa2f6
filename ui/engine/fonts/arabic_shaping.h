// ShapeArabic: the basic Arabic letters of a UTF-16 text turned, in place, into the presentation
// form that fits their neighbours, with the lam-alef ligature, so that fonts holding the
// presentation forms draw connected script. The length never changes: each ligature leaves one
// space at the end of the text.
#pragma once

void ShapeArabic(char16_t* texto, int longitud);
