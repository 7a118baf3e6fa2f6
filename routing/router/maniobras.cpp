// The manoeuvre at one junction of a route: roundabouts and complex junctions first, then the
// analysis of the junction's arcs (which one continues the road, which are usable, which are
// closed), their angles to the arrival and to the average direction, and the turn they make.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/numeric/vectores.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"

namespace {

constexpr double kGrados = 57.29578;

vector2D Unitario(double rumbo) { return vector2D::XY(std::cos(rumbo), std::sin(rumbo)); }

// Folds classes of equal standing into one weight, lower meaning a more important road: 0 and 1
// weigh 0, 3 and 4 weigh 3, and 5, 6 and 7 weigh 6.
int Peso_Categoria(int c) {
    switch (c) {
        case 7:
        case 5: return 6;
        case 4: return 3;
        case 1: return 0;
        default: return c;
    }
}

}  // namespace

// True when a is the lesser road: for a = 5 and b = 4 the weights are 6 and 3, so it holds. For 7
// and 5 both weigh 6, and neither this test nor the next one holds.
bool Rango_Via_Menor(int a, int b) { return Peso_Categoria(b) < Peso_Categoria(a); }
bool Rango_Via_Mayor(int a, int b) { return Peso_Categoria(a) < Peso_Categoria(b); }

// The junction's work record, one per classification.
struct TDatosCruce {
    TNodoRed nodo;
    int num = 0;
    std::vector<double> rumbo;
    std::vector<int> categoria, clase;
    std::vector<std::string> nombre;
    std::vector<double> angulo_llegada, angulo_media;
    // entrada and salida are matched by neighbour and road through Arco_Hacia, arco_desde and
    // arco_hacia by neighbour alone, so they can differ where two roads join the same pair of
    // nodes. -1 means none.
    int entrada = -1, salida = -1, recto = -1;
    int arco_desde = -1, arco_hacia = -1;
    bool entrada_autopista = false, salida_autopista = false, salida_clase0 = false, paso = false;
    int giro = 3;
    bool ambiguo = false;
    // cerrados counts only as zero or not: above zero it turns a result of no manoeuvre into
    // kCodigoDecideAngulo.
    int utiles = 0, cerrados = 0;
    double rumbo_entrada = -1.0, rumbo_salida = -1.0, rumbo_recto = -1.0;
    vector2D v_entrada, v_salida, v_media;

    // The turn code from the incoming arc to arc i: 3 for an index the turn field cannot hold.
    int Giro(int i) const {
        if (entrada < 0 || i < 0) return 3;
        // A turn mask holds two bits for each of eight arcs, so an index past 7 has no code of its
        // own.
        if (entrada > 7 || i > 7) return 3;
        return Giro_Permitido(nodo.cabecera, entrada, i);
    }
    // The arc's speed code, 0 where the node may not be left along it.
    int Velocidad(int i) const {
        const uint8_t* r = nodo.Registro(i);
        if (!r) return 0;
        if (i < 8 && !Arco_Saliente(nodo.cabecera, i)) return 0;
        return Velocidad_Registro(r);
    }
    bool Util(int i) const { return paso || Velocidad(i) != 0; }
};

// Signed angle in degrees from a to b. The arcsine reaches 90 at most, so a negative dot product
// unfolds it: cross 0.5 with a negative dot gives 30, then 150, and cross -0.5 gives -150. The
// vectors come by value, so normalising them leaves the caller's alone.
bool TContextoRouting::Angulo_Vectores(vector2D a, vector2D b, double& angulo) {
    angulo = 0;
    a.Normaliza();
    b.Normaliza();
    const double c = vector2D::Producto_Vectorial(a, b), d = vector2D::Producto_Escalar(a, b);
    if (c > 1.0 || c < -1.0) return false;
    angulo = std::fabs(std::asin(c)) * kGrados;
    if (d < 0) angulo = 180.0 - angulo;
    if (c < 0) angulo = -angulo;
    return true;
}

