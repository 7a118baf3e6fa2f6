// The writer's address rules, each pinned by a small hand-written extract of tests/data/direcciones:
// the extract made a map by "quorv osm2map" and asked by "quorv address" as a user asks it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Named: the test sources of one executable compile together.
namespace direcciones_osm {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kDatos = QUORV_TEST_DATA "/direcciones/";

// A folder of the test's own, removed however the test ends.
struct TCarpeta {
    TCarpeta() {
        ruta = std::string(QUORV_TEST_OUT) + "/direcciones_osm_" + std::to_string(getpid());
        std::filesystem::create_directories(ruta);
    }
    ~TCarpeta() {
        std::error_code e;
        std::filesystem::remove_all(ruta, e);
    }
    std::string ruta;
};

std::string Lee(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Ejecuta(const TCarpeta& c, const std::string& orden, int& estado) {
    const std::string s = c.ruta + "/salida.txt";
    const int r = std::system((orden + " > '" + s + "' 2>&1").c_str());
    estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return Lee(s);
}

struct TRespuesta {
    double lat = 0, lon = 0;
    std::string tipo;
    std::vector<std::string> campos;  // country, city, street, number, POI name
};

std::vector<TRespuesta> Respuestas(const std::string& out) {
    std::vector<TRespuesta> r;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l)) {
        TRespuesta x;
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

double Metros(double lat1, double lon1, double lat2, double lon2) {
    const double k = M_PI / 180 * 6371000.0;
    return std::hypot((lon1 - lon2) * k * std::cos(lat1 * M_PI / 180), (lat1 - lat2) * k);
}

// Each extract made a map once, with the writer's summary.
class DireccionesOsm : public testing::Test {
  protected:
    const std::string& Mapa(const std::string& extracto) {
        auto it = mapas_.find(extracto);
        if (it != mapas_.end()) return it->second;
        const std::string m = carpeta_.ruta + "/" + extracto + ".mpvf";
        int estado = 0;
        resumen_[extracto] = Ejecuta(carpeta_, kQuorv + " osm2map '" + kDatos + extracto + ".osm' '" + m + "'", estado);
        EXPECT_EQ(estado, 0) << resumen_[extracto];
        return mapas_[extracto] = m;
    }
    std::vector<TRespuesta> Busca(const std::string& extracto, const std::string& texto) {
        int estado = 0;
        return Respuestas(Ejecuta(carpeta_, kQuorv + " address '" + Mapa(extracto) + "' \"" + texto + "\"", estado));
    }
    TCarpeta carpeta_;
    std::map<std::string, std::string> mapas_, resumen_;
};

TEST_F(DireccionesOsm, EachRuleFindsItsNumberOrPointAtItsPlace) {
    struct TCaso {
        const char* extracto;
        const char* consulta;
        const char* tipo;  // of the answer that must lie within metros of (lat, lon) among the first five
        const char* ciudad;
        const char* calle;   // or the POI's name for a "poi"
        const char* numero;  // as the answer writes it
        double lat, lon, metros;
    } casos[] = {
        // The number's own place; a plain number before the same number with a letter.
        {"numeros", "Rue Haute 12", "number", "Villa", "Rue Haute", "12", 43.7500, 7.4010, 12},
        // Each number of a list at the list's place.
        {"numeros", "Rue Haute 14", "number", "Villa", "Rue Haute", "14", 43.7500, 7.4030, 12},
        {"numeros", "Rue Haute 16", "number", "Villa", "Rue Haute", "16", 43.7500, 7.4030, 12},
        // A number with a letter, a part or a range: found as written at its own place, also
        // where the plain number has another; the letter in either case.
        {"numeros", "Rue Haute 12b", "number", "Villa", "Rue Haute", "12b", 43.7500, 7.4060, 12},
        {"numeros", "Rue Haute 12B", "number", "Villa", "Rue Haute", "12b", 43.7500, 7.4060, 12},
        {"numeros", "Rue Haute 7a", "number", "Villa", "Rue Haute", "7a", 43.7500, 7.4080, 12},
        {"numeros", "Rue Haute 61a", "number", "Villa", "Rue Haute", "61a", 43.7500, 7.4070, 12},
        {"numeros", "Rue Haute 3/1", "number", "Villa", "Rue Haute", "3/1", 43.7500, 7.4090, 12},
        {"numeros", "20-22 Rue Haute", "number", "Villa", "Rue Haute", "20-22", 43.7500, 7.4040, 12},
        // A plain number asked where only lettered ones bear it: the lettered one's place.
        {"numeros", "Rue Haute 61", "number", "Villa", "Rue Haute", "61", 43.7500, 7.4070, 12},
        // No addr:city: the municipality's boundary that holds it, not the region around it.
        {"sin_ciudad", "Rue du Port 5", "number", "Villeneuve", "Rue du Port", "5", 43.7550, 7.4040, 12},
        // Outside every boundary: the village's area that holds it, or the nearest one.
        {"sin_ciudad", "Chemin Vert 3", "number", "Hameau", "Chemin Vert", "3", 43.7560, 7.4310, 12},
        {"sin_ciudad", "Route Lointaine 9", "number", "Hameau", "Route Lointaine", "9", 43.7690, 7.4460, 12},
        // A city by its name in another language: listed by its own name.
        {"sin_ciudad", "Newtown", "city", "Villeneuve", "", "", 43.7550, 7.4050, 1500},
        {"sin_ciudad", "Weiler", "city", "Hameau", "", "", 43.7550, 7.4300, 1500},
        // Interpolations: even between its ends; odd through a middle node; all; a step of 10.
        {"interpolacion", "Avenue Longue 22", "number", "Villa", "Avenue Longue", "22", 43.7500, 7.4050, 15},
        {"interpolacion", "Avenue Longue 11", "number", "Villa", "Avenue Longue", "11", 43.7500, 7.4030, 15},
        {"interpolacion", "Avenue Longue 29", "number", "Villa", "Avenue Longue", "29", 43.7500, 7.4082, 20},
        {"interpolacion", "Rue Courte 6", "number", "Villa", "Rue Courte", "6", 43.7520, 7.4025, 15},
        {"interpolacion", "Boulevard Est 140", "number", "Villa", "Boulevard Est", "140", 43.7540, 7.4040,
         15},
        // A hundred numbers along one arc: one range over the arc, through the ends' places.
        {"interpolacion", "Chemin Dense 100", "number", "Villa", "Chemin Dense", "100", 43.7560, 7.40198, 8},
        {"interpolacion", "Chemin Dense 4", "number", "Villa", "Chemin Dense", "4", 43.7560, 7.40014, 8},
        {"interpolacion", "Chemin Dense 198", "number", "Villa", "Chemin Dense", "198", 43.7560, 7.40386, 8},
        // A place's numbers: a street of the city bearing the place's name, by the nearest road.
        {"lugar", "Les Granges 2", "number", "Villa", "Les Granges", "2", 43.7500, 7.4070, 12},
        {"lugar", "Les Granges, Villa", "street", "Villa", "Les Granges", "", 43.7500, 7.4030, 400},
        // addr:street as the search compares names; the nearest of two ways of that name.
        {"calles", "Rue de l'Église 4", "number", "Villa", "Rue de l'Église", "4", 43.7500, 7.4020, 12},
        {"calles", "Rue Neuve 8", "number", "Villa", "Rue Neuve", "8", 43.7530, 7.4210, 12},
        {"calles", "Rue Neuve 2", "number", "Villa", "Rue Neuve", "2", 43.7530, 7.4010, 12},
        // The language file's abbreviations written out, in the search ("Bd", "Av." and "St"
        // for a saint) and in the writer (the avenue's number says "Av de la Costa").
        {"abreviaturas", "Bd des Moulins 5", "number", "Villa", "Boulevard des Moulins", "5", 43.7500, 7.4010,
         12},
        {"abreviaturas", "Bd des Moulins", "street", "Villa", "Boulevard des Moulins", "", 43.7500, 7.4020,
         400},
        {"abreviaturas", "Av. de la Costa 3", "number", "Villa", "Avenue de la Costa", "3", 43.7530, 7.4030,
         12},
        {"abreviaturas", "Avenue de la Costa 3", "number", "Villa", "Avenue de la Costa", "3", 43.7530,
         7.4030, 12},
        {"abreviaturas", "Rue St Roman 2", "number", "Villa", "Rue Saint Roman", "2", 43.7560, 7.4020, 12},
        // A street by its names in other languages, from either of its ways: listed by the name
        // typed, at its own numbers' places.
        {"idiomas", "Via del Mercato 5", "number", "Villa", "Via del Mercato", "5", 43.7500, 7.4010, 12},
        {"idiomas", "Market Street 5", "number", "Villa", "Market Street", "5", 43.7500, 7.4010, 12},
        {"idiomas", "Marktstraße 12b", "number", "Villa", "Marktstraße", "12b", 43.7500, 7.4070, 12},
        {"idiomas", "Rue du Marché 12b", "number", "Villa", "Rue du Marché", "12b", 43.7500, 7.4070, 12},
        {"idiomas", "Via del Mercato", "street", "Villa", "Via del Mercato", "", 43.7500, 7.4040, 400},
        // Another street's own name in English: that street's number, not this one's.
        {"idiomas", "Rue Haute 2", "number", "Villa", "Rue Haute", "2", 43.7560, 7.4010, 12},
        // Points of interest drawn as areas: inside the area, also where the centroid is not.
        {"poi_areas", "Hôpital Central", "poi", "", "Hôpital Central", "", 43.75075, 7.4010, 5},
        {"poi_areas", "Central Hospital", "poi", "", "Central Hospital", "", 43.75075, 7.4010, 5},
        {"poi_areas", "Marché Bleu", "poi", "", "Marché Bleu", "", 43.75075, 7.40525, 5},
        // The U's centroid lies in its notch: the middle of its wider arm on the centroid's parallel.
        {"poi_areas", "École du Parc", "poi", "", "École du Parc", "", 43.75125, 7.41325, 5},
        // An office is a point of interest as an amenity is.
        {"poi_areas", "Bureau Vert", "poi", "", "Bureau Vert", "", 43.7505, 7.4165, 5},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.extracto) + ": " + c.consulta);
        const std::vector<TRespuesta> r = Busca(c.extracto, c.consulta);
        ASSERT_FALSE(r.empty());
        double mejor = 1e300;
        std::string vistas;
        for (size_t i = 0; i < r.size() && i < 5; ++i) {
            const TRespuesta& x = r[i];
            vistas += x.tipo + " " + x.campos[1] + "|" + x.campos[2] + "|" + x.campos[3] + "|" + x.campos[4] + "\n";
            const std::string& nombre = std::string(c.tipo) == "poi" ? x.campos[4] : x.campos[2];
            if (x.tipo != c.tipo || nombre != c.calle || x.campos[3] != c.numero) continue;
            if (std::string(c.tipo) != "poi") {
                EXPECT_EQ(x.campos[1], c.ciudad);
            }
            mejor = std::min(mejor, Metros(x.lat, x.lon, c.lat, c.lon));
        }
        EXPECT_LE(mejor, c.metros) << vistas;
    }
}

