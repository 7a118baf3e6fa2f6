#include "geodesy/punto_coord_e.h"

#include <cmath>

#include "geodesy/datums.h"
#include "geodesy/proyeccion.h"
#include "geodesy/tm_utm.h"

TPuntoCoordE::TPuntoCoordE(const TPuntoCoord& p) {
    Coord_a_CoordE(p);
}

bool TPuntoCoordE::Rellenado() const {
    if (sistema == SISTEMA_GEOGRAFICO) return std::fabs(x) < 190 && std::fabs(y) < 100;
    return std::fabs(x) > 0.001 || std::fabs(y) > 0.001;
}

void TPuntoCoordE::Coord_a_CoordE(const TPuntoCoord& p) {
    sistema = SISTEMA_GEOGRAFICO;
    x = p.Lon_Grados();
    y = p.Lat_Grados();
    altura = p.altura;
}

void TPuntoCoordE::Grados_a_CoordE(const TPuntoGrados& g) {
    sistema = SISTEMA_GEOGRAFICO;
    x = g.lon;
    y = g.lat;
    altura = g.altura;
}

void TPuntoCoordE::UTM_a_CoordE(const TPuntoUTM& u) {
    sistema = SISTEMA_UTM;
    x = u.x;
    y = u.y;
    zona = u.zona;
    banda = u.banda;
    altura = u.altura;
}

TPuntoUTM TPuntoCoordE::Como_UTM() const {
    TPuntoUTM u;
    u.x = x;
    u.y = y;
    u.zona = zona;
    u.banda = banda;
    u.altura = altura;
    return u;
}

bool TPuntoCoordE::CoordE_a_Grados(const TPuntoCoordE& p, TPuntoGrados& g, int datum) {
    if (p.sistema == SISTEMA_GEOGRAFICO) {
        g.lon = p.x;
        g.lat = p.y;
    } else if (p.sistema == SISTEMA_UTM) {
        return TM_a_Grados(p.Como_UTM(), g, datum, datum, nullptr);
    } else {
        TProyeccionVirtual* pr = Busca_Proyeccion_Lista(p.sistema);
        if (!pr) return false;
        TPuntoProyZona z(p.x, p.y, -1.0);
        if (!pr->Proy_a_Grados(z, g, datum)) return false;
    }
    g.altura = p.altura;
    return true;
}

bool TPuntoCoordE::CoordE_a_UTM(const TPuntoCoordE& p, TPuntoUTM& u, int datum) {
    if (p.sistema == SISTEMA_UTM) {
        u = p.Como_UTM();
        return true;
    }
    TPuntoGrados g;
    CoordE_a_Grados(p, g, datum);
    Grados_a_TM(g, u, datum, datum, nullptr, nullptr);
    return true;
}

bool TPuntoCoordE::CoordE_a_Coord(const TPuntoCoordE& p, TPuntoCoord& c, int datum) {
    TPuntoCoordE q = p;
    if (q.sistema != SISTEMA_GEOGRAFICO && !Cambia_Sistema(q, SISTEMA_GEOGRAFICO, true, datum)) {
        c.Vacia();
        return false;
    }
    c.Vector2D_a_Coord(vector2D::XY(q.x, q.y));
    c.altura = p.altura;
    return true;
}

bool TPuntoCoordE::Cambia_Sistema(TPuntoCoordE& p, int s, bool convierte, int datum) {
    if (!convierte) {
        p.sistema = static_cast<int8_t>(s);
        return true;
    }
    if (s == p.sistema) return true;
    TPuntoGrados g;
    if (!CoordE_a_Grados(p, g, datum)) return false;
    if (s == SISTEMA_UTM) {
        TPuntoCoordE geo;
        geo.Grados_a_CoordE(g);
        TPuntoUTM u;
        CoordE_a_UTM(geo, u, datum);
        p.x = u.x;
        p.y = u.y;
        p.zona = u.zona;
        p.banda = u.banda;
    } else if (s == SISTEMA_GEOGRAFICO) {
        p.x = g.lon;
        p.y = g.lat;
    } else {
        p.x = 0;
        p.y = 0;
        if (TProyeccionVirtual* pr = Busca_Proyeccion_Lista(s)) {
            vector3D v;
            if (!pr->Grados_a_Proy(g, v, datum)) return false;
            p.x = v.x;
            p.y = v.y;
        }
    }
    p.sistema = static_cast<int8_t>(s);
    return true;
}

void TPuntoCoordE::Set_Zona(TPuntoCoordE& p, const char* par, bool convierte) {
    if (!par) return;
    if (!convierte) {
        p.zona = static_cast<int8_t>(par[0]);
        p.banda = par[1];
        return;
    }
    TPuntoUTM u;
    CoordE_a_UTM(p, u, -1);
    u.Cambia_Zona(par);
    p.UTM_a_CoordE(u);
}

