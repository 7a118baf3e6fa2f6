// The calibration of a map: projected coordinates of the tie points, the fitted matrices, the
// conversions between positions, projected coordinates and pixels, the ground scale, the blank
// calibrated canvas, the whole-world test, the residual and the outlines.
#include <cmath>

#include "base/numeric/calibracion.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/mapa_vacio.h"

namespace {

// Tests the tie point's pixel and its coordinate, but not its projected x and y.
// Calcula_Proyecciones relies on it before those two are computed, when they may still hold
// anything.
bool Finito(const TPuntoUnion& p) {
    return std::isfinite(p.px) && std::isfinite(p.py) && std::isfinite(p.coord.x) && std::isfinite(p.coord.y);
}

// The counterpart for the projected pair alone. Calcula_Matrices uses it, since the fit reads x
// and y and never the coordinate.
bool Finito_Proy(const TPuntoUnion& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The zone byte is read as signed, so a stored 0xFF comes out as -1 and not 255, and the "less
// than 1" test of the caller treats it as no zone.
int Zona_Proyeccion(const TProyeccion& p) {
    char par[2];
    p.Get_Zona(par);
    return static_cast<signed char>(par[0]);
}

}  // namespace

// Fills x and y of each tie point from its coordinate, and has to run before Calcula_Matrices,
// which fits on them. Invalid or non-finite points are passed over, while a valid point that can't
// be projected stops everything with a message. With fewer than two points it returns false and
// leaves the error text untouched.
bool TMapa::Calcula_Proyecciones(DString& error) {
    if (puntos.size() < 2) return false;
    int tipo = proyeccion.Get_Tipo();
    // These projection types need a zone before a point can be projected. When none is set, it is
    // taken from the mean of the usable points: longitudes 2 and 4 with latitudes 40 and 42 give
    // the position 3, 41.
    if ((tipo == 0 || tipo == 19) && Zona_Proyeccion(proyeccion) < 1) {
        double slon = 0, slat = 0;
        int n = 0;
        for (const TPuntoUnion& p : puntos) {
            if (!p.Valido() || !Finito(p)) continue;
            TPuntoGrados g;
            if (!TPuntoCoordE::CoordE_a_Grados(p.coord, g, -1)) continue;
            slon += g.lon;
            slat += g.lat;
            ++n;
        }
        // A single usable point is not enough to choose a zone, and this test also keeps the
        // divisions below away from n = 0.
        if (n >= 2) {
            TPuntoCoord c;
            c.Grados_a_Coord(TPuntoGrados(slon / n, slat / n));
            proyeccion.Set_Zona_Punto(c);
        }
    }
    if (tipo == 1 && puntos.size() == 2) metodo = 1;
    int validos = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        TPuntoUnion& p = puntos[i];
        if (!p.Valido()) continue;
        // In this mode x and y are given, not derived: they are only checked and counted, and the
        // coordinate of the point is never projected over them.
        if (modo_coordenadas == 1) {
            if (!Finito_Proy(p) || !std::isfinite(p.px) || !std::isfinite(p.py)) continue;
            ++validos;
            continue;
        }
        if (!Finito(p)) continue;
        vector2D v;
        if (!Coord_a_Proy(p.coord, v, datum) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
            error = "Error calculating projection point: ";
            char n[16];
            std::snprintf(n, sizeof n, "%d", static_cast<int>(i));
            error += n;
            error += "  Projection: ";
            DString def;
            proyeccion.Proyeccion_a_String(def);
            error += def;
            error += "  Point: ";
            char t[80];
            std::snprintf(t, sizeof t, "%.8f,%.8f", p.coord.x, p.coord.y);
            error += t;
            return false;
        }
        p.x = v.x;
        p.y = v.y;
        ++validos;
    }
    // The earlier size check counted every point. This one counts those that passed the tests, so
    // three points with two unusable ones end here.
    if (validos < 2) {
        error = "Map with wrong calibration points";
        return false;
    }
    return true;
}