// A name in another language is another way into the street, not a street of its own: a way with
// no name of its own is found by none, one name is written once however many ways give it, and a
// position on the street reads back its own name.
TEST_F(DireccionesOsm, AStreetsOtherNamesLeadToItAndNoWhereElse) {
    EXPECT_TRUE(Busca("idiomas", "Nameless Lane").empty());
    const std::vector<TRespuesta> r = Busca("idiomas", "Via del Mercato");
    int mercato = 0;
    for (const TRespuesta& x : r) mercato += x.tipo == "street" && x.campos[2] == "Via del Mercato";
    EXPECT_EQ(mercato, 1);
    int estado = 0;
    const std::vector<TRespuesta> at =
        Respuestas(Ejecuta(carpeta_, kQuorv + " address '" + Mapa("idiomas") + "' --at 43.75009 7.40100", estado));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].campos[2], "Rue du Marché");
    EXPECT_EQ(at[0].campos[3], "5");
}

TEST_F(DireccionesOsm, APlainNumberComesBeforeTheSameNumberWithALetter) {
    // "12" and "12b" lie 400 m apart on one street: "12" answers its own place first.
    const std::vector<TRespuesta> r = Busca("numeros", "Rue Haute 12");
    ASSERT_FALSE(r.empty());
    EXPECT_LE(Metros(r[0].lat, r[0].lon, 43.7500, 7.4010), 12);
}

