// The viewer's elevation service: the answers of TAltServer from the data hub's first elevation
// model. Painters ask for elevation pictures of a screen area, heights of packed grid points, the
// height at a coordinate and the terrain point under a screen point; where samples are missing the
// answer carries a retry tick so that the painter comes back instead of waiting.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numeric/numeros.h"
#include "engine/datos/datos_quorvgps.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/modelo_relieve.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

constexpr uint32_t kReintentoImagenMs = 3000;
constexpr uint32_t kReintentoRejillaMs = 1000;
constexpr float kSinAltura = -10000.0f;
// A ray from the eye looks for the terrain this far at most (projected units).
constexpr double kAlcanceRayo = 200000.0;

// A scale by sx along x and sy along y.
TMatriz3 Escala_XY(double sx, double sy) {
    TMatriz3 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    return m;
}

// The bounding box of the images of four points.
TRectIGd Caja(const vector2D (&p)[4]) {
    TRectIGd r;
    r.Desde_Puntos(p[0], p[1]);
    r.Incluye(p[2].x, p[2].y);
    r.Incluye(p[3].x, p[3].y);
    return r;
}

// The models' sampling density as the level of a read: the first model's resolution, truncated.
int Resolucion_Entera(TModeloRelieve& m) {
    const double r = m.Resolucion();
    return r >= 2147483647.0 ? 2147483647 : static_cast<int>(r);
}

}  // namespace

TModeloRelieve* TVisor_QuorvGPS_Comun::Modelo_Relieve(int indice) {
    if (!Datos || indice < 0 || indice >= Datos->elevationModels.combinados.Num_Elem()) return nullptr;
    TMapa* m = Datos->elevationModels.combinados.Elem(indice);
    TModeloRelieve* modelo = m ? m->Modelo_Relieve() : nullptr;
    return modelo && modelo->Hay_Datos() ? modelo : nullptr;
}

bool TVisor_QuorvGPS_Comun::Hay_Datos_Relieve() {
    return Modelo_Relieve(0) != nullptr;
}

bool TVisor_QuorvGPS_Comun::Prepara_Muestreo(const TMatriz3& m, TMatriz3& rejilla, int ancho, int alto,
                                             int celda, int, int& columnas, int& filas, int& paso,
                                             int indice) {
    TModeloRelieve* modelo = Modelo_Relieve(indice);
    TProyeccion* vista = Dc ? Dc->Get_Proyeccion() : nullptr;
    if (!modelo || !vista || Resolucion_Entera(*modelo) < 0) return false;
    if (ancho <= 0 || alto <= 0 || celda <= 0) return false;
    const vector2D esquinas[4] = {m.Transforma(vector2D::XY(0, 0)), m.Transforma(vector2D::XY(ancho, 0)),
                                  m.Transforma(vector2D::XY(0, alto)),
                                  m.Transforma(vector2D::XY(ancho, alto))};
    const TRectIGd area = Caja(esquinas);
    const double w = vector2D::Distancia(esquinas[0], esquinas[1]);
    columnas = static_cast<int>(int64_t(ancho) * 16 / celda);
    filas = static_cast<int>(int64_t(alto) * 16 / celda);
    // An area narrower than a cell still gets one sample interval each way.
    columnas = std::max(columnas, 1);
    filas = std::max(filas, 1);
    paso = static_cast<int>(w / columnas);
    while (paso < 5 && columnas > 1) {
        columnas /= 2;
        filas = std::max(filas / 2, 1);
        paso = static_cast<int>(w / columnas);
        if (paso > 4) break;
    }
    TMatriz3 afin;
    if (!TProyeccion::Transformacion_Afin(area, *vista, -1, modelo->Proyeccion_Modelo(),
                                          modelo->Datum_Modelo(), afin))
        return false;
    rejilla = afin * m * Escala_XY(double(ancho) / columnas, double(alto) / filas);
    return true;
}

bool TVisor_QuorvGPS_Comun::Imagen_Relieve_Area(TDibIG& dib, const TMatriz3& pantalla_a_mundo, int ancho,
                                                int alto, int celda, int shift, int& nivel,
                                                uint32_t& tick_reintento) {
    TMatriz3 rejilla;
    int columnas = 0, filas = 0, paso = 0;
    if (!Prepara_Muestreo(pantalla_a_mundo, rejilla, ancho, alto, celda, shift, columnas, filas, paso, 0))
        return false;
    TModeloRelieve& modelo = *Modelo_Relieve(0);
    if (!dib.Crea(columnas + 1, -(filas + 1), 16)) return false;
    const int interpolacion = Interpolacion_Relieve();
    int faltan = 0;
    for (int i = 0; i <= filas; ++i) {
        for (int j = 0; j <= columnas; ++j) {
            bool incompleta = false;
            const int16_t h =
                modelo.Lee_Altura(rejilla.Transforma(vector2D::XY(j, i)), nivel, interpolacion, incompleta);
            if (incompleta || h == ALTURA_SIN_DATOS) ++faltan;
            dib.SetPixel(j, i, static_cast<uint32_t>(h < 0 ? 0 : h));
        }
    }
    tick_reintento = faltan ? GetTickCountAdv() + kReintentoImagenMs : 0;
    return true;
}

