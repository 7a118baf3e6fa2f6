// Placing a position on a line of straight legs, the position caches and the base answers.
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "tracks/tests/prueba_tracks.h"

namespace {

constexpr double kLat0 = 40.0;
// A degree of longitude shrinks with the cosine of the latitude. The factor is fixed for kLat0, so
// the two constants have to change together and the plane holds only near that latitude.
constexpr double kMetrosLon = METROS_GRADO_ESFERA * 0.766044443118978;  // cos 40 degrees
constexpr double kPi = 3.14159265358979323846;

// Metres east and north of (kLat0, 0) as a position.
TPuntoCoord En(double este, double norte) {
    TPuntoCoord c;
    TPuntoGrados g(este / kMetrosLon, kLat0 + norte / METROS_GRADO_ESFERA, 0);
    c.Grados_a_Coord(g);
    return c;
}

// Inverse of En, so that results can be compared in metres with a tolerance instead of in degrees.
void Metros(const TPuntoCoord& c, double& este, double& norte) {
    este = c.Lon_Grados() * kMetrosLon;
    norte = (c.Lat_Grados() - kLat0) * METROS_GRADO_ESFERA;
}

// A line of straight legs between its list points, with the leg search done on the plane.
class TLineaPrueba : public TTrackRutaBase {
  public:
    // Stores every point twice, as a list point for the code under test and in metres in xy for
    // the overrides. Index i must mean the same point in both, because the leg search answers from
    // xy alone.
    explicit TLineaPrueba(const std::vector<std::pair<double, double>>& puntos) : TTrackRutaBase(1, nullptr) {
        for (auto [e, n] : puntos) {
            auto* b = new TBaliza(this);
            b->coord = En(e, n);
            Anyade_Baliza(b, -1, false);
            xy.push_back({e, n});
        }
    }
    void Tiempo_Inicio(TTempsUTC& t) override { t.Set_Nulo(); }
    void Tiempo_Final(TTempsUTC& t) override { t.Set_Nulo(); }
    bool Incre_Extremos_Rango(TRectCoord&, int, int) override { return false; }
    bool Usa_Tramos() const override { return con_tramos; }
    // Leg i runs from point i to point i + 1, so the last point opens no leg: the nine points of
    // Recta give legs 0 to 7.
    bool Tramo_Con_Geometria(int i) const override { return con_tramos && i + 1 < static_cast<int>(xy.size()); }
    // Adds up whole legs from a to b. A negative a counts from the first point and a b past the
    // end stops at the last one, so on Recta 1 to 3 gives 240 and -1 to 2 gives 240 as well. With
    // base set the call goes to the base class instead.
    float Distancia_Entre_Balizas(int a, int b) override {
        if (base) return TTrackRutaBase::Distancia_Entre_Balizas(a, b);
        double d = 0;
        for (int i = std::max(a, 0); i < b && i + 1 < static_cast<int>(xy.size()); ++i) d += Largo(i);
        return static_cast<float>(d);
    }
    // Projects the position onto leg i in the plane. When the leg is out of range or farther than
    // b.Radio it returns false and leaves b as it came, so a result from an earlier leg survives
    // in it.
    bool Busca_Cercano_Tramo(int i, const TPuntoCoord& p, TBusquedaPuntoCercano& b) override {
        // Logged before any early return, so a search that finds nothing still counts in the three
        // lists.
        tramos_buscados.push_back(i);
        avances.push_back(b.Longitud_Rumbo);
        direcciones.push_back(b.Rumbo_Referencia);
        if (i + 1 >= static_cast<int>(xy.size())) return false;
        double x, y;
        Metros(p, x, y);
        const double ax = xy[i].first, ay = xy[i].second;
        const double dx = xy[i + 1].first - ax, dy = xy[i + 1].second - ay;
        const double l2 = dx * dx + dy * dy;
        // Fraction of the leg at the foot of the perpendicular: 60 m into a 120 m leg gives 0.5.
        // The clamp below turns a position beyond either end into that end point. Two consecutive
        // points must differ, since l2 is the divisor.
        double t = ((x - ax) * dx + (y - ay) * dy) / l2;
        t = std::clamp(t, 0.0, 1.0);
        const double cx = ax + t * dx, cy = ay + t * dy;
        if (std::hypot(x - cx, y - cy) > b.Radio) return false;
        b.Encontrado = true;
        b.Segmento = i;
        b.Punto = En(cx, cy);
        b.Distancia_Recorrida = static_cast<float>(t * std::sqrt(l2));
        // East goes first in atan2, which gives a heading clockwise from north: east is pi/2.
        // Adding a full turn before fmod keeps it from going negative, so west comes out as 3 pi/2
        // and not -pi/2.
        b.Rumbo = static_cast<float>(std::fmod(std::atan2(dx, dy) + 2 * kPi, 2 * kPi));
        double diferencia = std::fabs(b.Rumbo - b.Rumbo_Referencia);
        // Takes the short way round the circle: headings 0.1 and 6.2 differ by 6.1 before this
        // line and by about 0.18 after it.
        if (diferencia > kPi) diferencia = 2 * kPi - diferencia;
        // A negative reference means no direction and never matches. Otherwise the headings must
        // be less than a quarter turn apart: 0.5 against east (1.57) matches, 3 pi/2 against east
        // is half a turn and does not.
        b.Rumbo_Coincide = b.Rumbo_Referencia >= 0 && diferencia < kPi / 2;
        return true;
    }
    double Largo(int i) const {
        return std::hypot(xy[i + 1].first - xy[i].first, xy[i + 1].second - xy[i].second);
    }

