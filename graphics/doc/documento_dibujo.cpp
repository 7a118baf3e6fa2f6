/*
 * Draws a map header's picture and caption, turns HTML into rich-text codes, and keeps a
 * cross-hair that arrow keys move. HTML is parsed into an item tree, and a recursive walk appends
 * opening codes, content and closing codes to one output string. Attributes arrive as children of
 * their element and can add to both the opening and the closing codes. A marker at the front tells
 * converted text from plain text when a file is loaded. The cross-hair relies on a conversion
 * function held in a file-wide pointer, which must be installed before a point can become active.
 */
#include "graphics/doc/documento_dibujo.h"

#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "graphics/dc/idc.h"

// ---- map header caption -------------------------------------------------------------------------

void TCabeceraMapa::Pinta(IDC& dc) {
    const unsigned flags = dc.IsPrinter() ? flags_impresora : static_cast<unsigned>(flags_pantalla);
    if (!(flags & (PINTA_IMAGEN | PINTA_TEXTO))) return;
    const int f = dc.escala_dispositivo;
    const TRectIG c = dc.GetClientRect();
    TPointIG ancla(c.left + 10 * f, c.bottom - 10 * f);
    if (flags & PINTA_IMAGEN) {
        const int w = imagen.Width(), h = imagen.AHeight();
        dc.StretchDIBits(TRectIG(ancla.x, ancla.y - h * f, ancla.x + w * f, ancla.y), TRectIG(0, 0, w, h), imagen, 0);
        // The caption starts after the picture and a gap, both scaled: at device scale 2 a picture
        // 50 pixels wide moves the anchor by 120.
        ancla.x += w * f + 10 * f;
    }
    if (flags & PINTA_TEXTO) {
        dc.SetFontStock(3);
        dc.SetBkMode(1);
        dc.SetTextColor(TColoresIG::F_Black());
        dc.SetTextAlign(8);
        dc.ClearLabels();
        dc.TextOut(ancla, texto.c_str(), 0);
    }
}

// ---- HTML to rich text --------------------------------------------------------------------------

namespace {

constexpr const char* kMarcaRico = "\\quorvrichtext;";

DString Mayusculas(const DString& s) {
    DString m = s;
    m.A_Mayusculas();
    return m;
}

DString Tamano(int n, char signo) {
    DString s = "\\fontsize:";
    for (int i = 0; i < n; ++i) s += signo;
    s += ";";
    return s;
}

bool Parsea(const DString& texto, TItemXML& raiz, DString& error) {
    TParserXML p;
    error = "";
    return p.Lee_Str(texto, raiz, &error);
}

}  // namespace

// Gives the opening code in out and its counterpart in cierre; both stay empty for an attribute
// without a rule here. SRC, WIDTH and HEIGHT count only while img.modo is set.
void Html_Atributo_a_TextoRico(DString& out, const TItemXML& a, DString& cierre, TEstadoImagenHtml& img) {
    out = "";
    cierre = "";
    const DString nombre = Mayusculas(a.nombre);
    const DString& v = a.valor;
    if (nombre == "COLOR") {
        out << "\\color:" << v.c_str() << ";";
        cierre = "\\color:reset;";
    } else if (nombre == "BACKGROUND") {
        out << "\\bgcolor:" << v.c_str() << ";";
        cierre = "\\bgcolor:reset;";
    } else if (nombre == "ALIGN") {
        const DString m = Mayusculas(v);
        const char* codigo = m == "CENTER" ? "\\center;" : m == "RIGHT" ? "\\right;" : m == "LEFT" ? "\\left;"
                             : m == "JUSTIFY"                                                       ? "\\justify;"
                                                                                                    : nullptr;
        if (codigo) {
            out = codigo;
            cierre = "\\left;";
        }
    } else if (nombre == "SIZE") {
        int n = 0;
        char signo = '+';
        // A signed value is relative and an unsigned one counts from 3, with three steps per unit:
        // "5" gives six plus signs, "-2" six minus signs, and "3" no code at all.
        if (v[0] == '+' || v[0] == '-') {
            signo = v[0];
            n = CDString(v.c_str() + 1).atoi();
        } else {
            n = v.atoi() - 3;
            if (n < 0) {
                signo = '-';
                n = -n;
            }
        }
        const int k = 3 * n;
        if (k > 0) {
            out = Tamano(k, signo);
            cierre = "\\fontsize:reset;";
        }
    } else if (img.modo) {
        if (nombre == "SRC") {
            out = v;
            img.fuente = true;
        } else if (nombre == "WIDTH") {
            // Sizes are only stored here; the caller writes them after the last child, so WIDTH
            // and HEIGHT may come before or after SRC.
            img.ancho = v.atoi();
        } else if (nombre == "HEIGHT") {
            img.alto = v.atoi();
        }
    }
}

