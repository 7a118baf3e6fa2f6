// Drawing and document helpers of the map, element and viewer subsystems: the picture and caption
// of a map header, HTML and XHTML into the system's rich-text markup, and the keyboard cross-hair
// that picks a point of the map view with the arrow keys.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"

class IDC;
class TItemXML;

// The fields of a map header that its caption drawing reads (the map catalogue owns the rest).
struct TCabeceraMapa {
    enum : unsigned { PINTA_IMAGEN = 2, PINTA_TEXTO = 4 };
    unsigned flags_impresora = 0;
    int flags_pantalla = 0;
    DString texto;
    TDibIG imagen;

    // Draws the picture and the caption in the bottom-left corner of the view.
    void Pinta(IDC& dc);
};

// What an image element has given so far.
struct TEstadoImagenHtml {
    bool modo = false;    // inside an IMG element
    bool fuente = false;  // SRC was given
    int ancho = 0;
    int alto = 0;
};

// The text, parsed as XML (wrapped in <html> when its root is something else), becomes rich text.
// A text that does not parse becomes the parser's error text, or stays as it is with 'mantener'.
void Html_a_TextoRico(DString& texto, bool mantener);
void Html_Elemento_a_TextoRico(DString& out, const TItemXML& e);
void Html_Atributo_a_TextoRico(DString& out, const TItemXML& a, DString& cierre, TEstadoImagenHtml& imagen);
void Html_String_a_TextoRico(DString& out, const char* html);
// A "txt", "htm", "html" or "xhtml" file as rich text; plain texts get their pictures' paths made
// relative to the file's folder. An unreadable file gives an empty text.
void Fichero_a_TextoRico(DString& out, const char* fichero);
void TextoRico_Imagenes_Relativas(DString& texto, const char* fichero);

// The map position under the cross-hair, as the map viewer's conversion gives it. Its own name:
// the coordinate subsystem's position class lies above this library.
struct TPuntoCruz {
    double x = 0, y = 0;
    bool vacio = true;
};

// The map context's conversion of a screen point to a map position (installed by the map viewer);
// false when the point has no coordinate. Until one is installed no point has one.
using FuncionPixelACoord = bool (*)(IDC& dc, const TPointIG& p, TPuntoCruz& out);
void SetPixelACoord(FuncionPixelACoord f);

class TCursorCruz {
public:
    TCursorCruz() = default;
    void Centra(IDC& dc);
    void Pinta(IDC& dc);
    // Arrow keys (37 to 40) move the point 5 pixels; false for any other key.
    bool Mueve(IDC& dc, int tecla);

    bool activo = false;
    TPuntoCruz posicion;
    TPointIG punto;
};