void TPuntoCoordE::Cambia_Datum(TPuntoCoordE& p, int de, int a) {
    if (de < 0 || a < 0) {
        int conf = Datum_Configurado();
        if (de < 0) de = conf;
        if (a < 0) a = conf;
    }
    if (de == a) return;
    TPuntoGrados g;
    if (!CoordE_a_Grados(p, g, de)) return;
    if (std::fabs(g.lat) > 89.9) return;
    if (!Transforma_Grados_Datum(g, de, a, nullptr)) return;
    int sistema = p.sistema;
    p.Grados_a_CoordE(g);
    Cambia_Sistema(p, sistema, true, a);
}

void TPuntoCoordE::Limita_Y() {
    if (sistema == SISTEMA_GEOGRAFICO) {
        if (y < -90) y = -90;
        if (y > 90) y = 90;
    } else if (sistema == SISTEMA_UTM) {
        // Measured from the false northing of the band, as the inverse conversion limits it.
        double fn = (banda >= 'A' && banda <= 'M') ? 10000000.0 : 0;
        if (y - fn > UTM_Y_MAXIMA) y = fn + UTM_Y_MAXIMA;
        if (y - fn < -UTM_Y_MAXIMA) y = fn - UTM_Y_MAXIMA;
    }
}

void TPuntoCoordE::Limita_X() {
    if (sistema == SISTEMA_GEOGRAFICO) {
        if (x < -180) x = -180;
        if (x > 180) x = 180;
    } else if (sistema == SISTEMA_UTM) {
        if (zona < 0) {
            zona = 1;
            x = 250000;
        } else if (zona > 60) {
            zona = 60;
            x = 750000;
        }
    }
}

namespace {
// b expressed in a's system; false when it cannot be.
bool En_Sistema(const TPuntoCoordE& a, const TPuntoCoordE& b, TPuntoCoordE& out) {
    out = b;
    if (a.sistema == b.sistema) return true;
    return TPuntoCoordE::Cambia_Sistema(out, a.sistema, true, -1);
}
}  // namespace

// The smaller or larger easting of two points, in a's system; UTM points compare through their zones.
template <bool Menor>
void Extremo_X(TPuntoCoordE& out, const TPuntoCoordE& a, const TPuntoCoordE& b0) {
    TPuntoCoordE b;
    if (!En_Sistema(a, b0, b)) {
        out = a;
        return;
    }
    if (a.sistema == TPuntoCoordE::SISTEMA_UTM) {
        TPuntoUTM ua, ub, r;
        TPuntoCoordE::CoordE_a_UTM(a, ua, -1);
        TPuntoCoordE::CoordE_a_UTM(b, ub, -1);
        if (Menor)
            TPuntoUTM::Min_X(r, ua, ub);
        else
            TPuntoUTM::Max_X(r, ua, ub);
        out = a;
        out.UTM_a_CoordE(r);
        return;
    }
    out = (Menor ? a.x < b.x : a.x > b.x) ? a : b;
}

void TPuntoCoordE::Min_X(TPuntoCoordE& out, const TPuntoCoordE& a, const TPuntoCoordE& b0) {
    Extremo_X<true>(out, a, b0);
}

void TPuntoCoordE::Max_X(TPuntoCoordE& out, const TPuntoCoordE& a, const TPuntoCoordE& b0) {
    Extremo_X<false>(out, a, b0);
}

double TPuntoCoordE::Min_Y(const TPuntoCoordE& a, const TPuntoCoordE& b0) {
    TPuntoCoordE b;
    if (!En_Sistema(a, b0, b)) return a.y;
    return a.y < b.y ? a.y : b.y;
}

double TPuntoCoordE::Max_Y(const TPuntoCoordE& a, const TPuntoCoordE& b0) {
    TPuntoCoordE b;
    if (!En_Sistema(a, b0, b)) return a.y;
    return a.y > b.y ? a.y : b.y;
}

namespace {
int Signo(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

int TPuntoCoordE::Compara_X(const TPuntoCoordE& a, const TPuntoCoordE& b) {
    if (a.sistema == SISTEMA_GEOGRAFICO && b.sistema == SISTEMA_GEOGRAFICO) return Signo(a.x, b.x);
    if (b.sistema == SISTEMA_GEOGRAFICO) {
        TPuntoCoordE c = a;
        Cambia_Sistema(c, SISTEMA_GEOGRAFICO, true, -1);
        return Signo(c.x, b.x);
    }
    if (a.sistema != b.sistema || a.sistema == SISTEMA_UTM) {
        TPuntoUTM ua, ub;
        CoordE_a_UTM(a, ua, -1);
        CoordE_a_UTM(b, ub, -1);
        return TPuntoUTM::Compara_X(ua, ub);
    }
    return Signo(a.x, b.x);
}

int TPuntoCoordE::Compara_Y(const TPuntoCoordE& a, const TPuntoCoordE& b) {
    if (a.sistema == b.sistema && a.sistema != SISTEMA_UTM) return Signo(a.y, b.y);
    TPuntoUTM ua, ub;
    CoordE_a_UTM(a, ua, -1);
    CoordE_a_UTM(b, ub, -1);
    return TPuntoUTM::Compara_Y(ua, ub);
}