void Html_Elemento_a_TextoRico(DString& out, const TItemXML& e) {
    const DString tag = Mayusculas(e.nombre);
    DString abre, cierra;
    TEstadoImagenHtml img;
    static constexpr struct {
        const char* tag;
        int pasos;
    } kTitulos[] = {{"H1", 25}, {"H2", 20}, {"H3", 15}, {"H4", 10}, {"H5", 5}, {"H6", 3}};
    bool titulo = false;
    for (const auto& t : kTitulos) {
        if (tag == t.tag) {
            // The closing code takes back the same number of steps: H6 opens with three plus signs
            // and closes with three minus signs, then a line break.
            abre = Tamano(t.pasos, '+');
            cierra = Tamano(t.pasos, '-');
            cierra += "\\n;";
            titulo = true;
        }
    }
    if (titulo) {
    } else if (tag == "B" || tag == "STRONG") {
        abre = "\\b;";
        cierra = "\\-b;";
    } else if (tag == "I" || tag == "EM") {
        abre = "\\i;";
        cierra = "\\-i;";
    } else if (tag == "U") {
        abre = "\\u;";
        cierra = "\\-u;";
    } else if (tag == "P") {
        abre = "\\n;";
        cierra = "\\n;";
    } else if (tag == "IMG") {
        abre = "\\image:";
        img.modo = true;
    }
    out += abre;
    const int n = e.Num_Hijos();
    for (int i = 0; i < n; ++i) {
        const TItemXML* h = e.Hijo(i);
        if (!h) continue;
        if (h->leido_atributo) {
            DString a, c;
            Html_Atributo_a_TextoRico(a, *h, c, img);
            out += a;
            // The newest closing code goes in front, so codes close in the reverse order of
            // opening: a B with a COLOR ends with \color:reset; followed by \-b;.
            c += cierra;
            cierra = c;
        } else if (h->nombre.IsEmpty()) {
            out += h->valor;  // a text run between child elements
        } else {
            Html_Elemento_a_TextoRico(out, *h);
        }
    }
    if (img.modo) {
        // SRC a.png with sizes 20 and 10 gives \image:a.png|20|10; while a missing or non-positive
        // size leaves the suffix out.
        if (img.fuente && img.ancho > 0 && img.alto > 0) {
            char b[40];
            std::snprintf(b, sizeof b, "|%d|%d", img.ancho, img.alto);
            out += b;
        }
        if (n > 0) out += ";";
    }
    // The element's own text follows its children and precedes the closing codes, which therefore
    // still cover it.
    out += e.valor;
    out += cierra;
}

void Html_a_TextoRico(DString& texto, bool mantener) {
    TItemXML raiz;
    DString error;
    bool ok = Parsea(texto, raiz, error);
    if (ok && Mayusculas(raiz.nombre) != "HTML") {
        DString envuelto = "<html>";
        envuelto += texto;
        envuelto += "</html>";
        ok = Parsea(envuelto, raiz, error);
    }
    if (!ok) {
        if (!mantener) texto = error;
        return;
    }
    DString out = kMarcaRico;
    Html_Elemento_a_TextoRico(out, raiz);
    texto = out;
}

void Html_String_a_TextoRico(DString& out, const char* html) {
    out = html ? html : "";
    Html_a_TextoRico(out, true);
}

// Run this once per text: the code it searches for remains after the change, so a second run would
// insert the folder again. With the folder D:\maps, \image:a.png becomes \image:D:\maps\a.png.
void TextoRico_Imagenes_Relativas(DString& texto, const char* fichero) {
    const TStringNomFitx nombre(fichero);
    DString carpeta = nombre.npath();
    DString reemplazo = "\\image:";
    reemplazo += carpeta;
    reemplazo += "\\";
    texto.Sustituye("\\image:", reemplazo.c_str(), false);
}

void Fichero_a_TextoRico(DString& out, const char* fichero) {
    out = "";
    const TStringNomFitx nombre(fichero);
    const bool html = nombre.es_extension("htm") || nombre.es_extension("html") || nombre.es_extension("xhtml");
    if (!html && !nombre.es_extension("txt")) return;
    TFicheroKVX f;
    if (!f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO)) return;
    f.Lee_Todo_Str(out);
    f.Cierra();
    if (html) Html_a_TextoRico(out, false);
    // Converted HTML carries the marker and keeps its picture paths as written. Text without the
    // marker, including the error text of HTML that did not parse, goes through the path change.
    if (out.strstr(kMarcaRico) < 0) TextoRico_Imagenes_Relativas(out, fichero);
}

// ---- keyboard cross-hair ------------------------------------------------------------------------

namespace {
FuncionPixelACoord g_pixel_a_coord = nullptr;
}

void SetPixelACoord(FuncionPixelACoord f) { g_pixel_a_coord = f; }

void TCursorCruz::Centra(IDC& dc) {
    const TRectIG c = dc.GetClientRect();
    punto = TPointIG((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    // Without an installed conversion the test stops before the call, and Pinta then draws
    // nothing.
    activo = g_pixel_a_coord && g_pixel_a_coord(dc, punto, posicion);
}

void TCursorCruz::Pinta(IDC& dc) {
    if (!activo) return;
    const TRectIG c = dc.GetClientRect();
    dc.SetPen(TColoresIG::F_Gray(), 1, 0);
    dc.Line(TPointIG(c.left, punto.y), TPointIG(c.right, punto.y));
    dc.Line(TPointIG(punto.x, c.top), TPointIG(punto.x, c.bottom));
    dc.SetPen(TColoresIG::F_Black(), 1, 0);
    dc.SetBrush(TColoresIG::F_Black());
    dc.Rectangle(TRectIG(punto.x - 1, punto.y - 1, punto.x + 2, punto.y + 2));
}

bool TCursorCruz::Mueve(IDC& dc, int tecla) {
    switch (tecla) {
        case 37:
            punto.x -= 5;
            break;
        case 38:
            punto.y -= 5;
            break;
        case 39:
            punto.x += 5;
            break;
        case 40:
            punto.y += 5;
            break;
        default:
            return false;
    }
    // The point moves even while the cross is inactive, so a later step can reach a place with a
    // coordinate and bring the cross back.
    activo = g_pixel_a_coord && g_pixel_a_coord(dc, punto, posicion);
    return true;
}