// Prefers the arc that reaches destino by the given road; failing that it takes the first arc to
// destino, and -1 if there is none. A road of 0 or less accepts the first arc.
int TContextoRouting::Arco_Hacia(const TNodoRed& n, int32_t destino, int32_t carretera) {
    int cualquiera = -1;
    for (int i = 0; i < n.num; ++i) {
        if (router_.Destino_Arco(n, i) != destino) continue;
        const uint8_t* r = n.Registro(i);
        if (carretera <= 0 || (r && Carretera_Registro(r) == carretera)) return i;
        if (cualquiera < 0) cualquiera = i;
    }
    return cualquiera;
}

int16_t TContextoRouting::Calcula_Maniobra(int32_t nodo, int32_t desde, int32_t hacia, int32_t via_entrada,
                                           int32_t via_salida, bool en_rotonda, bool sig_rotonda, bool prev_interno,
                                           bool sig_interno) {
    TDatosCruce d;
    if (!router_.Lee_Nodo(nodo, d.nodo)) return 0;
    d.num = d.nodo.num;
    d.paso = (params_ & 8) != 0;
    // Runs before the arc count is tested, so a roundabout or internal node with two arcs still
    // gets its code.
    int16_t codigo = Maniobra_Especial(d, desde, en_rotonda, sig_rotonda, prev_interno, sig_interno);
    if (codigo != kCodigoSinClasificar) return codigo;
    if (d.num <= 2) return 0;
    auto ninguna = [&d] { return int16_t(d.cerrados > 0 ? kCodigoDecideAngulo : 0); };
    if (!Analiza_Cruce(d, desde, hacia, via_entrada, via_salida)) return ninguna();
    if (!Calcula_Angulos(d)) return ninguna();
    codigo = Clasifica_Giro(d);
    return codigo ? codigo : ninguna();
}

int16_t TContextoRouting::Maniobra_Especial(TDatosCruce& d, int32_t desde, bool en_rotonda, bool sig_rotonda,
                                            bool prev_interno, bool sig_interno) {
    if (sig_rotonda && !en_rotonda) {
        // The rotation is that of the roundabout arc the route can take: the arc arriving against
        // the one-way ring leads the other way round.
        const TPuntoCoord p = router_.PuntoCoord_Nodo(d.nodo.id);
        for (int i = 0; i < d.num; ++i) {
            const int32_t t = router_.Destino_Arco(d.nodo, i);
            const uint8_t* r = d.nodo.Registro(i);
            if (t == desde || !r || Clase_Registro(r) != 3 || d.Velocidad(i) == 0) continue;
            const vector2D u = Unitario(TPuntoCoord::Rumbo_a(p, router_.PuntoCoord_Nodo(desde), false));
            const vector2D v = Unitario(TPuntoCoord::Rumbo_a(p, router_.PuntoCoord_Nodo(t), false));
            // u points back to the previous node, so the sign is the opposite of a turn seen in
            // the direction of travel: a ring arc leading off to the right gives a negative
            // product and 501.
            return vector2D::Producto_Vectorial(u, v) > 0 ? 550 : 501;
        }
        return 501;
    }
    if (sig_rotonda) {
        int abiertos = 0;
        for (int i = 0; i < d.num; ++i)
            if (d.Velocidad(i) != 0) ++abiertos;
        return abiertos >= 2 ? 502 : 403;
    }
    if (en_rotonda) return 504;
    if (sig_interno && !prev_interno) return 1600;
    if (prev_interno && !sig_interno) return 1601;
    if (prev_interno && sig_interno) return 1602;
    return kCodigoSinClasificar;
}

