#include "geodesy/rect_coord.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodesy/datums.h"
#include "geodesy/proyeccion.h"
#include "geodesy/tm_utm.h"

namespace {
TPuntoCoord A_Coord(const TPuntoCoordE& e) {
    TPuntoCoord c;
    TPuntoCoordE::CoordE_a_Coord(e, c, -1);
    return c;
}
TPuntoCoordE Punto_E(double x, double y, const TPuntoCoordE& modelo) {
    TPuntoCoordE p = modelo;
    p.x = x;
    p.y = y;
    return p;
}
}  // namespace

bool TRectCoord::Usa_Grados() const {
    return minimo.sistema == TPuntoCoordE::SISTEMA_GEOGRAFICO || std::abs(minimo.zona - maximo.zona) > 2;
}

bool TRectCoord::Geografico() const {
    return Usa_Grados() || minimo.sistema != TPuntoCoordE::SISTEMA_UTM;
}

void TRectCoord::Set_Esquinas(const TPuntoCoord& a, const TPuntoCoord& b) {
    minimo = TPuntoCoordE(a);
    maximo = TPuntoCoordE(b);
    minimo.Limita_Y();
    maximo.Limita_Y();
    valido = 1;
}

void TRectCoord::Set_Grados_WGS84(double oeste, double sur, double este, double norte) {
    TPuntoCoord a, b;
    a.Grados_a_Coord(TPuntoGrados(oeste, sur, 0));
    b.Grados_a_Coord(TPuntoGrados(este, norte, 0));
    TPuntoCoord::Cambia_Datum(a, 0, -1);
    TPuntoCoord::Cambia_Datum(b, 0, -1);
    minimo = TPuntoCoordE(a);
    maximo = TPuntoCoordE(b);
    valido = 1;
}

void TRectCoord::Get_Grados_WGS84(double& oeste, double& sur, double& este, double& norte) const {
    if (!valido) {
        oeste = sur = este = norte = 0;
        return;
    }
    TPuntoCoord a = A_Coord(minimo), b = A_Coord(maximo);
    TPuntoCoord::Cambia_Datum(a, -1, 0);
    TPuntoCoord::Cambia_Datum(b, -1, 0);
    oeste = a.Lon_Grados();
    sur = a.Lat_Grados();
    este = b.Lon_Grados();
    norte = b.Lat_Grados();
}

void TRectCoord::Get_Limites_WGS84(TRectIGd& r) const {
    double o, s, e, n;
    Get_Grados_WGS84(o, s, e, n);
    r.xmin = o;
    r.xmax = e;
    r.ymax = n;
    r.ymin = s;
}

void TRectCoord::Get_RectIGd(TRectIGd& r) const {
    r.xmin = minimo.x;
    r.xmax = maximo.x;
    r.ymax = maximo.y;
    r.ymin = minimo.y;
    r.Normalize();
}

void TRectCoord::A_RectGradosF(TRectGradosF& r) const {
    if (!valido) {
        r.Vacia();
        return;
    }
    r.lon0 = static_cast<float>(minimo.x);
    r.lat0 = static_cast<float>(minimo.y);
    r.lon1 = static_cast<float>(maximo.x);
    r.lat1 = static_cast<float>(maximo.y);
}

TPuntoCoord TRectCoord::Esquina_InfIzq() const {
    return A_Coord(minimo);
}
TPuntoCoord TRectCoord::Esquina_SupDer() const {
    return A_Coord(maximo);
}
TPuntoCoord TRectCoord::Esquina_SupIzq() const {
    return A_Coord(Punto_E(minimo.x, maximo.y, minimo));
}
TPuntoCoord TRectCoord::Esquina_InfDer() const {
    return A_Coord(Punto_E(maximo.x, minimo.y, maximo));
}

void TRectCoord::Esquinas(TPuntoCoord out[4]) const {
    out[0] = Esquina_InfIzq();
    out[1] = Esquina_InfDer();
    out[2] = Esquina_SupDer();
    out[3] = Esquina_SupIzq();
}

void TRectCoord::Centro_Esquinas(TPuntoCoord& out) const {
    TPuntoCoord no = Esquina_SupIzq(), se = Esquina_InfDer();
    TPuntoGrados a, b;
    no.Coord_a_Grados(a);
    se.Coord_a_Grados(b);
    out.Grados_a_Coord(TPuntoGrados((a.lon + b.lon) / 2, (a.lat + b.lat) / 2, 0));
}