// Fits the transform from projected coordinates to pixels and stores it with its inverse. It reads
// x and y as they stand, so any change to the points, the projection or the datum needs
// Calcula_Proyecciones first.
bool TMapa::Calcula_Matrices() {
    std::vector<vector2D> src, dst;
    for (const TPuntoUnion& p : puntos) {
        if (!p.Valido() || !Finito_Proy(p) || !std::isfinite(p.px) || !std::isfinite(p.py)) continue;
        src.push_back(XY(p.x + offset_x, p.y + offset_y));
        // Pixel rows grow downwards while projected y grows upwards, so the fit works on the
        // negated row. Proy_a_Pixel and Pixel_a_Proy undo this sign, and the three must change
        // together.
        dst.push_back(XY(double(p.px), -double(p.py)));
    }
    // A new fit answers a new scale.
    pixels_por_metro = -1.0f;
    if (src.size() < 2) return false;
    // The fit runs on points taken about their means: projected coordinates of millions of metres
    // would otherwise swamp the normal equations of the least-squares fit. The means go back into
    // the translation afterwards, which leaves the transform the same.
    vector2D ms = XY(0, 0), md = XY(0, 0);
    for (size_t i = 0; i < src.size(); ++i) {
        ms.x += src[i].x;
        ms.y += src[i].y;
        md.x += dst[i].x;
        md.y += dst[i].y;
    }
    ms.x /= double(src.size());
    ms.y /= double(src.size());
    md.x /= double(src.size());
    md.y /= double(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = XY(src[i].x - ms.x, src[i].y - ms.y);
        dst[i] = XY(dst[i].x - md.x, dst[i].y - md.y);
    }
    TMatriz3 c, m, inv;
    if (!Calcula_Matriz_Calibracion(static_cast<int>(src.size()), src.data(), dst.data(), metodo == 1 ? 1 : 0,
                                    c))
        return false;
    // m(p) = c(p - ms) + md
    m = c;
    // Moves the translation from the centred points back to the real ones. With a scale of 2, no
    // translation in c, ms.x = 100 and md.x = 50, the new term is 0 - 200 + 50 = -150, so x = 101
    // gives 202 - 150 = 52, the same as 2 * (101 - 100) + 50.
    for (int f = 0; f < 2; ++f)
        m.m[f][2] = c.m[f][2] - c.m[f][0] * ms.x - c.m[f][1] * ms.y + (f == 0 ? md.x : md.y);
    // The inverse is computed into a local before either member is assigned, so a matrix that
    // can't be inverted leaves the previous pair in place, still matching each other.
    if (!m.Inversa(inv)) return false;
    pixel_de_proy = m;
    proy_de_pixel = inv;
    return true;
}

// ---- conversions ----------------------------------------------------------------------------------

bool TMapa::Coord_a_Proy(const TPuntoCoordE& c, vector2D& p, int dat) const {
    if (proyeccion.Es_Vacia()) return false;
    // A UTM position in the projection's own zone and hemisphere is already its projected point:
    // the way through degrees would only add the rounding of two series.
    if (c.sistema == TPuntoCoordE::SISTEMA_UTM && proyeccion.Get_Tipo() == 0 &&
        (dat < 0 ? Datum_Configurado() : dat) == (datum < 0 ? Datum_Configurado() : datum)) {
        char par[2];
        proyeccion.Get_Zona(par);
        const TProyeccionVirtual* v = proyeccion.Get_Proyeccion();
        // Bands A to M lie south of the equator. Only the hemisphere is compared, not the letter:
        // bands H and K agree, while H and T do not, because northings count from a different
        // origin on each side.
        bool sur_c = c.banda >= 'A' && c.banda <= 'M', sur_p = par[1] >= 'A' && par[1] <= 'M';
        if (v && !v->unidades.En_Uso && par[0] == c.zona && sur_c == sur_p) {
            p = XY(c.x, c.y);
            return true;
        }
    }
    vector3D v(-1, -1, 0);
    if (!proyeccion.CoordE_a_Proy3D(c, v, dat)) return false;
    p = XY(v.x, v.y);
    return true;
}