    std::vector<std::pair<double, double>> xy;
    bool con_tramos = true;
    bool base = false;
    // One entry per search call in each of these three lists, so the same index in all of them
    // belongs to the same call.
    std::vector<int> tramos_buscados;
    std::vector<double> avances;
    std::vector<float> direcciones;
};

// Eight legs of 120 m eastward.
std::vector<std::pair<double, double>> Recta() {
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i <= 8; ++i) v.push_back({120.0 * i, 0});
    return v;
}

struct Resultado {
    bool cambio;
    float p, q, direccion;
    uint8_t encontrado;
    TPuntoCoord cercano;
};

// Runs one placement with a fresh result. p and direccion go in as the starting state and come
// back as the call left them; q starts at -1 and encontrado at 0, so a test can tell when they
// were filled in.
Resultado Localiza(TLineaPrueba& l, float p, double este, double norte, int ventana, float direccion = -1,
                   int salto = 0, bool recto = false) {
    Resultado r{};
    r.p = p;
    r.q = -1;
    r.direccion = direccion;
    r.cambio = l.Localiza_Posicion(r.p, r.q, En(este, norte), r.encontrado, r.cercano, 0, recto, r.direccion,
                                   ventana, -1, salto);
    return r;
}

}  // namespace

using LineaTrack = TracksPrueba;

// The position is 60 m into leg 5, so a window that reaches leg 5 gives 5.5. A window that stops
// earlier gives the last leg it may search: kind 0 stays in leg 3 although its end is 180 m away,
// and kind 2003 answers 2.5 from 300 m.
TEST_F(LineaTrack, WindowKindsChooseTheLegsSearched) {
    struct Caso {
        const char* nombre;
        float p;
        int ventana;
        std::vector<int> tramos;
        float resultado;
    } casos[] = {
        {"kind 0: only the current leg", 3.7f, 0, {3}, 3.5f},
        {"kind 1: three legs", 3.7f, 1, {3, 4, 5}, 5.5f},
        {"kind 2003: legs below 3", -1, 2003, {0, 1, 2}, 2.5f},
        {"any other kind: every leg", -1, 7, {0, 1, 2, 3, 4, 5, 6, 7}, 5.5f},
    };
    for (const Caso& c : casos) {
        TLineaPrueba l(Recta());
        TTrackRutaBase::Reinicia_Marca_Salto();
        // 60 m into leg 5, 10 m off the line.
        const Resultado r = Localiza(l, c.p, 5 * 120.0 + 60, 10, c.ventana);
        EXPECT_EQ(l.tramos_buscados, c.tramos) << c.nombre;
        EXPECT_EQ(r.p, c.resultado) << c.nombre;
        EXPECT_EQ(r.encontrado, 1) << c.nombre;
        // The return value tells whether the whole part of p changed, with a negative start
        // counted as 0: 3.7 to 3.5 is no change, -1 to 2.5 is one.
        EXPECT_EQ(r.cambio, static_cast<int>(c.resultado) != (c.p < 0 ? 0 : static_cast<int>(c.p))) << c.nombre;
    }
    // With no points at all there is nothing to search, and even the widest window must answer
    // false.
    TLineaPrueba vacia({});
    float p = -1, q = -1, d = -1;
    uint8_t f = 0;
    TPuntoCoord c;
    EXPECT_FALSE(vacia.Localiza_Posicion(p, q, En(0, 0), f, c, 0, false, d, 7, -1, 0));
}