// A position at a number written with a letter, a part or a range reads back that number as
// written, also where a plain number of its value has another place.
TEST_F(DireccionesOsm, APositionReadsBackItsNumberAsWritten) {
    struct TCaso {
        double lat, lon;
        const char* numero;
    } casos[] = {
        {43.75009, 7.4060, "12b"}, {43.74991, 7.4070, "61a"}, {43.74991, 7.4090, "3/1"},
        {43.75009, 7.4040, "20-22"}, {43.74991, 7.4080, "7a"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.numero);
        int estado = 0;
        char at[64];
        std::snprintf(at, sizeof at, "%.5f %.5f", c.lat, c.lon);
        const std::vector<TRespuesta> r =
            Respuestas(Ejecuta(carpeta_, kQuorv + " address '" + Mapa("numeros") + "' --at " + at, estado));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].campos[2], "Rue Haute");
        EXPECT_EQ(r[0].campos[3], c.numero);
    }
}

// A position names the municipality whose outline holds it, though a neighbour's box holds it too
// and comes first: at a junction of its streets, on a street, and off every road.
TEST_F(DireccionesOsm, APositionNamesTheCityWhoseOutlineHoldsIt) {
    struct TCaso {
        double lat, lon;
        const char* ciudad;
        const char* calle;
    } casos[] = {
        {43.7530, 7.4120, "Petiteville", "Rue Petite"},  // the node where Rue Courte crosses
        {43.7530, 7.4100, "Petiteville", "Rue Petite"},
        {43.7545, 7.4065, "Petiteville", ""},  // 160 m from every road
        {43.7580, 7.4100, "Grandville", "Rue Grande"},
        {43.7520, 7.4020, "Grandville", ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        int estado = 0;
        char at[64];
        std::snprintf(at, sizeof at, "%.5f %.5f", c.lat, c.lon);
        const std::vector<TRespuesta> r =
            Respuestas(Ejecuta(carpeta_, kQuorv + " address '" + Mapa("voisins") + "' --at " + at, estado));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].campos[1], c.ciudad);
        EXPECT_EQ(r[0].campos[2], c.calle);
    }
}

