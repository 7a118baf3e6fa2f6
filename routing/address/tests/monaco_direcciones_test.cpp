// Monaco's real addresses, judged against the extract itself as osmium exports it: every house
// number that lies by a road of its street is found by "quorv address" near its position, and
// reverse geocoding there names that street and number.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "tools/mpvf/escritor_mpvf.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

std::string Ejecuta(const std::string& cmd, int& estado, std::string* error = nullptr) {
    const std::string err =
        std::string(QUORV_TEST_OUT) + "/direcciones_err_" + std::to_string(getpid()) + ".txt";
    const std::string out = Ejecuta_Orden(cmd + " 2>" + err, &estado);
    if (error) {
        std::ifstream in(err);
        std::stringstream t;
        t << in.rdbuf();
        *error = t.str();
    }
    std::remove(err.c_str());
    return out;
}

using P2 = std::pair<double, double>;  // lon, lat

double Metros(P2 a, P2 b) {
    const double k = M_PI / 180 * 6371000.0;
    return std::hypot((a.first - b.first) * k * std::cos(a.second * M_PI / 180), (a.second - b.second) * k);
}

double A_Linea(const std::vector<P2>& l, P2 p) {
    double d = 1e300;
    const double k = std::cos(p.second * M_PI / 180);
    for (size_t i = 1; i < l.size(); ++i) {
        const double ax = (l[i - 1].first - p.first) * k, ay = l[i - 1].second - p.second;
        const double bx = (l[i].first - p.first) * k, by = l[i].second - p.second;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0;
        d = std::min(d, std::hypot(ax + t * dx, ay + t * dy) * M_PI / 180 * 6371000.0);
    }
    return d;
}

// osmium's text export: "WKT @id=N,key=value,..." with "%HEX%" escapes.
std::string Desescapa(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t f = s[i] == '%' ? s.find('%', i + 1) : std::string::npos;
        if (f != std::string::npos) {
            const unsigned long c = std::strtoul(s.substr(i + 1, f - i - 1).c_str(), nullptr, 16);
            // The code point in UTF-8.
            if (c < 0x80)
                r += char(c);
            else if (c < 0x800)
                r += char(0xC0 | c >> 6), r += char(0x80 | (c & 0x3F));
            else
                r += char(0xE0 | c >> 12), r += char(0x80 | (c >> 6 & 0x3F)), r += char(0x80 | (c & 0x3F));
            i = f;
        } else {
            r += s[i];
        }
    }
    return r;
}

struct TObjeto {
    std::string tipo;
    std::vector<P2> puntos;  // the first ring of an area
    std::map<std::string, std::string> tags;
};

std::vector<TObjeto> Exporta(const std::string& fichero) {
    std::vector<TObjeto> r;
    std::ifstream in(fichero);
    std::string linea;
    while (std::getline(in, linea)) {
        const size_t abre = linea.find('('), at = linea.find(" @");
        if (abre == std::string::npos || at == std::string::npos) continue;
        TObjeto o;
        o.tipo = linea.substr(0, abre);
        std::string coords = linea.substr(abre, at - abre);
        const size_t fin_anillo = coords.find(')');
        coords = coords.substr(0, fin_anillo);
        for (char& c : coords)
            if (c == '(') c = ' ';
        std::istringstream cs(coords);
        std::string par;
        while (std::getline(cs, par, ',')) {
            double x, y;
            if (std::sscanf(par.c_str(), "%lf %lf", &x, &y) == 2) o.puntos.emplace_back(x, y);
        }
        std::istringstream ts(linea.substr(at + 2));
        std::string kv;
        while (std::getline(ts, kv, ',')) {
            const size_t igual = kv.find('=');
            if (igual != std::string::npos) o.tags[kv.substr(0, igual)] = Desescapa(kv.substr(igual + 1));
        }
        r.push_back(std::move(o));
    }
    return r;
}

P2 Centroide(const std::vector<P2>& a) {
    double sx = 0, sy = 0, s = 0;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const double c = a[i].first * a[i + 1].second - a[i + 1].first * a[i].second;
        s += c, sx += (a[i].first + a[i + 1].first) * c, sy += (a[i].second + a[i + 1].second) * c;
    }
    return std::fabs(s) > 0 ? P2{sx / (3 * s), sy / (3 * s)} : a[0];
}

struct TLinea {
    double lat = 0, lon = 0;
    std::string tipo;
    std::vector<std::string> campos;  // country, city, street, number, name
};

std::vector<TLinea> Lineas(const std::string& out) {
    std::vector<TLinea> r;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l)) {
        TLinea x;
        char tipo[16] = "";
        int n = 0;
        if (std::sscanf(l.c_str(), "addr %lf %lf %15s %n", &x.lat, &x.lon, tipo, &n) < 3) continue;
        x.tipo = tipo;
        std::istringstream t(l.substr(size_t(n)));
        std::string c;
        while (std::getline(t, c, '|')) x.campos.push_back(c);
        x.campos.resize(5);
        r.push_back(x);
    }
    return r;
}

