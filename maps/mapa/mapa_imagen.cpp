// Opening a map's raster image, and the quadrilaterals that the map code tests outlines with.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/geometry/rect_ig.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/mapa/lectura_texto.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "settings/lang/idioma_gps.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Opens a map's raster picture, reads tie points and works out which part of the picture to read
// around a position. Abre_Imagen_Raster finds the file, gathers the reader's options and reads
// either directly with the caller's monitor or through a slow process, whose callback gets
// TLecturaImagen and sets the map's image pointers. Lee_Zona needs that open image: Zona_Lee_Zona
// turns the position into rectangles and Lee_Zona_Fuente reads them. The remaining helpers convert
// outlines between pixels, coordinates and screen.
struct TLecturaImagen {
    TMapa* mapa;
    TDibIGformat* imagen;
    const char* fichero;
    const char* opciones;
};

bool Acepta_Extension(const TStringNomFitx& f) {
    // The kinds the picture reader opens without a plug-in.
    static const char* const propias[] = {"ecw",   "bmp",   "RMAP",  "cdem", "rtmap", "GIF",
                                          "RMAPT", "RTILE", "RMAPF", "CBMP", "DEM9"};
    for (const char* e : propias)
        if (f.es_extension(e)) return true;
    return PlugIn_Soporta_Fichero(f, TTipoPlugInMapa::Cualquiera);
}

}  // namespace

// The user pointer must be a TLecturaImagen. The map gets the picture only after a good read;
// after a failed one it still belongs to Abre_Imagen_Raster, which deletes it.
bool Lee_Imagen_Mapa_Lento(void* user, DString& error, TMonitorProc* monitor) {
    TLecturaImagen* l = static_cast<TLecturaImagen*>(user);
    if (!l->imagen->Lee(l->fichero, &error, monitor, l->opciones)) return false;
    l->mapa->imagen = l->imagen;
    l->mapa->imagen_pintada = l->imagen;
    return true;
}

bool TMapa::Abre_Imagen_Raster(DString& error, int lento, TMonitorProc* monitor, const char* opciones) {
    TStringNomFitx f;
    if (!Ruta_Imagen(f)) return false;
    // Released once the path is known: an unresolved path leaves the old image open, but a later
    // failure does not bring it back.
    Libera_Imagenes();
    error = "";
    bool existe = TFitxUtils::Verifica_Existencia_Archivo(f) ||
                  TFitxUtils::Verifica_Existencia_Carpeta(TStringNomFitx(f.npath()), false);
    if (!existe) {
        char t[1024];
        std::snprintf(t, sizeof t, "Error: Raster image file not found: %s (map %s)", f.nom_total(),
                      nombre.nom_fitx_ext());
        error = t;
        return false;
    }
    if (!Acepta_Extension(f)) {
        error = Texto_Idioma("Mapas", 138);
        return false;
    }
    TDibIGformat* im = new TDibIGformat();
    DString titulo_lectura = Formatea_Texto(Texto_Idioma("DuvidAZI", 82), f.nom_fitx_ext());
    // Each option starts with a space so that it can be appended to the caller's. With null
    // opciones, the language name ES and the default settings the text is " /lang=ES /depth=1
    // /depthUnit=meters /seabedAreas".
    DString op(opciones ? opciones : "");
    op += " /lang=";
    DString corto;
    if (IdiomaGPS()) corto = IdiomaGPS()->NomCurtIdioma2(-1);
    corto.A_Mayusculas();
    op += corto;
    char t[64];
    // The vessel's draught, the night look and the seabed areas, from the settings that hold them (the
    // defaults are theirs).
    std::snprintf(t, sizeof t, " /depth=%g", Config_LeeDouble("TiempoReal", "CaladoBarco", 1.0));
    op += t;
    op += " /depthUnit=meters";
    if (Config_LeeInt("Windows", "Vision_Nocturna", 0)) op += " /nightMode";
    if (Config_LeeBool("Mapa", "ShowSeabedAreas", true)) op += " /seabedAreas";
    if (monitor) {
        monitor->SetTexto(titulo_lectura.c_str());
        if (!im->Lee(f.nom_total(), &error, monitor, op.c_str())) {
            delete im;
            return false;
        }
        imagen = im;
        imagen_pintada = im;
    } else {
        (void)lento;
        // The record borrows the text of f and op, so neither may change before the slow process
        // returns.
        TLecturaImagen l{this, im, f.nom_total(), op.c_str()};
        DString e;
        if (!Ejecuta_Proceso_Lento(Lee_Imagen_Mapa_Lento, &l, e, Texto_Idioma("DuvidAZI", 1).c_str(),
                                   titulo_lectura.c_str(), false)) {
            if (f.es_extension("jpg")) {
                error = Texto_Idioma("Mapas", 138);
            } else {
                error = Formatea_Texto(Texto_Idioma("Mapas", 26), f.nom_fitx_ext());
                error += " ";
                error += e;
            }
            // The callback may have given im to the map before the process reported failure;
            // without this reset the map would keep pointers to a deleted picture.
            if (imagen == im) imagen = imagen_pintada = nullptr;
            delete im;
            return false;
        }
    }
    // A picture that reports no depth leaves the earlier value in place.
    if (imagen && imagen->Bits_Per_Pixel() > 0) bits_pixel = imagen->Bits_Per_Pixel();
    return true;
}