// Applies the fitted matrix and turns the row sign back. It can't fail, so the callers that ignore
// its result lose nothing.
bool TMapa::Proy_a_Pixel(const vector2D& p, vector2D& px) const {
    vector2D r = pixel_de_proy.Transforma(p);
    px = XY(r.x, -r.y);
    return true;
}

bool TMapa::CoordE_a_Pixel(const TPuntoCoordE& c, vector2D& px, int dat) const {
    // The datum change works in place, so it is done on a copy. Once shifted, the position is in
    // the map's own datum, and that is the one handed to Coord_a_Proy.
    TPuntoCoordE e = c;
    int de = dat < 0 ? Datum_Configurado() : dat;
    int a = datum < 0 ? Datum_Configurado() : datum;
    if (de != a) TPuntoCoordE::Cambia_Datum(e, de, a);
    vector2D p;
    if (!Coord_a_Proy(e, p, datum)) return false;
    return Proy_a_Pixel(p, px);
}

bool TMapa::Coord_a_Pixel(const TPuntoCoord& c, vector2D& px, int dat) const {
    return CoordE_a_Pixel(TPuntoCoordE(c), px, dat);
}

bool TMapa::Pixel_a_Proy(const vector2D& px, vector2D& p) const {
    p = proy_de_pixel.Transforma(XY(px.x, -px.y));
    return true;
}

bool TMapa::Proy_a_Coord(const vector2D& p, TPuntoCoordE& c, int dat) const {
    if (proyeccion.Es_Vacia()) return false;
    // The reverse order of CoordE_a_Pixel: the point is first unprojected in the map's datum, and
    // only then moved to the datum the caller asked for.
    if (!proyeccion.Proy3D_a_CoordE(vector3D(p.x, p.y, 0), c, datum)) return false;
    int de = datum < 0 ? Datum_Configurado() : datum;
    int a = dat < 0 ? Datum_Configurado() : dat;
    if (de != a) TPuntoCoordE::Cambia_Datum(c, de, a);
    return true;
}

bool TMapa::Pixel_a_Coord(const vector2D& px, TPuntoCoordE& c, int dat) const {
    vector2D p;
    Pixel_a_Proy(px, p);
    return Proy_a_Coord(p, c, dat);
}

bool TMapa::RectPixel_a_RectCoord(const TRectIGd& r, TRectCoord& out, int dat) const {
    vector2D a, b;
    // Rows grow downwards, so ymax is the lower edge of the picture: on an unrotated map a is the
    // lower left corner and b the upper right one.
    Pixel_a_Proy(XY(r.xmin, r.ymax), a);
    Pixel_a_Proy(XY(r.xmax, r.ymin), b);
    TRectIGd p;
    p.Desde_Puntos(a, b);
    if (!proyeccion.Proy_a_RectCoord(p, out)) return false;
    int de = datum < 0 ? Datum_Configurado() : datum;
    int to = dat < 0 ? Datum_Configurado() : dat;
    if (de != to) out.Cambia_Datum(de, to);
    return true;
}

// Corners run from the top left through top right and bottom right to bottom left, the order
// Poligono_Defecto also uses. On failure the entries already written stay in out, so the caller
// must discard the array.
bool TMapa::Esquinas(TPuntoCoordE out[4]) const {
    const double w = ancho, h = alto;
    const vector2D px[4] = {XY(0, 0), XY(w, 0), XY(w, h), XY(0, h)};
    for (int i = 0; i < 4; ++i) {
        if (!Pixel_a_Coord(px[i], out[i], -1)) return false;
        out[i].Limita_Y();
        out[i].Limita_X();
    }
    return true;
}

bool TMapa::Puntos_Medios(TPuntoCoordE out[4]) const {
    const double w = ancho, h = alto;
    // Middles of the top, right, bottom and left edges, in that order. The halves are integer
    // divisions, so a width of 101 gives column 50.
    const vector2D px[4] = {XY(double(ancho / 2), 0), XY(w, double(alto / 2)), XY(double(ancho / 2), h),
                            XY(0, double(alto / 2))};
    for (int i = 0; i < 4; ++i) {
        if (!Pixel_a_Coord(px[i], out[i], -1)) return false;
        out[i].Limita_Y();
    }
    return true;
}