bool TRectCoord::Center(TPuntoCoord& out) const {
    if (!valido) return false;
    if (Geografico()) {
        TPuntoGrados a, b;
        if (!TPuntoCoordE::CoordE_a_Grados(minimo, a, -1) || !TPuntoCoordE::CoordE_a_Grados(maximo, b, -1))
            return false;
        out.Grados_a_Coord(TPuntoGrados((a.lon + b.lon) / 2, (a.lat + b.lat) / 2, 0));
        return true;
    }
    TPuntoUTM ua = minimo.Como_UTM(), ub = maximo.Como_UTM();
    if (ua.zona != ub.zona) {
        char par[2];
        ua.Get_Par_Zona(par);
        if (!Cambia_Zona_UTM(ub, par, nullptr)) return false;
    }
    TPuntoCoordE c = minimo;
    c.x = (ua.x + ub.x) / 2;
    c.y = (ua.y + ub.y) / 2;
    c.altura = 0;
    TPuntoCoordE::CoordE_a_Coord(c, out, -1);
    out.altura = 0;
    return true;
}

bool TRectCoord::Contains(const TPuntoCoord& p) const {
    TPuntoCoordE q(p);
    if (minimo.sistema == TPuntoCoordE::SISTEMA_UTM && maximo.sistema == TPuntoCoordE::SISTEMA_UTM &&
        minimo.zona == maximo.zona) {
        TPuntoUTM u, a = minimo.Como_UTM(), b = maximo.Como_UTM();
        TPuntoCoordE::CoordE_a_UTM(q, u, -1);
        char par[2];
        a.Get_Par_Zona(par);
        u.Cambia_Zona(par);
        if (TPuntoUTM::Compara_X(u, a) < 0 || TPuntoUTM::Compara_X(u, b) > 0) return false;
        if (TPuntoUTM::Compara_Y(u, a) < 0 || TPuntoUTM::Compara_Y(u, b) > 0) return false;
        return true;
    }
    if (TPuntoCoordE::Compara_X(q, minimo) < 0 || TPuntoCoordE::Compara_X(q, maximo) > 0) return false;
    if (TPuntoCoordE::Compara_Y(q, minimo) < 0 || TPuntoCoordE::Compara_Y(q, maximo) > 0) return false;
    return true;
}

bool TRectCoord::Intersecta(const TRectCoord& o) const {
    TPuntoCoordE a = o.minimo, b = o.maximo;
    TPuntoCoordE::Cambia_Sistema(a, minimo.sistema, true, -1);
    TPuntoCoordE::Cambia_Sistema(b, minimo.sistema, true, -1);
    return TPuntoCoordE::Compara_X(b, minimo) >= 0 && TPuntoCoordE::Compara_X(maximo, a) >= 0 &&
           TPuntoCoordE::Compara_Y(b, minimo) >= 0 && TPuntoCoordE::Compara_Y(maximo, a) >= 0;
}

void TRectCoord::Crece_Incluyendo(const TPuntoCoord& p, double margen, bool solo_validos) {
    if (solo_validos && !p.Es_Valido()) return;
    if (!valido) {
        minimo = TPuntoCoordE(p);
        maximo = minimo;
        valido = 1;
    }
    TPuntoCoordE q(p);
    TPuntoCoordE::Cambia_Sistema(q, minimo.sistema, true, -1);
    float alt_min = minimo.altura, alt_max = maximo.altura;
    if (margen < 0.1) {
        double y0 = minimo.y, y1 = maximo.y;
        TPuntoCoordE a, b;
        TPuntoCoordE::Min_X(a, q, minimo);
        TPuntoCoordE::Max_X(b, q, maximo);
        double ny0 = TPuntoCoordE::Min_Y(q, minimo), ny1 = TPuntoCoordE::Max_Y(q, maximo);
        minimo = a;
        maximo = b;
        minimo.y = y0;
        maximo.y = y1;
        minimo.altura = alt_min;
        maximo.altura = alt_max;
        minimo.y = ny0;
        maximo.y = ny1;
    } else {
        TPuntoCoordE::Cambia_Sistema(minimo, TPuntoCoordE::SISTEMA_UTM, true, -1);
        TPuntoCoordE::Cambia_Sistema(maximo, TPuntoCoordE::SISTEMA_UTM, true, -1);
        TPuntoCoordE qu(p);
        TPuntoCoordE::Cambia_Sistema(qu, TPuntoCoordE::SISTEMA_UTM, true, -1);
        double y0 = minimo.y, y1 = maximo.y;
        TPuntoCoordE q1 = qu, q2 = qu, a, b;
        q1.x -= margen;
        q2.x += margen;
        TPuntoCoordE::Min_X(a, q1, minimo);
        TPuntoCoordE::Max_X(b, q2, maximo);
        minimo = a;
        maximo = b;
        minimo.y = y0;
        maximo.y = y1;
        minimo.altura = alt_min;
        maximo.altura = alt_max;
        TPuntoCoordE q3 = qu, q4 = qu;
        q3.y -= margen;
        q4.y += margen;
        minimo.y = TPuntoCoordE::Min_Y(q3, minimo);
        maximo.y = TPuntoCoordE::Max_Y(q4, maximo);
    }
    if (q.altura < minimo.altura) minimo.altura = p.altura;
    if (q.altura > maximo.altura) maximo.altura = p.altura;
    if (solo_validos) {
        minimo.Limita_Y();
        maximo.Limita_Y();
    }
}

