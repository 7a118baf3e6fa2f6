// Kept apart from the coordinate headers: the drawing helpers declare a map position of their own
// under the coordinate subsystem's class name.
#include "elements/campos/texto_rico.h"

#include "graphics/doc/documento_dibujo.h"

void Texto_A_RichText(DString& out, const char* texto) {
    out = texto ? texto : "";
    Html_a_TextoRico(out, true);
}