// ---- scale ----------------------------------------------------------------------------------------

float TMapa::Pixels_Por_Metro(int) {
    if (pixels_por_metro > 0) return pixels_por_metro;
    if (mundo) {
        TPuntoCoordE a, b;
        // The two points lie on the equator half a turn apart, so the ground distance is pi times
        // the equatorial radius. With a = 6378137 that is about 20037508 m, and 1000 pixels
        // between them give about 0.00005 pixels per metre.
        a.Grados_a_CoordE(TPuntoGrados(-90, 0));
        b.Grados_a_CoordE(TPuntoGrados(90, 0));
        vector2D pa, pb;
        const TDatum* d0 = ListaDatums().Get_Datum(0);
        if (d0 && CoordE_a_Pixel(a, pa, 0) && CoordE_a_Pixel(b, pb, 0))
            return static_cast<float>(vector2D::Distancia(pa, pb) / (M_PI * d0->a));
    }
    if (puntos.size() < 2) return 1.0f;
    const TPuntoUnion& p0 = puntos[0];
    const TPuntoUnion& p1 = puntos[1];
    float p = std::hypot(p1.px - p0.px, p1.py - p0.py);
    float d = static_cast<float>(std::hypot(p1.x - p0.x, p1.y - p0.y));
    if (!mundo) {
        double ex = 1, ey = 1;
        TPuntoCoord c;
        // A projected distance differs from the ground distance by the local scale of the
        // projection, so it is corrected by the mean of the two axis scales at the first point. If
        // these can't be had, the projected distance is used unchanged.
        if (TPuntoCoordE::CoordE_a_Coord(p0.coord, c, -1) && proyeccion.Escalas(c, ex, ey))
            d = static_cast<float>(d * (ex + ey) / 2);
    }
    // Guards the division when the first two points coincide. For ordinary points, 500 pixels over
    // 2000 m give 0.25.
    if (d < 1.0f) d = 1.0f;
    float r = p / d;
    // Written as a negated comparison so that NaN is caught along with tiny values. The fallback
    // of 1 is not stored, so the next call computes again.
    if (!(std::fabs(r) >= 1e-7f)) return 1.0f;
    pixels_por_metro = r;
    return r;
}

float TMapa::Metros_Por_Pixel() {
    float s = Pixels_Por_Metro(0);
    return s > 1e-7f ? 1.0f / s : s;
}

// Without a point this is the scale of the whole map. With one, the scale is divided according to
// the level the picture source reports there.
float TMapa::Pixels_Por_Metro_En(int nivel, const TPuntoCoord* p) {
    if (!p) return Pixels_Por_Metro(nivel);
    if (descripcion_imagen || !texto_descripcion_imagen.IsEmpty()) {
        DString e;
        Lee_Contenido(e, nullptr, Tipo_Obj() == kTipoElementoEntradaCatalogo ? "/nocache" : nullptr, 0);
    }
    uint32_t divisor = 1;
    if (imagen && imagen->Fuente()) {
        vector2D px;
        // The limits keep both casts within the range of int, and a NaN fails them too. A point
        // that is not converted leaves the divisor at 1.
        if (Coord_a_Pixel(*p, px, -1) && std::fabs(px.x) < 2e9 && std::fabs(px.y) < 2e9) {
            int d = imagen->Fuente()->Nivel_En_Punto(static_cast<int>(px.x), static_cast<int>(px.y)) & 0xff;
            // Each level halves the scale: level 3 gives a divisor of 8, so 0.25 becomes 0.03125.
            // A shift by 32 or more would be undefined, so such levels give 0, which the test
            // below takes as "do not divide".
            divisor = d < 32 ? (1u << d) : 0;
        }
    }
    float s = Pixels_Por_Metro(nivel);
    if (divisor != 0 && divisor != 1) s /= static_cast<float>(divisor);
    return s;
}