void TRectCoord::Crece_Incluyendo_CoordE(const TPuntoCoordE& p, double margen, bool solo_validos) {
    TPuntoCoord c;
    TPuntoCoordE::CoordE_a_Coord(p, c, -1);
    Crece_Incluyendo(c, margen, solo_validos);
}

bool TRectCoord::Crece_Incluyendo_Rect(const TRectCoord& o) {
    if (o.valido) {
        Crece_Incluyendo(A_Coord(o.minimo), 0, true);
        Crece_Incluyendo(A_Coord(o.maximo), 0, true);
    }
    return o.valido != 0;
}

bool TRectCoord::Crece_Incluyendo_Internos(const TRectInternos& r) {
    if (r.Es_Vacio()) return false;
    Crece_Incluyendo(r.Get_Min(), 0, true);
    Crece_Incluyendo(r.Get_Max(), 0, true);
    return true;
}

void TRectCoord::Amplia_Margen(float margen) {
    double m = margen;
    bool grados = minimo.sistema == TPuntoCoordE::SISTEMA_GEOGRAFICO;
    if (minimo.sistema != TPuntoCoordE::SISTEMA_GEOGRAFICO && minimo.sistema != TPuntoCoordE::SISTEMA_UTM) {
        // Projected corners take the margin in their own unit: metres unless the projection is in degrees.
        TProyeccionVirtual* p = Busca_Proyeccion_Lista(minimo.sistema);
        grados = p && !p->metrico;
    }
    if (grados) m = m * (1 / 6300000.0) * RAD_A_GRADOS;
    minimo.x -= m;
    minimo.y -= m;
    maximo.x += m;
    maximo.y += m;
    minimo.Limita_Y();
    maximo.Limita_Y();
}

void TRectCoord::Normaliza() {
    if (Geografico()) {
        if (minimo.x > maximo.x) std::swap(minimo.x, maximo.x);
        if (minimo.y > maximo.y) std::swap(minimo.y, maximo.y);
    } else {
        TPuntoUTM a, b;
        TPuntoCoordE::CoordE_a_UTM(minimo, a, -1);
        TPuntoCoordE::CoordE_a_UTM(maximo, b, -1);
        if (TPuntoUTM::Compara_X(a, b) > 0) std::swap(minimo, maximo);
        if (minimo.y > maximo.y) std::swap(minimo.y, maximo.y);
    }
    minimo.Limita_Y();
    maximo.Limita_Y();
}

bool TRectCoord::Limita(double bajo, double alto, bool latitud) {
    TPuntoGrados a, b;
    if (!TPuntoCoordE::CoordE_a_Grados(minimo, a, -1) || !TPuntoCoordE::CoordE_a_Grados(maximo, b, -1))
        return false;
    for (TPuntoGrados* g : {&a, &b}) {
        double& v = latitud ? g->lat : g->lon;
        if (v < bajo) v = bajo;
        if (v > alto) v = alto;
    }
    minimo.Grados_a_CoordE(a);
    maximo.Grados_a_CoordE(b);
    return true;
}

bool TRectCoord::Limita_Lat(double bajo, double alto) {
    return Limita(bajo, alto, true);
}
bool TRectCoord::Limita_Lon(double bajo, double alto) {
    return Limita(bajo, alto, false);
}

void TRectCoord::Cambia_Datum(int de, int a) {
    if (!valido) return;
    TPuntoCoordE::Cambia_Datum(minimo, de, a);
    TPuntoCoordE::Cambia_Datum(maximo, de, a);
}

double TRectCoord::Width_Metros() const {
    if (Geografico()) {
        TPuntoGrados a, b;
        if (!TPuntoCoordE::CoordE_a_Grados(minimo, a, -1) || !TPuntoCoordE::CoordE_a_Grados(maximo, b, -1))
            return -1.0;
        double fi = std::fabs(a.lat) < std::fabs(b.lat) ? a.lat : b.lat;
        if (a.lat * b.lat < 0) fi = 0;
        const TDatum* d = ListaDatums().Get_Datum(-1);
        return std::cos(fi * GRADOS_A_RAD) * d->a * std::fabs(b.lon - a.lon) * GRADOS_A_RAD;
    }
    TPuntoUTM ua = minimo.Como_UTM(), ub = maximo.Como_UTM();
    if (ua.zona != ub.zona) {
        char par[2];
        ua.Get_Par_Zona(par);
        if (!Cambia_Zona_UTM(ub, par, nullptr)) return -1.0;
    }
    return std::fabs(ub.x - ua.x);
}