struct TDireccion {
    std::string calle;
    int numero;
    std::string texto;  // the number as the extract writes it ("4bis")
    P2 p;
    std::vector<P2> lugares;   // every place of the extract bearing this street and number
    bool en_su_calle = false;  // the nearest road (a car road or a named way) is this street
};

bool Para_Coches(const std::string& h) {
    for (const char* no : {"footway", "path", "steps", "pedestrian", "cycleway", "bridleway", "corridor",
                           "elevator", "platform", "construction", "proposed"})
        if (h == no) return false;
    return true;
}

class MonacoDirecciones : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(QUORV_TEST_OUT);
        const std::string salida =
            std::string(QUORV_TEST_OUT) + "/monaco_direcciones_" + std::to_string(getpid()) + ".txt";
        int estado = 0;
        Ejecuta("osmium export " + kExtracto + " -f text -o " + salida + " --overwrite -a id", estado);
        ASSERT_EQ(estado, 0) << "osmium export (osmium-tool) must run";
        std::map<std::string, std::vector<std::vector<P2>>> calles, coches;
        const std::vector<TObjeto> objetos = Exporta(salida);
        for (const TObjeto& o : objetos)
            if (o.tipo == "LINESTRING" && o.tags.count("highway")) {
                const std::string nombre = o.tags.count("name") ? o.tags.at("name") : std::string();
                if (!nombre.empty()) calles[nombre].push_back(o.puntos);
                // The roads a point may stand by: every car road, and walkers' ways with a name
                // (a named footway is a street of its own, numbered as any).
                if (Para_Coches(o.tags.at("highway")) || !nombre.empty()) coches[nombre].push_back(o.puntos);
            }
        std::map<std::pair<std::string, std::string>, size_t> vistas;
        for (const TObjeto& o : objetos) {
            auto c = o.tags.find("addr:street"), n = o.tags.find("addr:housenumber");
            if (c == o.tags.end() || n == o.tags.end() || o.puntos.empty()) continue;
            // A number, or a number with a letter or word after it ("4bis", "5b"): not a range.
            const std::string& t = n->second;
            const size_t cifras = t.find_first_not_of("0123456789");
            if (cifras == 0 || t[0] == '0' ||
                (cifras != std::string::npos &&
                 t.find_first_not_of("abcdefghijklmnopqrstuvwxyz", cifras) != std::string::npos))
                continue;
            const P2 p = o.tipo == "POINT" ? o.puntos[0] : Centroide(o.puntos);
            auto l = calles.find(c->second);
            if (l == calles.end()) continue;
            double d = 1e300;
            for (const auto& x : l->second) d = std::min(d, A_Linea(x, p));
            if (d > 25) continue;
            const std::pair<std::string, std::string> k{c->second, n->second};
            if (vistas.count(k)) {
                direcciones_[vistas[k]].lugares.push_back(p);
                continue;
            }
            vistas[k] = direcciones_.size();
            std::string cerca;
            double dc = 1e300;
            for (const auto& [nombre, lineas] : coches)
                for (const auto& x : lineas)
                    if (const double e = A_Linea(x, p); e < dc) dc = e, cerca = nombre;
            direcciones_.push_back(
                {k.first, std::atoi(k.second.c_str()), k.second, p, {p}, cerca == k.first});
        }
        for (const TObjeto& o : objetos) {
            if (o.tipo == "POINT" && o.tags.count("name") && o.tags.at("name") == "Palais de Justice")
                palais_ = o.puntos[0];
            if (o.tipo != "POINT" && o.tipo != "LINESTRING" && o.tags.count("name"))
                for (const char* n : kAreasPOI)
                    if (o.tags.at("name") == n) areas_poi_[n] = o.puntos;
        }
        std::remove(salida.c_str());
    }
    static std::vector<TDireccion> direcciones_;
    static P2 palais_;
    // Points of interest the extract draws as areas only, with their outer rings.
    static constexpr const char* kAreasPOI[] = {"Musée Océanographique", "Stade Louis II", "Palais Princier de Monaco"};
    static std::map<std::string, std::vector<P2>> areas_poi_;
};
std::vector<TDireccion> MonacoDirecciones::direcciones_;
P2 MonacoDirecciones::palais_{0, 0};
std::map<std::string, std::vector<P2>> MonacoDirecciones::areas_poi_;

bool Dentro_Area(const std::vector<P2>& r, P2 p) {
    bool d = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].second > p.second) != (r[j].second > p.second) &&
            p.first < (r[j].first - r[i].first) * (p.second - r[i].second) / (r[j].second - r[i].second) + r[i].first)
            d = !d;
    return d;
}

}  // namespace