float TMapa::Escala_En_Punto(const TPuntoCoord* p) {
    return Pixels_Por_Metro_En(0, p);
}

bool TMapa::Rect_Proyectado(TRectIGd& out) {
    // Without a projection or a datum, degrees stand in for projected coordinates. This overwrites
    // x and y of the tie points and refits the matrices, so the call changes the calibration and
    // is more than a query.
    if (proyeccion.Es_Vacia() || datum < 0) {
        if (modo_coordenadas != 1) {
            for (TPuntoUnion& p : puntos) {
                TPuntoGrados g;
                if (!TPuntoCoordE::CoordE_a_Grados(p.coord, g, 0)) continue;
                p.x = g.lon;
                p.y = g.lat;
            }
        }
        Calcula_Matrices();
    }
    vector2D a, b;
    Pixel_a_Proy(XY(0, 0), a);
    Pixel_a_Proy(XY(ancho, alto), b);
    out.Desde_Puntos(a, b);
    return true;
}

float TMapa::Angulo_Rotacion() const {
    // Subtracting the image of the origin removes the translation and leaves only the direction of
    // the projected x axis. Both vectors are then of unit length, so their cross product is the
    // sine of the angle: 0.5 gives about 0.5236 radians, or 30 degrees.
    vector2D u = pixel_de_proy.Transforma(XY(1, 0)) - pixel_de_proy.Transforma(XY(0, 0));
    if (!u.Normaliza()) return 0;
    double cruz = vector2D::Producto_Vectorial(XY(1, 0), u);
    if (!(std::fabs(cruz) < 1)) return 0;
    return static_cast<float>(std::asin(cruz));
}

// ---- calibrations the program makes ---------------------------------------------------------------

bool TMapa::Calibra_Rectangulo(const TPuntoCoord& c1, const TPuntoCoord& c2, double w, double h,
                               const TProyeccion* proy) {
    metodo = 1;
    datum = Datum_Configurado();
    if (puntos.size() < 2) puntos.resize(2);
    puntos[0].coord = TPuntoCoordE(c1);
    puntos[1].coord = TPuntoCoordE(c2);
    TPuntoUTM u1, u2;
    bool lejos = false;
    if (TPuntoCoord::Coord_a_UTM(c1, u1, -1) && std::fabs(u1.y) > 8000000.0) lejos = true;
    if (TPuntoCoord::Coord_a_UTM(c2, u2, -1) && std::fabs(u2.y) > 8000000.0) lejos = true;
    // A northing beyond 8000000 m on either corner rules out type 2, even when the caller asked
    // for it, and type 1 takes its place. Any other projection supplied is copied as it is.
    if (proy && !proy->Es_Vacia() && !(lejos && proy->Get_Tipo() == 2))
        proyeccion.Copia(proy);
    else
        proyeccion.Set_Tipo(lejos ? 1 : 2);
    // Calcula_Proyecciones skips points whose pixels are not finite, so leftover values must go
    // first. The zeros also remain as the final px of the first point and py of the second.
    for (int i = 0; i < 2; ++i) puntos[i].px = puntos[i].py = 0;
    DString error;
    if (!Calcula_Proyecciones(error)) return false;
    float dx = static_cast<float>(std::fabs(puntos[1].x - puntos[0].x));
    float dy = static_cast<float>(std::fabs(puntos[1].y - puntos[0].y));
    // Corners sharing an x or a y would otherwise divide by zero.
    if (dx < 0.0001f) dx = 0.0001f;
    if (dy < 0.0001f) dy = 0.0001f;
    double sx = w / dx, sy = h / dy;
    // The smaller scale rules, so that the rectangle fits and keeps its proportions. For w = h =
    // 1000, dx = 2000 and dy = 1000, sx is 0.5 and sy is 1: the width stays 1000 and the height
    // becomes 1000 * 0.5 / 1 = 500.
    if (sx < sy) {
        if (sy < 1e-8) return false;
        puntos[0].py = static_cast<float>(h * sx / sy);
        puntos[1].px = static_cast<float>(w);
        ancho = static_cast<int32_t>(w);
        alto = static_cast<int32_t>(h * sx / sy);
    } else {
        if (sx < 1e-8) return false;
        puntos[1].px = static_cast<float>(w * sy / sx);
        puntos[0].py = static_cast<float>(h);
        ancho = static_cast<int32_t>(w * sy / sx);
        alto = static_cast<int32_t>(h);
    }
    return Calcula_Matrices();
}