// The starting p is 2.0, the very beginning of leg 2. Less than 30 m into that leg the position
// still counts in leg 1, so 25 and 29.9 give 1.5, while 30 and 35 give 2.5.
TEST_F(LineaTrack, AdvanceIntoANewLeg) {
    struct Caso {
        double metros;
        float p;
    } casos[] = {{25, 2.5f - 1.0f}, {35, 2.5f}, {29.9, 1.5f}, {30, 2.5f}};
    for (const Caso& c : casos) {
        TLineaPrueba l(Recta());
        // A marker left set by an earlier case would turn off the 30 m limit and make the 25 m
        // case read 2.5.
        TTrackRutaBase::Reinicia_Marca_Salto();
        const Resultado r = Localiza(l, 2.0f, 2 * 120.0 + c.metros, 0, 0);
        EXPECT_EQ(r.p, c.p) << c.metros << " m into the leg";
        // Only p is held back: at 25 m it says leg 1, but q and the nearest point already give the
        // true place, 265 m along the line.
        EXPECT_NEAR(r.q, 2 * 120.0 + c.metros, 0.05) << c.metros;
        double e, n;
        Metros(r.cercano, e, n);
        EXPECT_NEAR(e, 2 * 120.0 + c.metros, 0.05);
        EXPECT_NEAR(n, 0, 0.05);
    }
    // Without the threshold (on-road mode) the position is in the new leg at once.
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    TLineaPrueba l(Recta());
    EXPECT_EQ(Localiza(l, 2.0f, 2 * 120.0 + 25, 0, 0).p, 2.5f);
    // Put back before the skip case, because in on-road mode its 2.5 would come out with or
    // without a marker.
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);

    // A skip sets the marker: the position counts in the new leg until it is past the limit.
    TLineaPrueba s(Recta());
    TTrackRutaBase::Reinicia_Marca_Salto();
    // Starts in leg 1 with a skip of one. The position is 25 m into leg 2, under the 30 m limit,
    // and would read 1.5 without the marker.
    const Resultado r = Localiza(s, 1.0f, 2 * 120.0 + 25, 0, 0, -1, 1);
    EXPECT_TRUE(TTrackRutaBase::Marca_Salto());
    EXPECT_EQ(r.p, 2.5f);
    // 40 m is past the limit, so the marker has done its work and this call clears it.
    Localiza(s, 2.5f, 2 * 120.0 + 40, 0, 0);
    EXPECT_FALSE(TTrackRutaBase::Marca_Salto());
}

// A search with a marker of its own (the route radars') neither follows nor clears the moving
// map's skipped marker.
TEST_F(LineaTrack, ASearchWithItsOwnMarkerLeavesTheSharedOneAlone) {
    TLineaPrueba l(Recta());
    TTrackRutaBase::Reinicia_Marca_Salto();
    Localiza(l, 1.0f, 2 * 120.0 + 25, 0, 0, -1, 1);
    // An assertion, since the checks below prove nothing unless the shared marker is set at this
    // point.
    ASSERT_TRUE(TTrackRutaBase::Marca_Salto());
    std::atomic<bool> propia{true};
    float p = 2.5f, q = -1, d = -1;
    uint8_t f = 0;
    TPuntoCoord c;
    // The same 40 m step that clears the shared marker in the test above. With propia passed in,
    // that one is cleared and the shared one stays set.
    l.Localiza_Posicion(p, q, En(2 * 120.0 + 40, 0), f, c, 0, false, d, 0, -1, 0, &propia);
    EXPECT_EQ(f, 1);
    EXPECT_FALSE(propia.load());
    EXPECT_TRUE(TTrackRutaBase::Marca_Salto());
    // Its own marker unset, a position just into a leg counts in the leg before, as without a skip.
    propia.store(false);
    // p is put back to the start of leg 2. The shared marker is still set here, so the 1.5 below
    // shows that it is not read when the caller brings its own.
    p = 2.0f;
    l.Localiza_Posicion(p, q, En(2 * 120.0 + 25, 0), f, c, 0, false, d, 0, -1, 0, &propia);
    EXPECT_EQ(p, 1.5f);
    EXPECT_TRUE(TTrackRutaBase::Marca_Salto());
}