TEST_F(MonacoDirecciones, EveryNumberByItsStreetIsFoundNearItsPlaceAndReadBackThere) {
    // The extract holds 30 numbered addresses (two of them lettered) within 25 m of a road of their
    // street.
    ASSERT_GE(direcciones_.size(), 30u) << "addresses of the extract by a road of their street";
    int halladas = 0, leidas = 0, en_su_calle = 0;
    for (const TDireccion& x : direcciones_) {
        int estado = 0;
        const std::string out = Ejecuta(
            kQuorv + " address " + kMonaco + " \"" + x.calle + " " + x.texto + "\"", estado);
        double mejor = 1e300;
        for (const TLinea& l : Lineas(out))
            if (l.tipo == "number" && l.campos[2] == x.calle && l.campos[3] == x.texto)
                for (const P2& q : x.lugares) mejor = std::min(mejor, Metros({l.lon, l.lat}, q));
        if (mejor <= 30)
            ++halladas;
        else
            std::printf("not within 30 m: %s %s (%s)\n", x.calle.c_str(), x.texto.c_str(),
                        mejor > 1e9 ? "not listed" : (std::to_string(int(mejor)) + " m").c_str());
        char at[96];
        std::snprintf(at, sizeof at, " --at %.7f %.7f", x.p.second, x.p.first);
        const std::vector<TLinea> r = Lineas(Ejecuta(kQuorv + " address " + kMonaco + at, estado));
        ASSERT_EQ(r.size(), 1u) << x.calle << " " << x.numero;
        // Reverse geocoding names the road at the point: where that is the house's own street, it
        // gives the number too.
        if (!x.en_su_calle) continue;
        ++en_su_calle;
        if (r[0].campos[2] == x.calle && r[0].campos[3] == x.texto)
            ++leidas;
        else
            std::printf("read back at %s %d (%.7f %.7f): %s %s\n", x.calle.c_str(), x.numero, x.p.second, x.p.first,
                        r[0].campos[2].c_str(), r[0].campos[3].c_str());
    }
    // Numbers are placed and read by their arc's link id and node pair, at their fraction along
    // the road's shape; a number whose point and street lie in no city area joins the nearest
    // city, so every one is found, and a lettered one ("4bis") as written. Each number whose point
    // lies nearest its own street reads back as written; the others stand nearer another road
    // (an unnamed service road, a named footway), which reverse geocoding names.
    EXPECT_EQ(halladas, int(direcciones_.size()));
    EXPECT_GE(en_su_calle, 20);
    EXPECT_EQ(leidas, en_su_calle);
    std::printf("addresses %zu found %d; by their own street %d, read back %d\n", direcciones_.size(),
                halladas, en_su_calle, leidas);
}

TEST_F(MonacoDirecciones, ANewUserFindsAPOIAStreetAndNothingWhereThereIsNothing) {
    int estado = 0;
    std::string error;
    // The courthouse by its name, at its node.
    std::vector<TLinea> r =
        Lineas(Ejecuta(kQuorv + " address " + kMonaco + " \"Palais de Justice\"", estado));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].tipo, "poi");
    EXPECT_EQ(r[0].campos[4], "Palais de Justice");
    EXPECT_LE(Metros({r[0].lon, r[0].lat}, palais_), 25.0);
    // A street in its city is listed first.
    r = Lineas(Ejecuta(kQuorv + " address " + kMonaco + " \"Rue Grimaldi, Monaco\"", estado));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].tipo, "street");
    // The extract cuts the principality's boundary open; its relation's centre lies in the city.
    EXPECT_EQ(r[0].campos[0], "Monaco");
    EXPECT_EQ(r[0].campos[1], "Monaco");
    EXPECT_EQ(r[0].campos[2], "Rue Grimaldi");
    // Nothing: one line on standard error, exit 1.
    const std::string out = Ejecuta(kQuorv + " address " + kMonaco + " Nowhere Street 5", estado, &error);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(error, "no address found\n");
    // A map without an index says so.
    TMapaEscritura m;
    m.version = 26;
    m.capas = Seccion_Capas({1});
    TNivelEscritura n;
    n.celdas.emplace_back();
    m.niveles.push_back(n);
    const std::string sin = std::string(QUORV_TEST_OUT) + "/sin_indice_" + std::to_string(getpid()) + ".mpvf";
    std::string e;
    ASSERT_TRUE(Guarda_Bytes(sin, Escribe_Mapa(m), e)) << e;
    Ejecuta(kQuorv + " address " + sin + " Monaco", estado, &error);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(error, sin + ": no address index\n");
    std::remove(sin.c_str());
}

TEST_F(MonacoDirecciones, PointsOfInterestDrawnAsAreasAreFoundByName) {
    ASSERT_EQ(areas_poi_.size(), std::size(kAreasPOI));
    for (const auto& [nombre, anillo] : areas_poi_) {
        SCOPED_TRACE(nombre);
        // The POI name search: the point lies inside the area.
        int estado = 0;
        const std::vector<TLinea> r = Lineas(Ejecuta(kQuorv + " address " + kMonaco + " \"" + nombre + "\"", estado));
        const TLinea* poi = nullptr;
        for (const TLinea& l : r)
            if (!poi && l.tipo == "poi" && l.campos[4] == nombre) poi = &l;
        ASSERT_NE(poi, nullptr) << "not found by name";
        EXPECT_TRUE(Dentro_Area(anillo, {poi->lon, poi->lat}));
    }
}