TEST_F(DireccionesOsm, TheSummaryCountsTheNumbersReadWrittenAndLeftOutByReason) {
    struct TCaso {
        const char* extracto;
        std::vector<std::string> lineas;  // each a line of the summary
    } casos[] = {
        // 10 numbers read (a list of two among them), 12b beside 12; "bis" has no number and
        // "Rue Perdue" is no road of the map.
        {"numeros",
         {"addresses read 10 interpolated 0 written 8", "addresses without their street 1",
          "addresses without a number 1"}},
        {"sin_ciudad", {"addresses read 3 interpolated 0 written 3"}},
        // 4..40 even, 3..19 and 23..29 odd, 2..8 all, 110..170 by 10, 4..198 even.
        {"interpolacion", {"addresses read 11 interpolated 144 written 155"}},
        {"lugar", {"addresses read 2 interpolated 0 written 2"}},
        {"calles", {"addresses read 3 interpolated 0 written 3"}},
        // Other names write no number again.
        {"idiomas", {"addresses read 4 interpolated 0 written 4"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.extracto);
        Mapa(c.extracto);
        const std::string& s = resumen_[c.extracto];
        for (const std::string& l : c.lineas) EXPECT_NE(s.find(l + "\n"), std::string::npos) << l << "\n" << s;
        // Nothing left out but what the case names.
        for (const char* razon : {"repeated", "without their street", "without a number", "without a city"}) {
            bool nombrada = false;
            for (const std::string& l : c.lineas) nombrada = nombrada || l.find(razon) != std::string::npos;
            if (!nombrada) {
                EXPECT_EQ(s.find(std::string("addresses ") + razon), std::string::npos) << s;
            }
        }
    }
}

}  // namespace direcciones_osm