bool Calibra_Mapa_Vacio(TMapa& m, const TPuntoCoord& c1, const TPuntoCoord& c2, double w, double h,
                        const TProyeccion* proy) {
    if (!m.Calibra_Rectangulo(c1, c2, w, h, proy)) return false;
    // A map with no layer set and no picture of its own: the empty map.
    if (!m.Tiene_Capas()) {
        m.virtual_ = true;
        // The same text that SetMenuPopup compares with to recognise a map without a name of its
        // own.
        m.nombre = TStringNomFitx(Texto_Idioma("Mapas", 143));
        m.fichero_imagen.Vacia();
    }
    return true;
}

bool TMapa::Calibra_Vectorial() {
    if (!vectorial) return false;
    TRectCoord r;
    if (!vectorial->Incre_Extremos(r) || !r.valido) return false;
    const float m = vectorial->Metros_Por_Pixel(false);
    // A single point or a very thin drawing has almost no extent. The margin is added before the
    // size in pixels is worked out, so both come from the enlarged rectangle.
    if (r.Width_Metros() < 50 || r.Height_Metros() < 50) r.Amplia_Margen(50);
    float w = 1000.0f, h = 1000.0f;
    if (m > 1e-6f) {
        // Metres divided by metres per pixel: 5000 m at 5 m per pixel give 1000 pixels. When the
        // drawing has no usable scale, the 1000 by 1000 box stands.
        w = static_cast<float>(r.Width_Metros()) / m;
        h = static_cast<float>(r.Height_Metros()) / m;
    }
    TProyeccion propia;
    // A projection chosen for the view takes precedence, and the drawing's own is asked for only
    // when there is none.
    const TProyeccion* proy = proyeccion_vista.get();
    if (!proy) {
        if (!vectorial->GetProyeccion(propia)) return false;
        proy = &propia;
    }
    // A vector map keeps its name and stays a real map: only the calibration comes from here.
    return Calibra_Rectangulo(r.Esquina_InfIzq(), r.Esquina_SupDer(), w, h, proy);
}

// Sets mundo only when the corners together reach all four limits. Every early return leaves it
// false, and Pixels_Por_Metro then measures between tie points instead of along the equator.
void TMapa::Comprueba_Mundo() {
    mundo = false;
    int t = proyeccion.Get_Tipo();
    if (t != 1 && t != 2) return;
    TPuntoCoordE e[4];
    if (!Esquinas(e)) return;
    bool oeste = false, este = false, sur = false, norte = false;
    for (const TPuntoCoordE& c : e) {
        TPuntoGrados g;
        if (!TPuntoCoordE::CoordE_a_Grados(c, g, -1)) return;
        if (g.lon < -175) oeste = true;
        if (g.lon > 175) este = true;
        if (g.lat < -70) sur = true;
        if (g.lat > 70) norte = true;
    }
    mundo = oeste && este && sur && norte;
}

