// OziExplorer map files (".map"): image name, datum, projection, calibration points, image size and
// outline, read into an ordinary calibrated map. Nothing is written in this form.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/strings/unicode.h"
#include "geodesy/datums.h"
#include "maps/mapa/lectura_texto.h"
#include "maps/mapa/mapa.h"

namespace {

// Reads the text into lines, checks and converts the header fields, then fits the calibration from
// what it found. TMapa::Lee_OziExplorer drives it: the first eight lines are taken by position,
// while the projection, points, size and outline are found by the start of their line.
// TPuntoUnion::Lee_Linea_OziExplorer turns one point line into a pixel and a position, and needs
// the projection, datum and scale factor settled first. The map's own fields are filled as reading
// goes on, so a false return can leave it partly changed.
bool Empieza(const std::string& s, const char* p) {
    return s.compare(0, std::strlen(p), p) == 0;
}

// Drops blanks inside the text as well as around it, so a pixel field holding only spaces comes
// out empty and marks its point as unused.
std::string Sin_Blancos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t') r += c;
    return r;
}

// The lines of the file from its start up to the first empty one.
std::vector<std::string> Escanea(const std::string& texto) {
    std::vector<std::string> v;
    size_t pos = 0;
    std::string l;
    while (Lee_Linea_Texto(texto, pos, l) && !l.empty()) v.push_back(l);
    return v;
}

}  // namespace

// Takes the position from the degree fields when they are filled, otherwise from the grid fields.
// The pixel is stored before the position is checked, so after false the point may be half filled
// and must be dropped, as the caller does.
bool TPuntoUnion::Lee_Linea_OziExplorer(const DString& dlinea, const TProyeccion& proy, int dat,
                                        double factor) {
    std::vector<std::string> f = Separa_Campos(std::string(dlinea.c_str()), ',', true);
    if (f.size() < 16) return false;
    std::string sx = Sin_Blancos(f[2]), sy = Sin_Blancos(f[3]);
    if (sx.empty() || sy.empty()) return false;
    double x = Numero(sx) / factor, y = Numero(sy) / factor;
    // The negated comparison also refuses NaN, which a plain "greater than" test would let
    // through.
    if (!(std::fabs(x) <= 1e9) || !(std::fabs(y) <= 1e9)) return false;
    px = static_cast<float>(x);
    py = static_cast<float>(y);
    // Degrees and minutes come in separate fields and the sign in a letter: "40", "30", "S" gives
    // 40 + 30/60 = 40.5, then -40.5.
    if (!Recorta(f[6]).empty()) {
        double lat = Numero(f[6]) + Numero(f[7]) / 60.0;
        if (Recorta(f[8]).compare(0, 1, "S") == 0) lat = -lat;
        double lon = Numero(f[9]) + Numero(f[10]) / 60.0;
        if (Recorta(f[11]).compare(0, 1, "W") == 0) lon = -lon;
        if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
        coord.Grados_a_CoordE(TPuntoGrados(lon, lat));
        return true;
    }
    int tipo = proy.Get_Tipo();
    switch (tipo) {
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14: {
            // For these projection types the grid fields are plane coordinates in the map's own
            // projection, so no zone is read.
            double e = Numero(f[14]), n = Numero(f[15]);
            return proy.Proy3D_a_CoordE(vector3D(e, n, 0), coord, dat);
        }
        default: {
            if (f.size() > 17) return false;
            // Text without a number gives zone 0, which the check below refuses.
            int zona = std::atoi(Recorta(f[13]).c_str());
            std::string h = f.size() > 16 ? Recorta(f[16]) : std::string();
            TPuntoUTM u;
            if (!TPuntoUTM::Set_Textos(u, Recorta(f[14]).c_str(), Recorta(f[15]).c_str(), zona,
                                       h.empty() ? 'N' : h[0]))
                return false;
            if (std::fabs(u.x) < 0.5 || zona < 1) return false;
            coord.UTM_a_CoordE(u);
            return true;
        }
    }
}