// ---- tie points of the map records --------------------------------------------------------------

bool Lee_Punto_Calibracion_Texto(TPuntoUnion& p, TFicheroKVX& f, int) {
    // The point is filled after everything has been read without error, so a failed read leaves p
    // as it was. The pixel is stored here as two 32-bit integers, in the binary form as two
    // doubles.
    int32_t x = 0, y = 0;
    f >> x >> y;
    TPuntoCoord c;
    TPuntoCoord::Lee_Binario(c, f, false);
    if (f.Error_Lectura() || f.Error_Datos()) return false;
    p.px = static_cast<float>(x);
    p.py = static_cast<float>(y);
    p.coord.Coord_a_CoordE(c);
    return true;
}

// The negated comparisons also reject NaN, for which every comparison with <= is false. Bit 0 of
// flags goes on to the coordinate reader.
bool Lee_Punto_Calibracion_Binario(TPuntoUnion& p, TFicheroKVX& f, int, int flags) {
    double x = 0, y = 0;
    f >> x >> y;
    TPuntoCoord c;
    TPuntoCoord::Lee_Binario(c, f, (flags & 1) != 0);
    // A pixel beyond a billion is no tie point (and beyond the float range it would not convert).
    if (f.Error_Lectura() || f.Error_Datos() || !(std::fabs(x) <= 1e9) || !(std::fabs(y) <= 1e9)) return false;
    p.px = static_cast<float>(x);
    p.py = static_cast<float>(y);
    p.coord.Coord_a_CoordE(c);
    return true;
}

// ---- quadrilaterals -------------------------------------------------------------------------------

void Cuadrilatero_Desde_Rect(vector2D q[4], const TRectIG& r) {
    // Corner order is left top, right top, right bottom, left bottom, the same as in
    // Esquinas_Imagen_Margen.
    q[0] = XY(double(r.left), double(r.top));
    q[1] = XY(double(r.right), double(r.top));
    q[2] = XY(double(r.right), double(r.bottom));
    q[3] = XY(double(r.left), double(r.bottom));
}

// Rounds each corner and takes the box around them, starting from the first corner so that the
// origin is not drawn in. Corners (0.4,0), (10.6,2), (9,8.5) and (-1.2,7) give left -1, top 0,
// right 11, bottom 9.
void Cuadrilatero_Rect_Entero(const vector2D q[4], TRectIG& out) {
    auto redondea = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    out = TRectIG(redondea(q[0].x), redondea(q[0].y), redondea(q[0].x), redondea(q[0].y));
    for (int i = 1; i < 4; ++i) {
        int32_t x = redondea(q[i].x), y = redondea(q[i].y);
        if (x < out.left) out.left = x;
        if (x > out.right) out.right = x;
        if (y < out.top) out.top = y;
        if (y > out.bottom) out.bottom = y;
    }
}