// Window kind 0 searches one leg per pass, so the length of avances is the number of passes and
// its values are the look-ahead given to each one.
TEST_F(LineaTrack, ReferenceDirection) {
    struct Caso {
        float direccion;
        std::vector<double> avances;
        float sale;
    } casos[] = {
        {-2.0f, {0}, 0},                       // no direction and no look-ahead
        {-1.0f, {100}, 0},                     // no direction, look-ahead kept
        {0.5f, {100}, kPi / 2},                // eastward within a quarter turn: one pass
        {static_cast<float>(3 * kPi / 2), {100, 100}, kPi / 2},  // westward: nothing matches, a second pass
    };
    for (const Caso& c : casos) {
        TLineaPrueba l(Recta());
        TTrackRutaBase::Reinicia_Marca_Salto();
        // 60 m into the leg is well past the 30 m limit, so the direction is the only thing that
        // differs between the cases.
        const Resultado r = Localiza(l, 3.5f, 3 * 120.0 + 60, 0, 0, c.direccion);
        EXPECT_EQ(l.avances, c.avances) << c.direccion;
        EXPECT_EQ(r.encontrado, 1) << c.direccion;
        // The direction comes back as the heading of the line, east, whatever was passed in, even
        // for the westward case.
        EXPECT_NEAR(r.direccion, kPi / 2, 1e-6) << c.direccion;
        if (c.direccion >= 0) {
            EXPECT_EQ(l.direcciones[0], c.direccion);
        }
        // The second pass runs with a negative reference, which drops the direction test. That is
        // how a position moving against the line is still placed on it.
        if (l.direcciones.size() > 1) {
            EXPECT_LT(l.direcciones[1], 0);
        }
    }
}

// Each leg a polyline of its own, searched by the polyline's own search, as a route calculated on
// roads does: that search never tests the reference direction and leaves the match flag set.
class TLineaPolilineas : public TLineaPrueba {
  public:
    // The base constructor adds the list points first. Then each leg gets five points of its own,
    // one every 30 m on Recta, with the shared end points repeated in both neighbours.
    explicit TLineaPolilineas(const std::vector<std::pair<double, double>>& puntos) : TLineaPrueba(puntos) {
        for (size_t i = 0; i + 1 < puntos.size(); ++i) {
            auto l = std::make_unique<TPolilineaCoords>();
            const auto [ae, an] = puntos[i];
            const auto [be, bn] = puntos[i + 1];
            for (int k = 0; k <= 4; ++k) l->Anyade_Punto(En(ae + (be - ae) * k / 4, an + (bn - an) * k / 4));
            tramos.push_back(std::move(l));
        }
    }
    // There is no range check on i here, so the window has to stay within the existing legs. Flags
    // are logged before the search and Encontrado after it, to see what was asked for and what the
    // search left behind.
    bool Busca_Cercano_Tramo(int i, const TPuntoCoord& p, TBusquedaPuntoCercano& b) override {
        tramos_buscados.push_back(i);
        flags.push_back(b.Flags);
        const bool r = tramos[i]->Busca_Cercano(p, b);
        encontrados.push_back(b.Encontrado);
        return r;
    }
    std::vector<std::unique_ptr<TPolilineaCoords>> tramos;
    std::vector<uint32_t> flags;
    std::vector<bool> encontrados;
};

