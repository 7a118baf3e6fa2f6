// Map header caption, HTML to rich text, files as rich text and the keyboard cross-hair.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/doc/documento_dibujo.h"
#include "graphics/tests/idc_prueba.h"

namespace {

std::string Rico(const char* html) {
    // The text is copied into a std::string before out is destroyed, so callers may keep it.
    DString out;
    Html_String_a_TextoRico(out, html);
    return out.c_str();
}

}  // namespace

// Each row pairs a piece of HTML with the exact rich text expected, including the codes that undo
// a format. Closing codes come out in reverse order of opening, as with the font's colour and
// background.
TEST(TextoRico, ElementosYAtributos) {
    struct {
        const char* html;
        const char* rico;
    } casos[] = {
        {"<b>x</b>", "\\quorvrichtext;\\b;x\\-b;"},
        {"<html><p align=\"center\">t</p></html>", "\\quorvrichtext;\\n;\\center;t\\left;\\n;"},
        {"<html><font size=\"5\">a</font></html>", "\\quorvrichtext;\\fontsize:++++++;a\\fontsize:reset;"},
        {"<html><font size=\"+1\">a</font></html>", "\\quorvrichtext;\\fontsize:+++;a\\fontsize:reset;"},
        {"<html><font size=\"3\">a</font></html>", "\\quorvrichtext;a"},
        {"<html><font size=\"-1\">a</font></html>", "\\quorvrichtext;\\fontsize:---;a\\fontsize:reset;"},
        {"<html><img src=\"p.png\" width=\"20\" height=\"10\"/></html>", "\\quorvrichtext;\\image:p.png|20|10;"},
        {"<html><img src=\"p.png\" width=\"0\" height=\"10\"/></html>", "\\quorvrichtext;\\image:p.png;"},
        {"<html><img/></html>", "\\quorvrichtext;\\image:"},
        {"<html><h6>T</h6><i>i</i><u>u</u></html>",
         "\\quorvrichtext;\\fontsize:+++;T\\fontsize:---;\\n;\\i;i\\-i;\\u;u\\-u;"},
        {"<html><font color=\"#ff0000\" background=\"blue\">c</font></html>",
         "\\quorvrichtext;\\color:#ff0000;\\bgcolor:blue;c\\bgcolor:reset;\\color:reset;"},
        {"<html><p align=\"middle\">m</p></html>", "\\quorvrichtext;\\n;m\\n;"},
        {"<html><strong>s<em>e</em>t</strong></html>", "\\quorvrichtext;\\b;s\\i;e\\-i;t\\-b;"},
    };
    // Font size 3 is the base and writes no code. Each step away from it is three signs, so size 5
    // gives six plus signs and "-1" three minus signs. An image width of 0 drops both measures,
    // and an unknown alignment such as "middle" writes no alignment code.
    for (const auto& c : casos) EXPECT_EQ(Rico(c.html), c.rico) << c.html;
}

TEST(TextoRico, ErroresDeSintaxis) {
    // Kept as it is, or replaced by the parser's message.
    EXPECT_EQ(Rico("<b>abierto"), "<b>abierto");
    // Html_a_TextoRico works in place, so t is both input and output. The checks ask for a
    // changed, non-empty text and leave the parser's wording open.
    DString t = "<b>abierto";
    Html_a_TextoRico(t, false);
    EXPECT_NE(t, "<b>abierto");
    EXPECT_FALSE(t.IsEmpty());
}

TEST(TextoRico, FicherosConImagenesRelativas) {
    // A writable array, because mkdtemp replaces the X's in place.
    char plantilla[] = "/tmp/rico_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    const std::string dir = plantilla;
    auto escribe = [&](const char* nombre, const char* texto) {
        std::string ruta = dir + "/" + nombre;
        std::FILE* f = std::fopen(ruta.c_str(), "wb");
        std::fputs(texto, f);
        std::fclose(f);
        return ruta;
    };
    const std::string txt = escribe("nota.txt", "ver \\image:a.png; y \\image:b.png;");
    const std::string htm = escribe("nota.html", "<html><b>hola</b></html>");
    const std::string otro = escribe("nota.doc", "<b>x</b>");
    DString out;
    Fichero_a_TextoRico(out, txt.c_str());
    // Each relative image name, not just the first, gets the file's directory and a backslash in
    // front.
    EXPECT_EQ(std::string(out.c_str()), "ver \\image:" + dir + "\\a.png; y \\image:" + dir + "\\b.png;");
    Fichero_a_TextoRico(out, htm.c_str());
    EXPECT_EQ(out, "\\quorvrichtext;\\b;hola\\-b;");
    // The extension decides: this content would convert as HTML, but under .doc the result is
    // empty. The text left in out by the previous call must be gone too.
    Fichero_a_TextoRico(out, otro.c_str());
    EXPECT_TRUE(out.IsEmpty());
    Fichero_a_TextoRico(out, (dir + "/falta.txt").c_str());
    EXPECT_TRUE(out.IsEmpty());
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& f : {txt, htm, otro}) std::remove(f.c_str());
    rmdir(dir.c_str());
}

