#include "ui/engine/fonts/text_layout.h"

#include <algorithm>

#include "ui/engine/fonts/arabic_shaping.h"

bool Es_Caracter_Corte(char16_t c) {
    switch (c) {
        case u' ':
        case u'-':
        case u'_':
        case u'+':
        case u'.':
        case u'(':
        case u')':
        case u'[':
        case u']':
        case u'Z':
            return true;
        default:
            return false;
    }
}

namespace {

// Whether nothing but line ends follows position i: such a line feed opens no line of its own.
bool Solo_Saltos_Despues(const char16_t* t, int i, int n) {
    for (int k = i + 1; k < n; ++k)
        if (t[k] != u'\n' && t[k] != u'\r') return false;
    return true;
}

// Puts the lines of a right-to-left text in display order: each segment between line feeds on its
// own when the text has several lines, else the whole text.
void Invierte(DUString& t, int n, bool varias) {
    if (!varias) {
        t.ReverseFrase();
        return;
    }
    const char16_t* c = t.c_str();
    int a = 0;
    for (int i = 0; i <= n; ++i) {
        if (i == n || c[i] == u'\n') {
            if (i - 1 > a) t.ReverseFrase(a, i - 1);
            a = i + 1;
        }
    }
}

}  // namespace

TSizeIG Layout_Texto(DUString& texto, const TParametrosLayout& p, TLayoutGlifos& g, TLineasLayout* lineas) {
    const int n = texto.strlen();
    char16_t* t = texto.data();
    if (p.rtl && p.formas_arabes) ShapeArabic(t, n);
    const bool parte = (p.flags & kTextoPartePalabras) != 0;
    const bool puntos = (p.flags & kTextoPuntos) != 0;
    const int W = p.ancho_max, L = p.limite;

    int x = 0, mas_ancho = 0, y = 0, cuenta = 0;
    int alto_linea = g.AltoLinea();
    int alto_actual = alto_linea;  // the present line's height: grows with the tallest style met
    int desc_actual = g.Descenso();
    int alto_corte = -1;   // the line's height at its last break character
    int y_registrada = 0;  // the top of the last line that counts for the height
    int corte = -1, ancho_corte = 0, espacios = 0, espacios_corte = 0;
    int ultimos[6] = {0, 0, 0, 0, 0, 0};
    char16_t previo = 0;
    bool varias = false, primero_linea = true, cortado = false;
    int primera = 0;  // the index of the present line's first character

    auto Desplaza = [&](int d) {
        for (int k = 5; k > 0; --k) ultimos[k] = ultimos[k - 1];
        ultimos[0] = d;
    };
    auto Fin_Linea = [&](int ancho, int alto, bool salto, int esp) {
        if (!lineas) return;
        lineas->anchos.push_back(ancho);
        lineas->espacios.push_back(std::max(0, esp));
        lineas->saltos.push_back(salto);
        lineas->altos.push_back(alto);
        lineas->descensos.push_back(desc_actual);
    };
    auto Nueva_Linea = [&](int alto_acabada, int desc_siguiente) {
        y += alto_acabada;
        x = g.Sangria(y);
        corte = -1;
        alto_corte = -1;
        espacios = 0;
        alto_actual = g.AltoLinea();
        desc_actual = desc_siguiente;
        primero_linea = true;
        varias = true;
        previo = 0;
    };

    for (int i = 0; i < n; ++i) {
        char16_t c = t[i];
        char16_t sustituto = 0;
        const int tag = g.Etiqueta(t, i, n, sustituto);
        if (tag > 0) {
            i += tag - 1;
            alto_linea = g.AltoLinea();
            alto_actual = std::max(alto_actual, alto_linea);
            desc_actual = std::min(desc_actual, g.Descenso());
            if (!sustituto) {
                x += g.AvanceEtiqueta();
                if (W <= 0 || x <= W) mas_ancho = std::max(mas_ancho, x);
                continue;
            }
            c = sustituto;
        }
        if (c == u'\n') {
            ++cuenta;
            primera = i + 1;
            if (parte) {
                const int alto = alto_actual;
                Fin_Linea(x, alto, true, espacios);
                Nueva_Linea(alto, g.Descenso());
                if (!Solo_Saltos_Despues(t, i, n)) y_registrada = y;
            }
            continue;
        }
        if (c == u'\r') continue;

        int avance = 0, desborde = 0, izquierda = 0;
        if (c == u'\t') {
            x = g.Tabulador(x);
        } else if (!g.Glifo(c, avance, desborde, izquierda)) {
            const int tope = W > 0 ? W : 1024;
            mas_ancho = std::min(mas_ancho + g.AnchoAusente(), std::max(tope, mas_ancho));
            previo = c;
            continue;
        } else {
            g.Kerning(previo, c, desborde, x);
            if (primero_linea) x -= izquierda;
        }
        primero_linea = false;

        if (W <= 0) {
            x += avance;
            mas_ancho = std::max(mas_ancho, x);
            Desplaza(desborde);
        } else if (x + desborde > W && corte >= 0 && parte && (L == -1 || cuenta != L - 1)) {
            // Wrap at the last break: it becomes a line feed and is not drawn.
            const int alto = alto_corte >= 0 ? alto_corte : alto_actual;
            Fin_Linea(ancho_corte, alto, false, espacios_corte - (t[corte] == u' ' ? 1 : 0));
            t[corte] = u'\n';
            ++cuenta;
            i = corte;
            primera = corte + 1;
            Nueva_Linea(alto, 0);
            y_registrada = y;
            continue;
        } else if (x + desborde > W && puntos && (L == -1 || (parte && (cuenta == L - 1 || corte < 0)))) {
            // Cut with "...": the dots replace as many of the last glyphs as needed to fit.
            const int E = g.AnchoPuntos(), P = p.relleno_puntos;
            int inicio = i, candidato = P + E + x, suma = 0;
            for (int k = 0; k <= 6; ++k) {
                if (k > 0) suma += ultimos[k - 1];
                const int v = P + E + x - suma;
                if (v < W) {
                    inicio = std::max(0, i - k);
                    candidato = v;
                    break;
                }
            }
            // The dots stay on this line: the line feed before it is kept.
            if (inicio < primera) {
                inicio = primera;
                candidato = P + E;
            }
            for (int k = inicio + 3; k < n; ++k) t[k] = p.rtl ? u'\n' : u' ';
            for (int k = inicio; k < inicio + 3 && k < n; ++k) t[k] = u'.';
            const int ancho = p.rtl ? candidato - P : W;
            if (p.rtl) varias = true;
            mas_ancho = std::max(mas_ancho, ancho);
            Fin_Linea(ancho, alto_actual, true, espacios);
            cortado = true;
            break;
        } else {
            x += avance;
            mas_ancho = std::max(mas_ancho, x);
            Desplaza(desborde);
        }
        if (c == u' ') ++espacios;
        if (Es_Caracter_Corte(c)) {
            corte = i;
            ancho_corte = x - desborde;
            alto_corte = alto_actual;
            espacios_corte = espacios;
        }
        previo = c;
    }
    const int alto_ultima = alto_corte >= 0 ? alto_corte : alto_actual;
    if (!cortado) Fin_Linea(x, alto_ultima, true, espacios);
    if (p.rtl) Invierte(texto, n, varias);
    return TSizeIG(mas_ancho, std::max(y_registrada + alto_ultima, g.FondoFlotante()));
}