// Measures how far the tie points from the third on fall from their stated positions, so the
// matrices must already be fitted. With two points or fewer it succeeds and leaves
// error_calibracion as it was.
bool TMapa::Calcula_Error(DString& error) {
    if (puntos.size() <= 2) return true;
    double suma = 0;
    int n = 0;
    for (size_t i = 2; i < puntos.size(); ++i) {
        const TPuntoUnion& p = puntos[i];
        TPuntoCoordE c;
        if (!Pixel_a_Coord(XY(p.px, p.py), c, datum)) {
            error = "Error in the projection calculations. (proy=>coords)";
            return false;
        }
        TPuntoGrados a, b;
        if (!TPuntoCoordE::CoordE_a_Grados(c, a, datum) ||
            !TPuntoCoordE::CoordE_a_Grados(p.coord, b, datum)) {
            error = "Error in the projection calculations. (proy=>coords)";
            return false;
        }
        try {
            suma += TPuntoGrados::Distancia(a, b, 1);
        } catch (...) {
            return false;
        }
        ++n;
    }
    float s = Escala_En_Punto(nullptr);
    double mpp = s != 0 ? 1.0 / s : 0;
    double lado = std::fmax(ancho * mpp, alto * mpp);
    // The mean distance as a fraction of the longer side. Distances of 10 and 30 m average 20 m,
    // and on a side of 1000 pixels at 4 m per pixel that is 20 / 4000 = 0.005.
    error_calibracion = (n > 0 && lado > 0) ? (suma / n) / lado : 0;
    return true;
}

bool TMapa::Lee_Prj(const TStringNomFitx& fichero, DString& error) {
    TStringNomFitx prj = fichero;
    prj.Cambia_Ext("prj");
    DString e;
    int d = -1;
    // A file with the map's own name is tried first, then default.prj in the same folder, which
    // can serve several maps.
    bool ok = proyeccion.Lee_PRJ(prj.nom_total(), e, d);
    if (!ok) {
        TStringNomFitx def;
        def.Set_Path_y_Fitx(fichero.npath().c_str(), "default.prj");
        ok = proyeccion.Lee_PRJ(def.nom_total(), e, d);
    }
    if (ok) {
        // d stays at -1 unless the reader sets it, and in that case the map keeps the datum it
        // had.
        if (d >= 0) datum = d;
        error = "";
        return true;
    }
    error = Texto_Idioma("Mapas", 76);
    error += "\r\nmap=";
    error += fichero.nom_total();
    return false;
}

// ---- outlines -------------------------------------------------------------------------------------

TPolilineaCoords* TMapa::Get_Poligono(int flag) {
    int n = poligono.Num_Puntos();
    if (n < 3) return nullptr;
    if (n == 4 && flag == 0 && !poligono_propio) return nullptr;
    return &poligono;
}

void TMapa::Poligono_Defecto() {
    if (!poligono_pixels.empty()) {
        poligono_propio = true;
    } else if (ancho >= 0 && alto >= 0) {
        poligono_pixels = {XY(0, 0), XY(double(ancho), 0), XY(double(ancho), double(alto)),
                           XY(0, double(alto))};
        poligono_propio = false;
    } else {
        return;
    }
    Poligono_Coords_Desde_Pixels();
}

// All or nothing: one pixel that can't be converted empties the whole outline, because dropping a
// single vertex would change its shape.
void TMapa::Poligono_Coords_Desde_Pixels() {
    if (poligono_pixels.empty()) return;
    std::vector<TPuntoCoord> v;
    bool ok = true;
    for (const vector2D& px : poligono_pixels) {
        TPuntoCoordE c;
        TPuntoCoord p;
        if (!Pixel_a_Coord(px, c, -1) || !TPuntoCoordE::CoordE_a_Coord(c, p, -1)) {
            ok = false;
            break;
        }
        p.altura = -1.0f;
        v.push_back(p);
    }
    if (ok)
        poligono.Set_Puntos(v.data(), static_cast<int>(v.size()));
    else
        poligono.Set_Puntos(nullptr, 0);
    poligono.Tipo_Polilinea = 6;
}

void TMapa::Poligono_Pixels_Desde_Coords() {
    if (poligono.Num_Puntos() < 1) return;
    poligono_pixels.clear();
    for (int i = 0; i < poligono.Num_Puntos(); ++i) {
        vector2D px(-1.0, -1.0);
        // A vertex that can't be converted is kept as (-1, -1), so pixel i still corresponds to
        // point i of the outline.
        if (!Coord_a_Pixel(poligono.Punto(i), px, -1)) px = XY(-1.0, -1.0);
        poligono_pixels.push_back(px);
    }
}