TEST(CabeceraMapa, ImagenYTextoEnLaEsquina) {
    IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
    Lienzo_IDC l(Fondo::Contexto);
    TCabeceraMapa c;
    // The two flag sets differ on purpose: if the printer's were read here, something would be
    // drawn.
    c.flags_pantalla = 0;
    c.flags_impresora = 6;
    c.texto = "Mapa";
    c.Pinta(l.dc);  // a screen context reads the screen flags
    EXPECT_EQ(l.Tintados(TRectIG(0, 0, Lienzo_IDC::W, Lienzo_IDC::H)), 0);
    ASSERT_TRUE(c.imagen.Crea(8, -6, 24, 0, nullptr, true));
    c.imagen.SetAllPixels(TColorIG(0x0000FFu));
    c.flags_pantalla = TCabeceraMapa::PINTA_IMAGEN | TCabeceraMapa::PINTA_TEXTO;
    c.Pinta(l.dc);
    // The picture sits 10 pixels from the left and the bottom.
    EXPECT_EQ(l.P(10, Lienzo_IDC::H - 11), Lienzo_IDC::C(TColorIG(0x0000FFu)));
    EXPECT_EQ(l.P(10, Lienzo_IDC::H - 16), Lienzo_IDC::C(TColorIG(0x0000FFu)));
    EXPECT_TRUE(l.Blanco(9, Lienzo_IDC::H - 11));
    EXPECT_TRUE(l.Blanco(10, Lienzo_IDC::H - 17));
    // The caption follows 10 pixels after it, above the anchor line.
    EXPECT_GT(l.Tintados(TRectIG(28, 0, Lienzo_IDC::W, Lienzo_IDC::H - 10)), 10);
    EXPECT_EQ(l.Tintados(TRectIG(0, Lienzo_IDC::H - 9, Lienzo_IDC::W, Lienzo_IDC::H)), 0);
    // The context gives back what it has selected before the shared drawing objects are deleted.
    l.dc.RestoreAll();
    IDC::DeleteGlobals();
}

namespace {
bool Pixel_a_Coord_Prueba(IDC&, const TPointIG& p, TPuntoCruz& out) {
    // Gives the test a place without coordinates: everything left of column 0. Elsewhere the scale
    // is one half with y pointing up.
    if (p.x < 0) return false;
    out.x = p.x * 0.5;
    out.y = -p.y * 0.5;
    out.vacio = false;
    return true;
}
}  // namespace

TEST(CursorCruz, CentraMueveYPinta) {
    Lienzo_IDC l(Fondo::Rasterizer);
    TCursorCruz c;
    EXPECT_FALSE(c.activo);
    c.Centra(l.dc);
    EXPECT_FALSE(c.activo);  // no conversion installed: no coordinate
    // The conversion is global, so the test takes it out again at the end.
    SetPixelACoord(Pixel_a_Coord_Prueba);
    c.Centra(l.dc);
    ASSERT_TRUE(c.activo);
    // Centring picks the middle pixel, and the conversion turns column 60 into 30.
    EXPECT_EQ(c.punto, TPointIG(60, 40));
    EXPECT_DOUBLE_EQ(c.posicion.x, 30);
    EXPECT_TRUE(c.Mueve(l.dc, 37));
    EXPECT_TRUE(c.Mueve(l.dc, 40));
    // Key 37 moves 5 pixels left and key 40 moves 5 down: (60 - 5, 40 + 5). A key it does not
    // handle returns false and leaves the point alone.
    EXPECT_EQ(c.punto, TPointIG(55, 45));
    EXPECT_DOUBLE_EQ(c.posicion.x, 27.5);
    EXPECT_FALSE(c.Mueve(l.dc, 13));
    EXPECT_EQ(c.punto, TPointIG(55, 45));
    c.Pinta(l.dc);
    // Grey lines run along row 45 and column 55, through the point, with black close to the
    // crossing.
    EXPECT_EQ(l.P(5, 45), Lienzo_IDC::C(TColoresIG::F_Gray()));
    EXPECT_EQ(l.P(55, 5), Lienzo_IDC::C(TColoresIG::F_Gray()));
    EXPECT_EQ(l.P(56, 46), Lienzo_IDC::C(TColoresIG::F_Black()));
    EXPECT_TRUE(l.Blanco(5, 5));
    // From column 55, eleven moves reach 0, which still converts. The twelfth gives -5, the
    // conversion fails and the cursor is switched off.
    for (int i = 0; i < 12; ++i) c.Mueve(l.dc, 37);  // off the left edge: no coordinate
    EXPECT_FALSE(c.activo);
    SetPixelACoord(nullptr);
}