// Each level doubles the side of the source area, while the destination stays about one cell wide.
// Fails without an open source or when the position lies off the picture.
bool TMapa::Zona_Lee_Zona(const TPuntoCoord& punto, int n, TZonaLeeZona& z) {
    TVisorGrandesBitmaps* f = imagen ? imagen->Fuente() : nullptr;
    // Levels past 30 would shift past the width of the sizes.
    if (!f || n < 0 || n > 30) return false;
    vector2D px;
    // Values that are not finite must go before the conversion to integers below, which is
    // undefined for them.
    if (!Coord_a_Pixel(punto, px, -1) || !std::isfinite(px.x) || !std::isfinite(px.y)) return false;
    const TPointIG celda = f->Tamanyo_Celda();
    const int64_t escala = int64_t(1) << n;
    const int64_t lado_x = (celda.x > 0 ? celda.x : 256) * escala,
                  lado_y = (celda.y > 0 ? celda.y : 256) * escala;
    // A negative height counts by its size.
    const int64_t w = f->ancho, h = std::abs(static_cast<int64_t>(f->alto));
    if (px.x < 0 || px.y < 0 || px.x >= double(w) || px.y >= double(h)) return false;
    const int64_t cx = static_cast<int64_t>(px.x), cy = static_cast<int64_t>(px.y);
    // With cells of 256 and n = 2 the side is 1024: pixel (5000,3000) of a 20000 by 10000 picture
    // gives x 4488 to 5512 and y 2488 to 3512, read into 256 by 256. At the left and top edges the
    // area is shifted inwards, at the right and bottom it is cut: x = 19900 gives 19388 to 20000,
    // 153 wide.
    const int64_t x0 = std::max<int64_t>(0, cx - lado_x / 2), y0 = std::max<int64_t>(0, cy - lado_y / 2);
    const int64_t x1 = std::min(w, x0 + lado_x), y1 = std::min(h, y0 + lado_y);
    if (x1 <= x0 || y1 <= y0) return false;
    z.zona = TRectIG(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
    z.destino = TRectIG(0, 0, static_cast<int>(std::max<int64_t>(1, (x1 - x0) / escala)),
                        static_cast<int>(std::max<int64_t>(1, (y1 - y0) / escala)));
    z.nivel = n;
    return true;
}

bool Lee_Zona_Fuente(TVisorGrandesBitmaps& f, const TZonaLeeZona& z, TMonitorProc* monitor, DString& error) {
    TDibIGformat dib;
    TParamsSubTDib p;
    p.dib = &dib;
    p.monitor = monitor;
    p.multithread = 0;
    p.progress_bars = 0;
    // The parameters hold a pointer to the level, so this copy must outlive the Lee_Zona_Ex call.
    int32_t nivel = z.nivel;
    p.level_override = &nivel;
    const bool ok = f.Lee_Zona_Ex(z.zona, z.destino, p);
    if (!ok) error = p.error;
    return ok;
}

bool TMapa::Lee_Zona(TParamsLeeZona& q) {
    TZonaLeeZona z;
    if (!Zona_Lee_Zona(q.punto, q.nivel, z)) return false;
    // Zona_Lee_Zona has already failed if the image or its source is missing, so neither is tested
    // again.
    return Lee_Zona_Fuente(*imagen->Fuente(), z, q.monitor, q.error);
}

// The margin is in image pixels and widens the outline on all sides. A corner that does not
// convert fails the call, and out then holds only the corners before it.
bool Esquinas_Imagen_Margen(const TMapa& m, IDCcoord& dc, vector2D out[4], double margen) {
    const double w = m.ancho, h = m.alto;
    const vector2D px[4] = {XY(-margen, -margen), XY(w + margen, -margen), XY(w + margen, h + margen),
                            XY(-margen, h + margen)};
    for (int i = 0; i < 4; ++i) {
        TPuntoCoordE c;
        TPuntoCoord p;
        if (!m.Pixel_a_Coord(px[i], c, -1) || !TPuntoCoordE::CoordE_a_Coord(c, p, -1)) return false;
        if (!dc.Coord_a_Pantalla(p, out[i])) return false;
    }
    return true;
}

// The way back, from screen to image pixels, with the same partial result on failure.
bool Esquinas_a_Imagen(const TMapa& m, IDCcoord& dc, const vector2D in[4], vector2D out[4]) {
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord p;
        if (!dc.Pantalla_a_Coord_Plana(in[i], p)) return false;
        if (!m.Coord_a_Pixel(p, out[i], -1)) return false;
    }
    return true;
}