bool TContextoRouting::Analiza_Cruce(TDatosCruce& d, int32_t desde, int32_t hacia, int32_t via_entrada,
                                     int32_t via_salida) {
    d.entrada = Arco_Hacia(d.nodo, desde, via_entrada);
    d.salida = Arco_Hacia(d.nodo, hacia, via_salida);
    d.recto = -1;
    if (d.entrada >= 0 && d.salida >= 0) {
        const int ce = Clase_Registro(d.nodo.Registro(d.entrada)), cs = Clase_Registro(d.nodo.Registro(d.salida));
        const bool ae = ce == 2 || ce == 6, as = cs == 2 || cs == 6;
        d.entrada_autopista = !ae && as;
        d.salida_autopista = ae && !as;
        d.salida_clase0 = cs == 0;
        d.giro = d.Giro(d.salida);
    }
    // Turn code 2 is straight on. This leaves before any closed arc is counted, so
    // Calcula_Maniobra answers 0 here and not kCodigoDecideAngulo.
    if ((d.giro == 2 && !d.salida_clase0) || d.entrada_autopista) return false;

    const size_t n = size_t(d.num);
    d.rumbo.assign(n, 0.0);
    d.categoria.assign(n, 0);
    d.clase.assign(n, 0);
    d.nombre.assign(n, std::string());
    d.angulo_llegada.assign(n, 0.0);
    d.angulo_media.assign(n, 0.0);
    d.utiles = d.cerrados = 0;
    for (int i = 0; i < d.num; ++i) {
        const int32_t t = router_.Destino_Arco(d.nodo, i);
        if (t == 0) continue;
        if (t == desde) d.arco_desde = i;
        if (t == hacia) d.arco_hacia = i;
        float b = 0;
        router_.Geometria_Arco(d.nodo, i, b, d.nombre[size_t(i)], d.categoria[size_t(i)]);
        d.rumbo[size_t(i)] = b;
        const uint8_t* r = d.nodo.Registro(i);
        d.clase[size_t(i)] = r ? Clase_Registro(r) : 0;
    }
    for (int i = 0; i < d.num; ++i) {
        if (i == d.entrada || i == d.salida) continue;
        // A closed arc raises cerrados, while an open one whose turn is forbidden (code 0) is
        // passed over below and enters neither total.
        if (!d.paso && d.Velocidad(i) == 0) {
            ++d.cerrados;
            continue;
        }
        const int g = d.Giro(i);
        if (g == 2) d.recto = i;
        if (g == 0 && !d.paso) continue;
        ++d.utiles;
        const size_t e = size_t(d.entrada), s = size_t(d.salida), k = size_t(i);
        // Geometria_Arco fills categoria from the record's class as well, so the last case comes
        // down to a class 1 arc beside an exit of class 0 or 1. An ambiguous junction skips the
        // shortcuts by name and rank.
        const bool debil = (d.entrada >= 0 && d.categoria[e] == 0 && d.clase[e] == 0) ||
                           (d.salida >= 0 && d.categoria[s] == 0 && d.clase[s] == 0) ||
                           (d.salida >= 0 && d.categoria[k] < 2 && d.categoria[s] < 2 && d.clase[k] != 0);
        if (debil) d.ambiguo = true;
    }
    if (d.utiles == 0 || d.arco_desde < 0 || d.arco_hacia < 0) return false;

    const size_t f = size_t(d.arco_desde), h = size_t(d.arco_hacia);
    // With no arc coded straight on, the name decides: the continuation is the one arc that keeps
    // the arrival's name at no lesser rank. Two such arcs cancel each other, except that the union
    // node lets the exit win.
    if (d.recto < 0 && !d.nombre[f].empty() && !d.ambiguo && d.giro > 1) {
        int continuaciones = 0;
        for (int j = 0; j < d.num; ++j) {
            if (j == d.arco_desde) continue;
            const size_t k = size_t(j);
            if (d.nombre[k] != d.nombre[f] || Rango_Via_Menor(d.categoria[k], d.categoria[f])) continue;
            ++continuaciones;
            d.recto = j;
        }
        if (d.nodo.id == kNodoVirtualUnion && d.nombre[h] == d.nombre[f] &&
            !Rango_Via_Menor(d.categoria[h], d.categoria[f])) {
            d.recto = d.arco_hacia;
            continuaciones = 1;
        }
        if (continuaciones > 1) d.recto = -1;
        // Both bearings point away from the node, so a straight passage differs by pi. Bearings
        // 0.2 and 3.0 differ by 2.8, which is off by 0.34 and within pi/4 (0.785); with a larger
        // bend no arc counts as the continuation.
        if (d.entrada >= 0 && d.salida >= 0 &&
            std::fabs(std::fabs(d.rumbo[size_t(d.entrada)] - d.rumbo[size_t(d.salida)]) - std::numbers::pi) >
                std::numbers::pi / 4)
            d.recto = -1;
        if (!d.nombre[f].empty() && !d.nombre[h].empty() && d.entrada >= 0 && d.salida >= 0 &&
            d.categoria[size_t(d.entrada)] < 2 && d.categoria[size_t(d.salida)] < 2)
            d.ambiguo = d.nombre[f] != d.nombre[h];
    }
    return d.salida_clase0 || d.recto != d.arco_hacia;
}