bool TVisor_QuorvGPS_Comun::Alturas_Celda(TDibIG& rejilla, const TMatriz3& transformacion, int ancho,
                                          int alto, int celda, int nivel, uint32_t& expira, int& sombreado) {
    // A raster cell's terrain is the elevation picture of its pixels; no shading of its own.
    sombreado = 0;
    int n = nivel;
    return Imagen_Relieve_Area(rejilla, transformacion, ancho, alto, celda, 0, n, expira);
}

bool TVisor_QuorvGPS_Comun::Rejilla_Alturas(int n, const uint8_t* puntos, int16_t* alturas, const TMatriz3& m,
                                            int id_proyeccion, const vector2D& esquina_baja,
                                            const vector2D& esquina_alta, int shift,
                                            uint32_t& tick_reintento) {
    TModeloRelieve* modelo = Modelo_Relieve(0);
    if (!modelo || n < 0 || (n > 0 && (!puntos || !alturas))) return false;
    // The level is the resolution times two to the shift; a shift outside a 32-bit word gives the
    // finest level rather than an undefined shift.
    const int r = Resolucion_Entera(*modelo);
    int nivel = 0;
    if (shift >= 0 && shift < 32) {
        const int64_t v = int64_t(r) << shift;
        nivel = v > 2147483647 ? 2147483647 : static_cast<int>(v);
    }
    const vector2D esquinas[4] = {
        m.Transforma(esquina_baja), m.Transforma(vector2D::XY(esquina_alta.x, esquina_baja.y)),
        m.Transforma(vector2D::XY(esquina_baja.x, esquina_alta.y)), m.Transforma(esquina_alta)};
    TProyeccionStock origen(static_cast<uint16_t>(id_proyeccion));
    TMatriz3 afin;
    if (origen.Es_Vacia() ||
        !TProyeccion::Transformacion_Afin(Caja(esquinas), origen, -1, modelo->Proyeccion_Modelo(),
                                          modelo->Datum_Modelo(), afin))
        return false;
    const TMatriz3 total = afin * m;
    const int interpolacion = Interpolacion_Relieve();
    int faltan = 0;
    for (int k = 0; k < n; ++k) {
        if (alturas[k] != 0) continue;
        const uint8_t* p = puntos + 3 * k;
        bool incompleta = false;
        const int16_t h = modelo->Lee_Altura(total.Transforma(vector2D::XY(Rejilla_X(p), Rejilla_Y(p))),
                                             nivel, interpolacion, incompleta);
        if (h == ALTURA_SIN_DATOS) {
            alturas[k] = 0;
            ++faltan;
        } else {
            alturas[k] = h;
        }
    }
    tick_reintento = faltan ? GetTickCountAdv() + kReintentoRejillaMs : 0;
    return true;
}

bool TVisor_QuorvGPS_Comun::Altura_En(float& altura, const TPuntoCoord& c) {
    TModeloRelieve* modelo = Modelo_Relieve(0);
    if (!modelo) return false;
    const float h = modelo->Altura(c, kSinAltura);
    if (!(h > -9999.0f)) return false;
    altura = h;
    return true;
}

bool TVisor_QuorvGPS_Comun::Punto3D_Con_Altura(vector3D& p, int) {
    TPuntoCoord c;
    float h = 0;
    if (!Dc || !Dc->Proy_a_Coord_Vista(p, c) || !Altura_En(h, c)) return false;
    p.z = h;
    return true;
}

bool TVisor_QuorvGPS_Comun::Pantalla_A_Coord(const TPointIG& s, TPuntoCoord& c) {
    if (!Dc || Vista_Vacia() || !Dc->Pixel_a_Coord(s, c)) return false;
    if (Dc->Modo_3D() != 2) {
        c.altura = Datos ? Datos->Altura_Relieve(c, kSinAltura) : kSinAltura;
        return true;
    }
    TProyeccion* vista = Dc->Get_Proyeccion();
    TModeloRelieve* modelo = Modelo_Relieve(0);
    vector3D plano;
    if (!vista || !modelo || !Dc->Coord_a_Proy(c, plano)) return false;
    plano.z = 0;
    vector3D direccion = Dc->Objetivo - Dc->Ojo;
    if (!direccion.Normaliza()) return false;
    // The point on the ground and the camera's target must lie on the same side of the eye's view
    // plane: a pixel above the horizon meets the ground plane behind the eye.
    const double lado_objetivo = vector3D::Producto_Escalar(Dc->Objetivo - Dc->Ojo, direccion);
    const double lado_punto = vector3D::Producto_Escalar(plano - Dc->Ojo, direccion);
    if ((lado_objetivo > 0) != (lado_punto > 0)) return false;
    TPuntoCoord impacto;
    if (!modelo->Corta_Rayo(*vista, Dc->Ojo, plano - Dc->Ojo, kAlcanceRayo, impacto)) return false;
    TPuntoGrados g;
    if (!impacto.Coord_a_Grados(g) || !Dc->Zona_Visible.Contains(g, 0)) return false;
    c = impacto;
    return true;
}
