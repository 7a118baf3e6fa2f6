// The line layout walk shared by the bitmap and TrueType renderers: it measures a UTF-16 text,
// wraps it at break characters (replacing the break by a line feed), cuts an overflowing line with
// "...", honours a line limit, and puts right-to-left texts in display order. The text is changed
// in place; its length never changes.
#pragma once
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/strings/dustring.h"

// Text format flags of every text operation.
enum : int {
    kTextoCentro = 0x1,
    kTextoDerecha = 0x2,
    kTextoCentroVertical = 0x4,
    kTextoAbajo = 0x8,
    kTextoPartePalabras = 0x10,
    kTextoUnaLinea = 0x20,
    kTextoSoloMide = 0x400,
    kTextoPuntos = 0x40000,
    kTextoJustifica = 0x800000,
};

// What the walk asks of the renderer, glyph by glyph.
class TLayoutGlifos {
  public:
    virtual ~TLayoutGlifos() = default;
    // The glyph of c: false when the font has none. avance: how far the pen moves; desborde: the
    // measure that must fit before the maximum width; izquierda: the bitmap's left bearing, taken
    // off the first glyph of every line.
    virtual bool Glifo(char16_t c, int& avance, int& desborde, int& izquierda) = 0;
    // Pair kerning applied to the pen before the glyph c that follows p.
    virtual void Kerning(char16_t p, char16_t c, int ancho, int& x) {
        (void)p, (void)c, (void)ancho, (void)x;
    }
    // The height of one line and its descent with the current style.
    virtual int AltoLinea() = 0;
    virtual int Descenso() { return 0; }
    // How much the widest width grows for a character the font lacks.
    virtual int AnchoAusente() { return 0; }
    // The width of "..." in the same font.
    virtual int AnchoPuntos() = 0;
    // A markup tag starting at i: the number of characters it takes (0: no tag there); a tag that
    // stands for a character gives it in sustituto, the walk then treats the tag as that character.
    virtual int Etiqueta(const char16_t* t, int i, int n, char16_t& sustituto) {
        (void)t, (void)i, (void)n, (void)sustituto;
        return 0;
    }
    // How far the pen moves for the tag just read (an inline image).
    virtual int AvanceEtiqueta() { return 0; }
    // Where a line that starts at top y begins (a picture floating at the left pushes it right).
    virtual int Sangria(int y) {
        (void)y;
        return 0;
    }
    // The bottom of the lowest floating picture (0: none).
    virtual int FondoFlotante() { return 0; }
    // The pen after a tab at x (renderers without tab stops answer x).
    virtual int Tabulador(int x) { return x; }
};

// The per-line lists the walk can fill.
struct TLineasLayout {
    std::vector<int> anchos;
    std::vector<int> espacios;
    std::vector<bool> saltos;  // ended by a line feed or by the end of the text (not wrapped)
    std::vector<int> altos;
    std::vector<int> descensos;
    void Vacia() {
        anchos.clear();
        espacios.clear();
        saltos.clear();
        altos.clear();
        descensos.clear();
    }
};

struct TParametrosLayout {
    int flags = 0;
    int ancho_max = 0;          // 0 or less: no limit
    int limite = -1;            // line limit, -1: none
    int relleno_puntos = 0;     // extra room beside "..."
    bool rtl = false;           // right-to-left language: shape, and reverse for display
    bool formas_arabes = true;  // shape Arabic before the walk (with rtl)
};

// Lays t out (changed in place) and answers (widest width, height).
TSizeIG Layout_Texto(DUString& t, const TParametrosLayout& p, TLayoutGlifos& g, TLineasLayout* lineas);

// Break characters: a line wraps after them.
bool Es_Caracter_Corte(char16_t c);