bool TContextoRouting::Calcula_Angulos(TDatosCruce& d) {
    if (d.entrada < 0 || d.salida < 0) return false;
    d.rumbo_entrada = d.rumbo[size_t(d.entrada)];
    d.rumbo_salida = d.rumbo[size_t(d.salida)];
    d.rumbo_recto = d.recto >= 0 ? d.rumbo[size_t(d.recto)] : -1.0;
    // The entry bearing points back along the arrival. Adding pi makes v_entrada the direction of
    // travel, from which left and right are measured; rumbo_entrada keeps the bearing as read.
    d.rumbo[size_t(d.entrada)] += std::numbers::pi;
    d.v_entrada = Unitario(d.rumbo[size_t(d.entrada)]);
    d.v_salida = Unitario(d.rumbo_salida);
    d.v_media = vector2D::XY(0, 0);
    // The mean includes the exit but not the entry, so with a single alternative it runs between
    // the two branches of the fork.
    for (int i = 0; i < d.num; ++i)
        if (i != d.entrada && d.Util(i) && (d.paso || d.Giro(i) != 0)) d.v_media = d.v_media + Unitario(d.rumbo[size_t(i)]);
    double a = 0;
    Angulo_Vectores(d.v_entrada, d.v_media, a);
    if (std::fabs(a) > 90) d.v_media = d.v_media * -1.0;
    d.v_media.Normaliza();
    for (int i = 0; i < d.num; ++i) {
        const vector2D u = Unitario(d.rumbo[size_t(i)]);
        Angulo_Vectores(d.v_media, u, d.angulo_media[size_t(i)]);
        Angulo_Vectores(d.v_entrada, u, d.angulo_llegada[size_t(i)]);
    }
    const double t = d.angulo_llegada[size_t(d.salida)];
    int izquierda = 0, derecha = 0, delante = 0;
    for (int i = 0; i < d.num; ++i) {
        if (i == d.entrada || i == d.salida || (!d.paso && d.Giro(i) == 0)) continue;
        const double x = d.angulo_llegada[size_t(i)];
        if (!(std::fabs(x) < 90 || std::fabs(t) >= 30) || !d.Util(i)) continue;
        if (x < -5) ++izquierda;
        else if (x > 5) ++derecha;
        else ++delante;
    }
    const int suma = izquierda + derecha + delante;
    if (suma > 0 && d.entrada != d.salida && t != 0) {
        // With an exit at 75 degrees or more, raising cerrados makes Calcula_Maniobra return
        // kCodigoDecideAngulo should Clasifica_Giro find no code.
        if (std::fabs(t) >= 75) d.cerrados += suma;
        return true;
    }
    return false;
}