TEST_F(LineaTrack, LegsSearchedOnPolylines) {
    struct Caso {
        const char* nombre;
        float p, direccion;
        double este, norte;
        std::vector<int> tramos;
        float resultado;
        bool encontrado;
    } casos[] = {
        // Found in the direction pass: no second pass over the legs.
        {"eastward", 3.0f, 0.5f, 3 * 120.0 + 60, 8, {3, 4, 5}, 3.5f, true},
        {"no direction", 3.0f, -1.0f, 4 * 120.0 + 70, -6, {3, 4, 5}, 4.5f, true},
        // Beyond the radius of every leg: both passes, nothing found, p kept.
        {"far off the line", 3.0f, 0.5f, 3 * 120.0 + 60, 20000, {3, 4, 5, 3, 4, 5}, 3.0f, false},
    };
    // The full set of flags that each leg search must receive, in the second pass as much as in
    // the first.
    const uint32_t todo = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS |
                          TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA |
                          TBusquedaPuntoCercano::DIRECCION;
    for (const Caso& c : casos) {
        TLineaPolilineas l(Recta());
        TTrackRutaBase::Reinicia_Marca_Salto();
        const Resultado r = Localiza(l, c.p, c.este, c.norte, 1, c.direccion);
        EXPECT_EQ(l.tramos_buscados, c.tramos) << c.nombre;
        for (uint32_t f : l.flags) EXPECT_EQ(f, todo) << c.nombre;
        EXPECT_EQ(r.p, c.resultado) << c.nombre;
        EXPECT_EQ(r.encontrado != 0, c.encontrado) << c.nombre;
        // When nothing is found, p and the direction must come back exactly as they went in, and
        // no leg may have left Encontrado set.
        if (!c.encontrado) {
            for (bool e : l.encontrados) EXPECT_FALSE(e) << c.nombre;
            EXPECT_EQ(r.direccion, c.direccion) << c.nombre;
            continue;
        }
        EXPECT_NEAR(r.q, c.este, 0.5) << c.nombre;
        EXPECT_NEAR(r.direccion, kPi / 2, 0.01) << c.nombre;
        double e, n;
        Metros(r.cercano, e, n);
        EXPECT_NEAR(e, c.este, 0.5) << c.nombre;
        EXPECT_NEAR(n, 0, 0.5) << c.nombre;
    }
}

TEST_F(LineaTrack, StraightLegsWithoutGeometryAndTheFallback) {
    TLineaPrueba l(Recta());
    // Only the last leg of the window has no geometry: the list point within 20 m is taken.
    class TSinUltimo : public TLineaPrueba {
      public:
        using TLineaPrueba::TLineaPrueba;
        // Legs 0 to 2 have geometry. Window kind 2004 covers legs 0 to 3, so only its last leg
        // lacks it.
        bool Tramo_Con_Geometria(int i) const override { return i < 3; }
    } s(Recta());
    float p = -1, q = -1, d = -1;
    uint8_t f = 0;
    TPuntoCoord c;
    // With the straight flag on, list point 3 at 360 m is only 5 m from the position at 365 m, and
    // p is exactly that point.
    s.Localiza_Posicion(p, q, En(3 * 120.0 + 5, 0), f, c, 0, true, d, 2004, -1, 0);
    EXPECT_EQ(p, 3.0f);
    p = -1;
    f = 0;
    // With the flag off the answer has to come from a leg with geometry. The nearest is the end of
    // leg 2, so p is 2.5.
    s.Localiza_Posicion(p, q, En(3 * 120.0 + 5, 0), f, c, 0, false, d, 2004, -1, 0);
    EXPECT_EQ(p, 2.5f);
    EXPECT_EQ(f, 1);
}