double TRectCoord::Height_Metros() const {
    if (!valido) return 0;
    TPuntoUTM a, b;
    TPuntoCoordE::CoordE_a_UTM(minimo, a, -1);
    TPuntoCoordE::CoordE_a_UTM(maximo, b, -1);
    a.Normaliza_Sur();
    b.Normaliza_Sur();
    return std::fabs(b.y - a.y);
}

double TRectCoord::Lado_Mayor_Metros() const {
    if (!valido) return 0;
    return std::max(Width_Metros(), Height_Metros());
}

bool TRectCoord::Es_Pequenyo() const {
    return valido && Width_Metros() < 50 && Height_Metros() < 50;
}

float TRectCoord::Rango_Altitud() const {
    return std::fabs(minimo.altura - maximo.altura);
}

// ---- float degrees ------------------------------------------------------------------------------

bool TRectGradosF::Contains(const TPuntoGrados& p, float margen) const {
    float lon = static_cast<float>(p.lon), lat = static_cast<float>(p.lat);
    return lon0 - margen < lon && lon < lon1 + margen && lat0 - margen < lat && lat < lat1 + margen;
}

bool TRectGradosF::Toca_Segmento(const TPuntoGrados& a, const TPuntoGrados& b) const {
    if (a.lon < lon0 && b.lon < lon0) return false;
    if (a.lon > lon1 && b.lon > lon1) return false;
    if (a.lat < lat0 && b.lat < lat0) return false;
    if (a.lat > lat1 && b.lat > lat1) return false;
    return true;
}

void TRectGradosF::A_Internos(TRectInternos& r) const {
    r.Vacia();
    if (Es_Vacio()) return;
    TRectInternos t;
    if (Grados_a_Interno(lon0, t.lon0) && Grados_a_Interno(lat0, t.lat0) && Grados_a_Interno(lon1, t.lon1) &&
        Grados_a_Interno(lat1, t.lat1))
        r = t;
}

// ---- fixed-point words --------------------------------------------------------------------------

bool TRectInternos::Es_Vacio() const {
    int64_t m = lat0 < 0 ? -static_cast<int64_t>(lat0) : lat0;
    return m >= 0x40000000;
}

void TRectInternos::Crece_Incluyendo(const TPuntoCoord& p) {
    if (Es_Vacio()) {
        lon0 = lon1 = p.lon;
        lat0 = lat1 = p.lat;
        return;
    }
    lon0 = std::min(lon0, p.lon);
    lon1 = std::max(lon1, p.lon);
    lat0 = std::min(lat0, p.lat);
    lat1 = std::max(lat1, p.lat);
}

bool TRectInternos::Contains(const TPuntoCoord& p) const {
    return lon0 < p.lon && p.lon < lon1 && lat0 < p.lat && p.lat < lat1;
}

bool TRectInternos::Contains_Margen(const TPuntoCoord& p, int32_t m) const {
    int64_t x = p.lon, y = p.lat;
    return int64_t{lon0} - m < x && x < int64_t{lon1} + m && int64_t{lat0} - m < y && y < int64_t{lat1} + m;
}

bool TRectInternos::Toca(const TRectInternos& o) const {
    return lon0 <= o.lon1 && o.lon0 <= lon1 && lat0 <= o.lat1 && o.lat0 <= lat1;
}

bool TRectInternos::Centro(TPuntoCoord& out) const {
    if (Es_Vacio()) return false;
    out.lon = static_cast<int32_t>((int64_t{lon0} + lon1) / 2);
    out.lat = static_cast<int32_t>((int64_t{lat0} + lat1) / 2);
    return true;
}

TPuntoCoord TRectInternos::Get_Min() const {
    TPuntoCoord p;
    p.Set_LonLat_Internos(lon0, lat0);
    return p;
}

TPuntoCoord TRectInternos::Get_Max() const {
    TPuntoCoord p;
    p.Set_LonLat_Internos(lon1, lat1);
    return p;
}

void TRectCoordProy::Crece_Incluyendo_Proy(double x, double y) {
    if (!proy_valido) {
        x_min = x_max = x;
        y_min = y_max = y;
        proy_valido = true;
        return;
    }
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
}
