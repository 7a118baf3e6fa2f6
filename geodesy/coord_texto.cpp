#include "geodesy/coord_texto.h"

#include "base/strings/palabras.h"

namespace {
constexpr double MINUTO = 0.016666666666666666;
constexpr double SEGUNDO = 0.0002777777777777778;

bool Es_Cuadrante(char c) {
    return c == 'W' || c == 'E' || c == 'N' || c == 'S';
}
}  // namespace

bool Lee_Grados_Texto(const char* texto, bool& es_latitud, double& angulo, DString& error) {
    DString t(texto ? texto : "");
    t.Trim();
    // Only the hemisphere letters matter here: the plain letters are raised byte by byte, so that
    // a degree sign in either form stays as it came.
    char* b = t.buffer();
    bool cuadrante = false, negativo = false;
    es_latitud = false;
    for (int i = 0; b && b[i]; ++i) {
        if (b[i] >= 'a' && b[i] <= 'z') b[i] = static_cast<char>(b[i] - 'a' + 'A');
        if (!Es_Cuadrante(b[i])) continue;
        cuadrante = true;
        if (b[i] == 'N' || b[i] == 'S') es_latitud = true;
        if (b[i] == 'W' || b[i] == 'S') negativo = true;
    }
    if (!cuadrante) {
        error = "NO quadrant leter found: (N,S,E,W)";
        return false;
    }
    t.Elimina_Caracteres_Todos("WENSwens");
    if (t.strchr('\'') < 0) {
        t.Elimina_Caracter_Todos('\xBA');
        angulo = t.atof();
    } else {
        TPalabrasStr w(t, " \xB0\xBA'\t\"", 3);
        double g = w.Existe(0) ? w[0].atof() : 0.0;
        double m = w.Existe(1) ? w[1].atof() : 0.0;
        double s = w.Existe(2) ? w[2].atof() : 0.0;
        angulo = s * SEGUNDO;
        angulo += m * MINUTO;
        angulo += g;
    }
    if (negativo) angulo = -angulo;
    return true;
}