// Between points p is the fraction of the leg plus 0.0001: 60 of 120 m gives 0.5001. The target is
// the bend at 120 m. Mode 0 accepts it from 40 m away but not from 60 m; mode 1 refuses 40 m,
// accepts 15 m, and accepts 30 m once past the target.
TEST_F(LineaTrack, StraightRouteModes) {
    // A route bending north at its middle point, without road legs.
    const std::vector<std::pair<double, double>> ruta = {{0, 0}, {120, 0}, {120, 120}};
    struct Caso {
        const char* nombre;
        int modo;
        double este, norte;
        float p;
        bool encontrado;
    } casos[] = {
        {"mode 0: inside the radius", 0, 80, 0, 1.001f, true},
        {"mode 0: outside it", 0, 60, 0, 0.5f + 0.0001f, false},
        {"mode 1: inside, not crossed", 1, 80, 0, static_cast<float>(80.0 / 120 + 0.0001), false},
        {"mode 1: within 20 m", 1, 105, 0, 1.0001f, true},
        {"mode 1: crossed the line through the target", 1, 150, 0, 1.0001f, true},
    };
    for (const Caso& c : casos) {
        TLineaPrueba l(ruta);
        // Turns off Usa_Tramos and the geometry of every leg together, which is what selects the
        // straight route rules.
        l.con_tramos = false;
        Config_EscribeInt("Rutas", "Algoritmo_Rutas", c.modo);
        float p = 0.5f, q = -1, d = -1;
        uint8_t f = 0;
        TPuntoCoord cercano;
        const bool r = l.Localiza_Posicion(p, q, En(c.este, c.norte), f, cercano, 0, false, d, 0, -1, 0);
        // The tolerance is tight enough to tell the two arrival values apart, 1.001 in mode 0 and
        // 1.0001 in mode 1.
        EXPECT_NEAR(p, c.p, 2e-4) << c.nombre;
        EXPECT_EQ(r, c.encontrado) << c.nombre;
        EXPECT_EQ(f != 0, c.encontrado) << c.nombre;
    }
    // Joining: the first route point within its radius starts the follow.
    TLineaPrueba l(ruta);
    l.con_tramos = false;
    Config_EscribeInt("Rutas", "Algoritmo_Rutas", 0);
    float p = -1, q = -1, d = -1;
    uint8_t f = 0;
    TPuntoCoord cercano;
    EXPECT_TRUE(l.Localiza_Posicion(p, q, En(10, 0), f, cercano, 0, false, d, 0, -1, 0));
    EXPECT_GE(p, 0.0f);
    p = -1;
    // 500 m from the first point is too far to join, so p has to stay at -1 and the follow does
    // not start.
    EXPECT_FALSE(l.Localiza_Posicion(p, q, En(-500, 0), f, cercano, 0, false, d, 0, -1, 0));
    EXPECT_EQ(p, -1);
}

TEST_F(LineaTrack, CachesDirectionsAndBaseAnswers) {
    TLineaPrueba l(Recta());
    // Asking with false never creates the block, and the reset that follows has to cope with there
    // being none yet.
    EXPECT_EQ(l.Get_Cache_Posicion(false), nullptr);
    l.Reset_Cache_Posicion();
    TCachePosicion* c = l.Get_Cache_Posicion(true);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < TTrackRutaBase::kNumCachesPosicion; ++i) {
        EXPECT_EQ(c[i].elemento, nullptr);
        EXPECT_EQ(c[i].distancia, 0);
        EXPECT_EQ(c[i].estado, 0);
        EXPECT_EQ(c[i].vertice, -1);
        // Marks each entry so that the reset below has something to clear.
        c[i].estado = 1;
    }
    EXPECT_EQ(l.Get_Cache_Posicion(true), c);
    // The reset empties the entries in place. The pointer c taken earlier stays valid, and the
    // loop below reads through it.
    l.Reset_Cache_Posicion();
    for (int i = 0; i < TTrackRutaBase::kNumCachesPosicion; ++i) EXPECT_EQ(c[i].estado, 0);

    // The crossing direction: perpendicular at the ends and on a straight run, the bisector at a bend.
    TPuntoUTM u;
    vector2D v;
    ASSERT_TRUE(l.Direccion_Baliza(0, u, v));
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(1.0, 0.0), 0.05);
    TLineaPrueba codo({{0, 0}, {120, 0}, {120, 120}});
    // East in and north out: the bisector is the sum of the two right-hand perpendiculars, (0, -1)
    // and (1, 0), which gives (1, -1), not scaled to length one.
    ASSERT_TRUE(codo.Direccion_Baliza(1, u, v));
    EXPECT_NEAR(v.x, 1, 0.05);
    EXPECT_NEAR(v.y, -1, 0.05);
    TLineaPrueba uno({{0, 0}});
    // A single point has no leg to take a direction from.
    EXPECT_FALSE(uno.Direccion_Baliza(0, u, v));

    // From here the base class answers. Points 0 and 5 are 600 m apart in this layout, so 33
    // cannot come from the override.
    l.base = true;
    EXPECT_EQ(l.Distancia_Entre_Balizas(0, 5), 33.0f);
    EXPECT_EQ(l.Distancia_Hasta_Baliza(4), 33.0f);
    EXPECT_EQ(l.Num_Vertices(), 0);
    EXPECT_TRUE(l.Sin_Tiempos());
    EXPECT_FALSE(l.Es_Track(0, 0));
    EXPECT_FALSE(l.Tiene_Geometria(0, 0));
}