int16_t TContextoRouting::Clasifica_Giro(TDatosCruce& d) {
    const size_t e = size_t(d.entrada), s = size_t(d.salida);
    const double A = d.angulo_llegada[s], S = d.angulo_media[s];
    const int n = d.utiles;
    // With one alternative the side is measured from the mean. Take the exit at 15 degrees and the
    // other arc at 45, both to the right and of equal class: the mean is 30, the exit lies left of
    // it, and the result is 301 although the route bends right.
    double x = vector2D::Producto_Vectorial(n == 1 ? d.v_media : d.v_entrada, d.v_salida);
    if (n < 1) return 0;
    // No manoeuvre when the other passable arcs are all of lower rank: entry 3, exit 4 and a side
    // road of class 5 weigh 3, 3 and 6, so 0 is returned. A class 0 exit also needs the others to
    // be class 7 or above.
    if (!d.ambiguo && d.entrada != d.salida && !Rango_Via_Menor(d.categoria[e], d.categoria[s])) {
        bool todas_menores = true;
        for (int i = 0; i < d.num && todas_menores; ++i) {
            if (i == d.entrada || i == d.salida || d.Velocidad(i) == 0) continue;
            const size_t k = size_t(i);
            if (!Rango_Via_Mayor(d.categoria[s], d.categoria[k]) || (d.clase[s] == 0 && d.categoria[k] < 7))
                todas_menores = false;
        }
        if (todas_menores && !d.paso) return 0;
    }
    // x is captured by reference, so measuring it again from the arrival further down changes what
    // the later calls return.
    auto lado = [&x](int16_t derecha, int16_t izquierda) { return x > 0 ? derecha : izquierda; };
    if (!d.salida_autopista && !d.ambiguo) {
        if (n != 1) {
            if (std::fabs(A) < 20) {
                bool abiertas = true;
                for (int i = 0; i < d.num && abiertas; ++i)
                    if (i != d.entrada && i != d.salida && std::fabs(d.angulo_llegada[size_t(i)]) < 45) abiertas = false;
                if (abiertas) return 0;
            }
            if (std::fabs(A) < 40) return lado(200, 301);
            if (std::fabs(A) < 120) return lado(201, 302);
            return lado(202, 303);
        }
        if (std::fabs(S) < 10) {
            if (d.categoria[s] == 0) return lado(704, 705);
            return lado(200, 301);
        }
        if (std::fabs(S) > 75) {
            if (std::fabs(A) < 20) return 0;
            x = vector2D::Producto_Vectorial(d.v_entrada, d.v_salida);
        }
        if (std::fabs(A) < 10) return 0;
        if (std::fabs(A) < 40) return lado(200, 301);
        if (std::fabs(A) < 120) return lado(201, 302);
        return lado(202, 303);
    }
    // Ambiguous junctions and exits from class 2 or 6 get here. A small angle alone does not
    // silence them: 0 needs under 8 degrees at the union node, or under 2 with the exit more than
    // 20 from the mean.
    if (d.salida_autopista && d.categoria[s] != 0) return lado(701, 702);
    if (d.categoria[s] == 0 && std::fabs(A) < 40) return lado(704, 705);
    if (std::fabs(A) < 8 && d.nodo.id == kNodoVirtualUnion) return 0;
    if (std::fabs(A) < 2 && std::fabs(S) > 20) return 0;
    if (!d.salida_autopista && std::fabs(A) >= 40) return lado(201, 302);
    return lado(200, 301);
}

// The code carries the exit number: 505 to 512 and 551 to 558 both stand for exits 1 to 8, so 507
// is the third. Other codes give 0.
int16_t TContextoRouting::Tipo_Rotonda(float llegada, float salida, int codigo) {
    const bool izquierda = codigo >= 551 && codigo <= 558;
    if (!izquierda && !(codigo >= 505 && codigo <= 512)) return 0;
    const int n = codigo - (izquierda ? 550 : 504);
    const vector2D a = Unitario(llegada), b = Unitario(salida);
    const double x = vector2D::Producto_Vectorial(a, b);
    double angulo = 0;
    Angulo_Vectores(a, b, angulo);
    if (std::fabs(angulo) > 150 && n > 1) return izquierda ? 566 : 562;
    if (std::fabs(angulo) < 45) return izquierda ? 563 : 559;
    if (x > 0) return izquierda ? 564 : 560;
    if (x < 0) return izquierda ? 565 : 561;
    return 0;
}