bool TMapa::Lee_OziExplorer(const TStringNomFitx& fichero, DString& error) {
    std::string texto;
    DString e;
    if (!Lee_Fichero_Texto(fichero, texto, e)) {
        fichero_imagen.Vacia();
        error = "Map file not found.";
        return false;
    }
    int cp = 1252;
    // A UTF-8 byte order mark decides the code page. It is removed so that it stays out of the
    // first line, and the image name is then left unconverted.
    if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        cp = 65001;
        texto.erase(0, 3);
    }
    nombre = fichero;
    size_t pos = 0;
    std::string linea[8];
    for (int i = 0; i < 8; ++i) Lee_Linea_Texto(texto, pos, linea[i]);
    if (linea[0].find("OziExplorer") == std::string::npos) {
        error = "This .MAP seems not to be an OziExplorer map file";
        return false;
    }
    // The image name, in the file's code page, as a name of this system.
    DString img(Recorta(linea[2]).c_str());
    if (cp != 65001) Convierte_Codepage(img, cp, 65001);
    TStringNomFitx imagen_f(img);
    TStringNomFitx carpeta_local;
    carpeta_local.Set_Path_y_Fitx(fichero.npath().c_str(), imagen_f.nom_fitx_ext());
    if (imagen_f.Path_Absoluto()) {
        // Names of other systems ("C:\Maps\X.JPG") are looked for beside the map.
        if (imagen_f.nom_total()[0] != fichero.nom_total()[0]) {
            if (TFitxUtils::Verifica_Existencia_Archivo(carpeta_local)) imagen_f = carpeta_local;
        } else if (!TFitxUtils::Verifica_Existencia_Archivo(imagen_f)) {
            if (TFitxUtils::Verifica_Existencia_Archivo(carpeta_local)) imagen_f = carpeta_local;
        }
    } else if (!imagen_f.IsEmpty()) {
        // A relative name is joined to the map's folder without checking that the file exists.
        imagen_f.Set_Path_y_Fitx(fichero.npath().c_str(), img.c_str());
    }
    fichero_imagen = imagen_f;
    std::vector<std::string> dl = Separa_Campos(linea[4], ',', true);
    std::string nombre_datum = dl.empty() ? std::string() : Recorta(dl[0]);
    int d = ListaDatums().Busca_Datum(nombre_datum.c_str());
    if (d < 0) {
        error = Texto_Idioma("DuvidAZI", 56);
        error += nombre_datum.c_str();
        return false;
    }
    double factor = 1.0;
    if (Empieza(linea[5], "MSF,")) {
        factor = Numero(linea[5].substr(4));
        // Pixels are divided by this factor, so zero, negative, tiny and NaN values fall back to
        // 1. With a factor of 2, pixel 1000 becomes 500.
        if (!(factor >= 0.01) || !std::isfinite(factor)) factor = 1.0;
    }
    const std::vector<std::string> lineas = Escanea(texto);
    std::string lproy, lsetup;
    for (const std::string& l : lineas) {
        // When a line is repeated the last one wins; a missing one is passed on as empty text.
        if (Empieza(l, "Map Projection,")) lproy = l;
        if (Empieza(l, "Projection Setup,")) lsetup = l;
    }
    if (!proyeccion.Lee_Proyeccion_MAP(lproy.c_str(), lsetup.c_str(), error)) return false;
    datum = d;
    puntos.clear();
    for (const std::string& l : lineas) {
        if (!Empieza(l, "Point")) continue;
        if (static_cast<int>(puntos.size()) >= kMaxPuntosUnion) break;
        TPuntoUnion p;
        // An unusable point is skipped without failing the map; only fewer than two good ones do
        // that.
        if (p.Lee_Linea_OziExplorer(DString(l.c_str()), proyeccion, d, factor)) puntos.push_back(p);
    }
    if (puntos.size() < 2) {
        error = "Error: Could not read 2 calibration points.";
        return false;
    }
    // Starting from -1 lets the largest value of the size and outline lines win, in whatever order
    // they come.
    ancho = alto = -1;
    poligono_pixels.clear();
    std::vector<TPuntoCoord> esquinas;
    bool con_tamano = false;
    for (const std::string& l : lineas) {
        if (Empieza(l, "IWH")) {
            std::vector<std::string> f = Separa_Campos(l, ',', true);
            if (f.size() < 4) continue;
            double w = Numero(f[2]) / factor, h = Numero(f[3]) / factor;
            // The limit keeps the conversion to a 32-bit integer in range.
            if (!std::isfinite(w) || !std::isfinite(h) || std::fabs(w) > 2e9 || std::fabs(h) > 2e9) continue;
            ancho = std::max(ancho, static_cast<int32_t>(w));
            alto = std::max(alto, static_cast<int32_t>(h));
            con_tamano = true;
        } else if (Empieza(l, "MMPXY")) {
            std::vector<std::string> f = Separa_Campos(l, ',', false);
            if (f.size() < 4) continue;
            double dx = Numero(f[2]) / factor, dy = Numero(f[3]) / factor;
            if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 2e9 || std::fabs(dy) > 2e9)
                continue;
            int x = static_cast<int>(dx), y = static_cast<int>(dy);
            ancho = std::max(ancho, static_cast<int32_t>(x));
            alto = std::max(alto, static_cast<int32_t>(y));
            con_tamano = true;
            poligono_pixels.push_back(XY(x, y));
            // A vertex more than one pixel inside the edges marks the outline as the map's own. At
            // width 1000, x from 2 to 998 counts as inside.
            if ((x > 1 && x < ancho - 1) || (y > 1 && y < alto - 1)) poligono_propio = true;
        } else if (Empieza(l, "MMPLL")) {
            std::vector<std::string> f = Separa_Campos(l, ',', false);
            if (f.size() < 4) continue;
            double lon = Numero(f[2]), lat = Numero(f[3]);
            TPuntoCoord c;
            c.Grados_a_Coord(TPuntoGrados(lon, lat));
            if (!c.Rellenado()) continue;
            TPuntoCoord::Cambia_Datum(c, d, -1);
            esquinas.push_back(c);
        }
    }
    // Fewer than four corners leave the polygon untouched.
    if (esquinas.size() >= 4) {
        poligono.Set_Puntos(esquinas.data(), static_cast<int>(esquinas.size()));
        poligono.Recalcula_Extremos();
    }
    // Without a size line the largest point pixels serve: points at (100, 80) and (900, 700) give
    // 900 by 700.
    if (!con_tamano) {
        float mx = 0, my = 0;
        for (const TPuntoUnion& p : puntos) {
            mx = std::max(mx, p.px);
            my = std::max(my, p.py);
        }
        ancho = static_cast<int32_t>(std::fmin(mx, 2e9f));
        alto = static_cast<int32_t>(std::fmin(my, 2e9f));
    }
    int tipo = proyeccion.Get_Tipo();
    metodo = (tipo == 1 || tipo == 2) ? 1 : 0;
    // The order matters: the matrices are built from the projected points, and the error is
    // measured with the matrices.
    auto calibra = [&](DString& t) {
        if (!Calcula_Proyecciones(t)) return false;
        if (!Calcula_Matrices()) {
            t = "Error creating transformation matrix for this map";
            return false;
        }
        return Calcula_Error(t);
    };
    if (!calibra(error)) return false;
    // An error above 0.05 with type 1 leads to a second attempt as type 0.
    if (error_calibracion * 100 > 5 && tipo == 1) {
        proyeccion.Set_Tipo(0);
        char sin_zona[2] = {0, 0};
        proyeccion.Set_Zona(sin_zona);
        // A separate text keeps the messages of a failed attempt away from the caller.
        DString t;
        if (Calcula_Proyecciones(t) && Calcula_Matrices()) {
            bool ok = Calcula_Error(t);
            if (!ok) error = t;
            return ok;
        }
        // The geographic calibration stands.
        proyeccion.Set_Tipo(1);
        // The attempt overwrote the computed calibration, so it is worked out again for the
        // restored type.
        calibra(t);
    }
    return true;
}
