/*
 * Checks the conversion of OpenStreetMap extracts into vector maps from two sides: in-process, by
 * parsing small XML extracts into TDatosOsm and by writing and loading maps through the libraries,
 * and from outside, by running the quorv command and examining its exit status, output and files.
 * Small builders compose the XML, Mapea parses it and Ejecuta runs a command line through the
 * shell. Outputs land in one folder per test process. The Monaco fixture converts a real extract
 * once, and its tests compare that map with what GDAL and osmium read from the same data. Tests
 * that load maps in-process first set up process-wide state such as the datum list and the cell
 * cache, so they depend on that set-up coming before the load.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "base/files/zip_utils.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/icons/dib_cache.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/reglas_mezcla.h"
#include "elements/capas/capa_polilineas.h"
#include "maps/mapa/mapa.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/texturas_raster_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "platform/files.h"
#include "tools/osm2map/osm2map.h"

namespace {

// QUORV_DIST and QUORV_SOURCE must be macros for string literals, since the compiler joins them to
// the literal that follows.
const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

// The folder is made on the first call and the same path comes back afterwards. The process id in
// its name keeps test processes that run side by side apart. Tests share the folder, so file names
// must differ between tests, and a file with .tmp in its path left here fails
// BadInputFailsWithOneLineAndLeavesTheOutput.
std::string Carpeta() {
    static std::string c = [] {
        std::string r = std::string(QUORV_TEST_OUT) + "/osm2map_" + std::to_string(getpid());
        std::filesystem::create_directories(r);
        return r;
    }();
    return c;
}

// Reads in binary so that maps can be compared byte by byte. A file that cannot be opened reads as
// an empty string, which is why callers check a command's exit status before they compare what it
// wrote.
std::string Lee_Fichero(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a command; its standard output (and error with junta), and the exit status.
std::string Ejecuta(const std::string& c, int& estado, bool junta = false) {
    // The counter gives each run its own output file, salida_0, salida_1 and so on, so a later
    // command does not overwrite what an earlier one printed.
    static int n = 0;
    const std::string s = Carpeta() + "/salida_" + std::to_string(n++);
    // The order of the redirections matters: standard output goes to the file first and 2>&1 then
    // sends errors to the same place. The other way round the errors would still go to the test's
    // own output. Without junta they land beside it, in salida_0.err for the first run.
    const int r = std::system((c + " > '" + s + "'" + (junta ? " 2>&1" : " 2>'" + s + ".err'")).c_str());
    // The status is the shell's, which passes on the command's own exit code. Where the shell did
    // not exit normally the result is -1, a value no exit code takes, so a comparison with 0, 1 or
    // 2 fails.
    estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return Lee_Fichero(s) + (junta ? "" : "");
}

std::string Osm(const std::string& cuerpo) {
    return "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='test'>\n" + cuerpo + "</osm>\n";
}

std::string Nodo(int id, double lon, double lat, const std::string& tags = "") {
    std::ostringstream s;
    // Nine significant digits leave seven decimals to a latitude such as 43.0011, which is the
    // resolution of OSM coordinates. The stream's default of six would leave four.
    s.precision(9);
    s << "<node id='" << id << "' version='1' timestamp='2024-05-01T00:00:00Z' lat='" << lat << "' lon='" << lon
      << "'>" << tags << "</node>\n";
    return s.str();
}

// The references go out in the order given, so the caller decides the way's direction, which
// matters for one-way roads and coastlines. A way is closed by repeating its first node at the
// end, as in {1, 2, 3, 4, 1}.
std::string Via(int id, const std::vector<int>& nodos, const std::string& tags) {
    std::string s = "<way id='" + std::to_string(id) + "' version='1' timestamp='2024-05-01T00:00:00Z'>";
    for (int n : nodos) s += "<nd ref='" + std::to_string(n) + "'/>";
    return s + tags + "</way>\n";
}

// Key and value go in unescaped, so neither may hold an apostrophe, an ampersand or a less-than
// sign. Names in other scripts are passed as UTF-8 bytes, as the document's header declares.
std::string Tag(const std::string& k, const std::string& v) { return "<tag k='" + k + "' v='" + v + "'/>"; }

// Four corners of a square of side d degrees at (lon, lat), ids from base.
std::string Cuadrado(int base, double lon, double lat, double d) {
    // The ids run anticlockwise from the south-west corner. Cuadrado(10, 7.002, 43.001, 0.002)
    // puts node 10 at the south-west and node 12 at (7.004, 43.003). These are bare nodes: the
    // caller still has to add the way that joins them.
    return Nodo(base, lon, lat) + Nodo(base + 1, lon + d, lat) + Nodo(base + 2, lon + d, lat + d) +
           Nodo(base + 3, lon, lat + d);
}

// A parse failure is recorded with EXPECT, because the ASSERT macros return without a value and
// cannot be used in a function that returns one. The caller then goes on with whatever was read,
// so its own checks may fail as well.
TDatosOsm Mapea(const std::string& xml) {
    TDatosOsm d;
    std::string e;
    EXPECT_TRUE(Lee_Osm_Memoria(xml.data(), xml.size(), TTablaEtiquetas::Defecto(), d, e)) << e;
    return d;
}

TEST(Osm2map, TagTableCases) {
    // What one feature must look like. In the cases below tipo is 0 for a line, 1 for a point and
    // 3 for an area. The road cases expect clase to be capa less 99, as in 102 and 3 or 108 and 9,
    // and the others expect 0. Lines and points count as one ring, and a hole adds another.
    struct Esperado {
        int32_t capa;
        uint8_t tipo;
        int32_t clase;
        size_t anillos;
        std::string nombre;
    };
    struct Caso {
        const char* nombre;
        std::string xml;
        std::vector<Esperado> entidades;
    };
    const std::string dos = Nodo(1, 7.0, 43.0) + Nodo(2, 7.01, 43.0);
    // The expected features are listed in the order the parser must give them. An empty list means
    // that the input is read but yields nothing, as for an untagged way or an open landuse. In the
    // multipolygon case the two member ways have no tags, so the single feature comes from the
    // relation. In the last case seven nodes give six features, since the crossing has no layer of
    // its own.
    const std::vector<Caso> casos = {
        {"primary", Osm(dos + Via(10, {1, 2}, Tag("highway", "primary") + Tag("name", "Main"))), {{102, 0, 3, 1, "Main"}}},
        {"residential", Osm(dos + Via(10, {1, 2}, Tag("highway", "residential"))), {{105, 0, 6, 1, ""}}},
        {"steps", Osm(dos + Via(10, {1, 2}, Tag("highway", "steps"))), {{108, 0, 9, 1, ""}}},
        {"untagged", Osm(dos + Via(10, {1, 2}, "")), {}},
        {"building closed", Osm(Cuadrado(1, 7, 43, 0.001) + Via(10, {1, 2, 3, 4, 1}, Tag("building", "yes"))),
         {{200, 3, 0, 1, ""}}},
        {"closed road is a line",
         Osm(Cuadrado(1, 7, 43, 0.001) + Via(10, {1, 2, 3, 4, 1}, Tag("highway", "pedestrian"))),
         {{105, 0, 6, 1, ""}}},
        {"closed road with area=yes is an area",
         Osm(Cuadrado(1, 7, 43, 0.001) +
             Via(10, {1, 2, 3, 4, 1}, Tag("highway", "pedestrian") + Tag("area", "yes") + Tag("name", "Placette"))),
         {{105, 3, 6, 1, "Placette"}}},
        {"open landuse is nothing", Osm(dos + Via(10, {1, 2}, Tag("landuse", "forest"))), {}},
        {"coastline is a line",
         Osm(Cuadrado(1, 7, 43, 0.001) + Via(10, {1, 2, 3, 4, 1}, Tag("natural", "coastline"))),
         {{140, 0, 0, 1, ""}}},
        {"multipolygon with a hole",
         Osm(Cuadrado(1, 7, 43, 0.01) + Cuadrado(11, 7.004, 43.004, 0.002) + Via(10, {1, 2, 3, 4, 1}, "") +
             Via(20, {11, 12, 13, 14, 11}, "") +
             "<relation id='5' version='1' timestamp='2024-05-01T00:00:00Z'><member type='way' ref='10' "
             "role='outer'/><member type='way' ref='20' role='inner'/>" +
             Tag("type", "multipolygon") + Tag("landuse", "forest") + Tag("name", "Bois") + "</relation>\n"),
         {{230, 3, 0, 2, "Bois"}}},
        {"pois",
         Osm(Nodo(1, 7, 43, Tag("amenity", "cafe") + Tag("name", "Caf\xC3\xA9")) +
             Nodo(2, 7, 43, Tag("shop", "bakery")) + Nodo(3, 7, 43, Tag("amenity", "bench")) +
             Nodo(4, 7, 43, Tag("tourism", "hotel")) + Nodo(5, 7, 43, Tag("leisure", "playground")) +
             Nodo(6, 7, 43, Tag("amenity", "pharmacy")) + Nodo(7, 7, 43, Tag("highway", "crossing"))),
         {{300, 1, 0, 1, "Caf\xC3\xA9"}, {301, 1, 0, 1, ""}, {307, 1, 0, 1, ""}, {302, 1, 0, 1, ""},
          {303, 1, 0, 1, ""}, {304, 1, 0, 1, ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TDatosOsm d = Mapea(c.xml);
        // The size is asserted before the loop because the loop indexes both lists by the expected
        // count. A mismatch ends the whole test, so the cases after it are not run.
        ASSERT_EQ(d.entidades.size(), c.entidades.size());
        for (size_t i = 0; i < c.entidades.size(); ++i) {
            EXPECT_EQ(d.entidades[i].capa, c.entidades[i].capa);
            EXPECT_EQ(d.entidades[i].tipo, c.entidades[i].tipo);
            EXPECT_EQ(d.entidades[i].clase, c.entidades[i].clase);
            EXPECT_EQ(d.entidades[i].anillos.size(), c.entidades[i].anillos);
            EXPECT_EQ(d.entidades[i].nombre, c.entidades[i].nombre);
        }
    }
}

TEST(Osm2map, BoundariesGiveRegionNamesInTheirLanguages) {
    // The four relations share way 10, so they differ in level and names alone. The way also
    // carries the boundary tag itself, which would give a fifth line if it were drawn in its own
    // right.
    const std::string xml =
        Osm(Cuadrado(1, 7, 43, 0.01) + Via(10, {1, 2, 3, 4, 1}, Tag("boundary", "administrative")) +
            "<relation id='5' version='1' timestamp='2024-05-01T00:00:00Z'><member type='way' ref='10' "
            "role='outer'/>" +
            Tag("type", "boundary") + Tag("boundary", "administrative") + Tag("admin_level", "2") +
            Tag("name", "Monaco") + Tag("name:en", "Monaco") + Tag("name:es", "M\xC3\xB3naco") + "</relation>\n" +
            "<relation id='6' version='1' timestamp='2024-05-01T00:00:00Z'><member type='way' ref='10' "
            "role='outer'/>" +
            Tag("type", "boundary") + Tag("boundary", "administrative") + Tag("admin_level", "10") +
            Tag("name", "Quartier") + "</relation>\n" +
            "<relation id='7' version='1' timestamp='2024-05-01T00:00:00Z'><member type='way' ref='10' "
            "role='outer'/>" +
            Tag("type", "boundary") + Tag("boundary", "administrative") + Tag("admin_level", "4") +
            Tag("name", "Provence") + "</relation>\n" +
            "<relation id='8' version='1' timestamp='2024-05-01T00:00:00Z'><member type='way' ref='10' "
            "role='outer'/>" +
            Tag("type", "boundary") + Tag("boundary", "administrative") + Tag("admin_level", "8") +
            Tag("name", "Beausoleil") + "</relation>\n");
    TDatosOsm d = Mapea(xml);
    // The map's region names are its countries: regions (4, 6), cities (8) and districts (10) are
    // areas of the address index only.
    ASSERT_EQ(d.zonas.size(), 1u);
    EXPECT_EQ(d.zonas[0].nombre, "Monaco");
    EXPECT_EQ(d.zonas[0].es, "M\xC3\xB3naco");
    std::set<std::pair<int32_t, std::string>> limites;
    // Collected into a set because the order in which the parser delivers the boundaries is no
    // part of what is checked.
    for (const TLimiteOsm& l : d.limites) limites.insert({l.nivel_admin, l.nombre});
    EXPECT_EQ(limites, (std::set<std::pair<int32_t, std::string>>{
                           {2, "Monaco"}, {4, "Provence"}, {8, "Beausoleil"}, {10, "Quartier"}}));
    size_t lineas = 0;
    // The comparison binds tighter than the assignment, so 1 is added for a line feature of layer
    // 150 and 0 for anything else.
    for (const TEntidadOsm& e : d.entidades) lineas += e.capa == 150 && e.tipo == 0;
    EXPECT_EQ(lineas, 4u);  // each boundary's ring as a line; the way itself is not drawn twice
}

// Nodes outside the world's coordinates or at a pole are left out and counted, with the ways through
// them; the map's extent is its features', however far a stray node stretched the header's box.
TEST(Osm2map, NodesOutsideTheWorldAreLeftOutAndTheExtentIsTheFeatures) {
    const std::string cuerpo =
        "<bounds minlat='43.0' minlon='-179.0' maxlat='44.0' maxlon='91.0'/>\n" + Nodo(1, 7.42, 43.73) +
        Nodo(2, 7.421, 43.731) + Nodo(3, 7.423, 43.732) + Nodo(4, 91.0, 43.73) + Nodo(5, -180.5, 43.73) +
        Nodo(6, 7.42, 90.0) + Nodo(7, 7.42, -91.0) + Nodo(8, 181.0, 43.73, Tag("amenity", "cafe") + Tag("name", "Far")) +
        Via(10, {1, 2, 3}, Tag("highway", "residential") + Tag("name", "Rue A")) +
        Via(11, {3, 5}, Tag("highway", "residential")) + Via(12, {1, 6}, Tag("highway", "residential")) +
        Via(13, {2, 7}, Tag("highway", "residential"));
    TDatosOsm d = Mapea(Osm(cuerpo));
    // The four are node 5 (longitude -180.5), node 6 (at the pole), node 7 (latitude -91) and node
    // 8 (longitude 181), whose cafe is lost with it. Node 4 at longitude 91 lies within the world
    // and is not counted. Ways 11, 12 and 13 use one of the lost nodes each, which leaves way 10
    // as the single feature.
    EXPECT_EQ(d.nodos_fuera, 4u);
    EXPECT_EQ(d.vias_incompletas, 3u);
    ASSERT_EQ(d.entidades.size(), 1u);
    // The box runs west, south, east, north. Way 10 spans 7.42 to 7.423 and 43.73 to 43.732. The
    // header's box of -179 to 91 and 43 to 44 reaches beyond the 0.01 margin on all four sides, so
    // the margin decides them all: 7.41, 43.72, 7.433 and 43.742.
    ASSERT_TRUE(d.con_caja);
    // The header's box where it lies within 0.01 degrees of the road, the road's extent and that
    // margin where the stray node stretched it.
    EXPECT_NEAR(d.caja[0], 7.41, 1e-9);
    EXPECT_NEAR(d.caja[1], 43.72, 1e-9);
    EXPECT_NEAR(d.caja[2], 7.433, 1e-9);
    EXPECT_NEAR(d.caja[3], 43.742, 1e-9);

    // The command says how many it left out, and the map it writes reads back at the road.
    const std::string in = Carpeta() + "/fuera.osm", out = Carpeta() + "/fuera.mpvf";
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file. The command started below therefore finds it complete. The other tests that
    // write an input this way rely on the same thing.
    std::ofstream(in) << Osm(cuerpo);
    int estado = 0;
    const std::string s = Ejecuta(kQuorv + " osm2map '" + in + "' '" + out + "'", estado, true);
    ASSERT_EQ(estado, 0) << s;
    EXPECT_NE(s.find("note: 4 nodes outside the world's coordinates left out\n"), std::string::npos) << s;
    const std::string info = Ejecuta(kQuorv + " map info '" + out + "'", estado, true);
    ASSERT_EQ(estado, 0) << info;
    std::istringstream lineas(info);
    std::string l;
    int esquinas = 0;
    while (std::getline(lineas, l)) {
        if (l.rfind("corner ", 0) != 0) continue;
        std::istringstream c(l);
        std::string palabra, nombre;
        double x, y, lon, lat;
        c >> palabra >> nombre >> x >> y >> lon >> lat;
        EXPECT_NEAR(lon, 7.42, 0.1) << l;
        EXPECT_NEAR(lat, 43.73, 0.1) << l;
        ++esquinas;
    }
    // Counting the corners keeps the loop from passing on an output in which no line matched.
    EXPECT_EQ(esquinas, 4) << info;
}

TEST(Osm2map, MissingNodesTextsAndBadInput) {
    // Way 10 names node 99, which the extract does not hold. The way is dropped as a whole and
    // counted rather than drawn through the node that is left.
    TDatosOsm d = Mapea(Osm(Nodo(1, 7, 43) + Via(10, {1, 99}, Tag("highway", "primary"))));
    EXPECT_EQ(d.entidades.size(), 0u);
    EXPECT_EQ(d.vias_incompletas, 1u);

    // The two bytes of the character replace positions 254 and 255, so the text stays 300 bytes
    // long. A cut after 255 bytes would keep the first byte alone and leave invalid UTF-8, so the
    // whole character must go and 254 bytes remain.
    std::string largo(300, 'a');
    largo.replace(254, 2, "\xC3\xA9");  // a two-byte character across the limit
    EXPECT_EQ(Corta_Texto(largo).size(), 254u);
    EXPECT_EQ(Corta_Texto("short"), "short");

    TDatosOsm x;
    std::string e;
    const std::string png = "\x89PNG\r\n\x1a\n0000";
    EXPECT_FALSE(Lee_Osm_Memoria(png.data(), png.size(), TTablaEtiquetas::Defecto(), x, e));
    EXPECT_FALSE(e.empty());
    // XML that stops in the middle of a tag. The variable e was already filled by the failure
    // above, so the return value is what counts here.
    const std::string roto = "<osm version='0.6'><node id='1' lat='x'";
    EXPECT_FALSE(Lee_Osm_Memoria(roto.data(), roto.size(), TTablaEtiquetas::Defecto(), x, e));
}

TEST(Osm2map, TheMapCarriesItsPoiIconsAndTheReaderHandsThemToItsLayers) {
    const std::string xml =
        Osm(Nodo(1, 7.0, 43.0, Tag("amenity", "cafe") + Tag("name", "Bar")) +
            Nodo(2, 7.01, 43.01, Tag("amenity", "pharmacy")) + Nodo(3, 7.0, 43.01) + Nodo(4, 7.01, 43.0) +
            Via(10, {3, 4}, Tag("highway", "primary")));
    const TDatosOsm d = Mapea(xml);
    const std::string dir = Carpeta() + "/iconos";
    // The folder's contents are checked entry by entry further down, so it has to start out empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/symbols");
    const std::string mapa = dir + "/poi.mpvf";
    Config_Memoria_Vacia();
    // The datum list belongs to the whole process, so it is emptied before it is loaded. What an
    // earlier test left in it then plays no part.
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    TResumenOsm2map r;
    std::string e;
    ASSERT_TRUE(Escribe_Mapa_Osm(d, "Poi", mapa, r, e)) << e;
    // One icon per point layer of the layer file, whatever the extract holds, and nothing left beside.
    const auto iconos = Iconos_Osm();
    ASSERT_EQ(iconos.size(), 8u);
    for (const auto& entrada : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entrada.path().filename() == "poi.mpvf" || entrada.path().filename() == "symbols")
            << entrada.path();

    // The reader puts the icon pack in the symbols folder below the program's folder. Pointing
    // that folder at the test's own directory keeps the copy out of a real installation and lets
    // the test see when it appears. The setting is cleared again at the end.
    plat::Set_Carpeta_Programa(dir.c_str());
    // As the program starts: zip members readable as files, the map cell cache and the icon cache.
    Instala_Backend_Zip();
    Crea_Cache_MPVF();
    Crea_DibCache();
    const std::string pack = dir + "/symbols/osm_pois.zip";
    {
        // The header alone never writes the pack.
        TMapaVectorialFast v(nullptr);
        TPolilineaCoords borde;
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(mapa.c_str()), error, true, borde, nullptr)) << error.c_str();
        EXPECT_FALSE(std::filesystem::exists(pack));
    }
    {
        TMapaVectorialFast v(nullptr);
        TPolilineaCoords borde;
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(mapa.c_str()), error, false, borde, nullptr)) << error.c_str();
        ASSERT_TRUE(std::filesystem::exists(pack));
        EXPECT_EQ(std::string(v.GetPathIcons().c_str()), pack);
        Vector<DString> miembros(10, 10);
        ASSERT_TRUE(Lista_Zip(pack.c_str(), miembros));
        ASSERT_EQ(miembros.Num_Elem(), int(iconos.size()));
        // The names must also come in the order of Iconos_Osm, not merely all be there.
        for (size_t i = 0; i < iconos.size(); ++i) EXPECT_STREQ(miembros[int(i)].c_str(), iconos[i].first.c_str());
        // The layers read their icons out of the copied pack: a disc of the layer's colour on a
        // transparent ground.
        for (int32_t id : {300, 304, 306}) {
            SCOPED_TRACE(id);
            // The extract has points for layers 300 and 304 but none for 306. Its layer and icon
            // must be there all the same.
            TCapaPolilineas* capa = v.Capas_Mapa()->Busca_Capa_Id(id);
            ASSERT_NE(capa, nullptr);
            TDibIGyMask* icono = capa->Icono_Actual();
            ASSERT_NE(icono, nullptr) << capa->fichero_icono.c_str();
            ASSERT_EQ(icono->Width(), 16);
            ASSERT_EQ(icono->Height(), 16);
            const TDibIG& dib = icono->Dib();
            // In a picture 16 pixels wide, columns 2 and 13 mirror each other and lie just inside
            // the disc's left and right edges, away from the sign in the middle. Both colours are
            // reduced to 16 bits before they are compared.
            EXPECT_EQ(dib.GetPixel(2, 7).Col16bits(), capa->dia.Color_Linea.Col16bits());
            EXPECT_EQ(dib.GetPixel(13, 8).Col16bits(), capa->dia.Color_Linea.Col16bits());
            ASSERT_TRUE(dib.Tiene_Alphas());
            // The transparency: a plane beside the pixels, or the fourth byte of 32-bit ones.
            auto alfa = [&dib](int x, int y) -> int {
                if (dib.alphas) return dib.alphas[y * dib.BytesFilaAlphas() + x];
                return dib.GetBits()[int64_t(y) * dib.LineSizeBytes() + 4 * x + 3];
            };
            // The fallback in alfa reads four bytes a pixel, so it holds for 32-bit pictures
            // alone. This must be checked before the first call, and it stands outside the lambda
            // because ASSERT cannot be used in a function that returns a value.
            ASSERT_TRUE(dib.alphas || dib.Bits_Per_Pixel() == 32);
            EXPECT_EQ(alfa(0, 0), 0) << "a corner is the ground";
            EXPECT_EQ(alfa(15, 15), 0);
            EXPECT_EQ(alfa(2, 7), 255) << "the disc is not";
        }
        // The signs tell the categories apart.
        const TDibIG& comida = v.Capas_Mapa()->Busca_Capa_Id(300)->Icono_Actual()->Dib();
        const TDibIG& salud = v.Capas_Mapa()->Busca_Capa_Id(304)->Icono_Actual()->Dib();
        // Counts the pixels that are white, 0xFFFF in 16 bits, in exactly one of the two icons.
        // The window covers columns and rows 3 to 11, so 81 pixels are compared and more than 10
        // must differ.
        int distintos = 0;
        for (int y = 3; y < 12; ++y)
            for (int x = 3; x < 12; ++x)
                distintos += (comida.GetPixel(x, y).Col16bits() == 0xFFFF) != (salud.GetPixel(x, y).Col16bits() == 0xFFFF);
        EXPECT_GT(distintos, 10);
    }
    // The maps live in the inner blocks, so they are destroyed before the caches their cells and
    // icons came from. Keep that order when adding checks that need a loaded map.
    Libera_DibCache();
    Destruye_Cache_MPVF();
    plat::Set_Carpeta_Programa("");
    Config_Memoria_Vacia();
}

TEST(Osm2map, TheIconPackIsTheSameForTheSameExtract) {
    const TDatosOsm d = Mapea(Osm(Nodo(1, 7.0, 43.0, Tag("amenity", "cafe")) + Nodo(2, 7.01, 43.01)));
    std::vector<uint8_t> a, b;
    std::string e;
    // The two packs get different paths but the same date, taken from the extract and not from the
    // clock. Equal bytes show that neither the path nor the time of the run finds its way into the
    // pack. The path serves for the work alone: the result comes back in the vector and the file
    // must be gone afterwards.
    ASSERT_TRUE(Paquete_Iconos_Osm(static_cast<time_t>(d.ultima_fecha), Carpeta() + "/p1.zip", a, e)) << e;
    ASSERT_TRUE(Paquete_Iconos_Osm(static_cast<time_t>(d.ultima_fecha), Carpeta() + "/p2.zip", b, e)) << e;
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_FALSE(std::filesystem::exists(Carpeta() + "/p1.zip"));
    EXPECT_FALSE(Paquete_Iconos_Osm(0, Carpeta() + "/no/such/folder/p.zip", a, e));
    EXPECT_NE(e.find("icon pack"), std::string::npos) << e;
}

// A terminal on standard error sees the phases and their percent, ending at 100 % of the last
// phase; a file or a pipe gets the messages alone.
TEST(Osm2map, AProgressLineGoesToATerminalOnly) {
    std::string cuerpo = Cuadrado(1, 7.0, 43.0, 0.02);
    cuerpo += Via(10, {1, 2, 3, 4, 1}, Tag("landuse", "forest"));
    const std::string osm = Carpeta() + "/progreso.osm", mapa = Carpeta() + "/progreso.mpvf";
    std::ofstream(osm) << Osm(cuerpo);

    // A pseudo-terminal has two ends: the program gets the slave as its standard error and takes
    // it for a real terminal, while the test reads from the master what was written there.
    int maestro = -1, esclavo = -1;
    ASSERT_EQ(openpty(&maestro, &esclavo, nullptr, nullptr, nullptr), 0);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const std::string salida = Carpeta() + "/progreso.out";
    // The child carries out these actions in the order they were added. The slave must be
    // duplicated onto standard error before it is closed, and the child keeps neither of the two
    // original descriptors.
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&acciones, esclavo, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&acciones, maestro);
    posix_spawn_file_actions_addclose(&acciones, esclavo);
    std::vector<std::string> argv = {kQuorv, "osm2map", osm, mapa};
    // The pointers refer to the strings held in argv, so argv must not change or go away before
    // the spawn. The list ends in a null pointer, as the call requires. The program is given by
    // its path, because posix_spawn does not search PATH.
    std::vector<char*> a;
    for (std::string& x : argv) a.push_back(x.data());
    a.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, a[0], &acciones, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    // The parent has to give up its own copy of the slave. While one copy stays open the terminal
    // does not hang up, and the read loop below would wait for ever after the child has ended.
    close(esclavo);
    ASSERT_EQ(r, 0);
    // The terminal's bytes until the program closes it by ending.
    std::string terminal;
    char b[4096];
    // Reads until the child has closed its end, which Linux reports as an error on the master
    // rather than as an end of file, so both end the loop. The wait for the child comes
    // afterwards: a child that filled the terminal's buffer with nobody reading would block and
    // not end.
    for (;;) {
        const ssize_t n = read(maestro, b, sizeof b);
        if (n <= 0) break;
        terminal.append(b, size_t(n));
    }
    close(maestro);
    int estado = 0;
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << terminal;
    // Each phase is seen and ends at 100 %, the line rewritten in place.
    for (const char* fase : {"reading", "network", "features", "cells", "addresses", "writing"}) {
        char linea[64];
        // The phase name is padded to ten characters, so "reading" is followed by three blanks of
        // padding and one more before 100%. The leading carriage return is what shows that the
        // line is rewritten in place.
        std::snprintf(linea, sizeof linea, "\rosm2map: %-10s 100%%", fase);
        EXPECT_NE(terminal.find(linea), std::string::npos) << fase << "\n" << terminal;
    }
    // The summary counts nodes, ways and relations: the square has four nodes, one way and no
    // relation. A search from the right that may start at position 0 alone is a test for a prefix.
    EXPECT_EQ(Lee_Fichero(salida).rfind("osm2map 4 1 0 -> ", 0), 0u) << Lee_Fichero(salida);

    // The same conversion with its errors going to a file. The progress line has a colon after the
    // program's name and the summary has none, so searching for the name with its colon does not
    // trip over the summary.
    const std::string s = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mapa + "'", estado, true);
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(s.find("osm2map: "), std::string::npos) << s;
    EXPECT_EQ(s.find('\r'), std::string::npos) << s;
}

// One-way senses and tunnels reach the line records of every level that keeps the line, with the
// network's link where there is one and the id of no link elsewhere.
TEST(Osm2map, OneWaysAndTunnelsReachTheLineRecordsOfEveryLevel) {
    struct Caso {
        const char* nombre;
        std::string tags;
        int sentido, tunel;
        int nivel;     // the coarsest level that keeps it
        bool enlace;   // routable: level 0's record carries a network link
    };
    // The names are single words because the reader below takes one word for the name. The cases
    // cover the ways a direction comes about: from the tag, reversed by -1, implied by a
    // roundabout or a motorway, and undone on a motorway by "no". The river's tag must have no
    // effect. Primary roads and motorways stay up to level 2, secondary roads, railways and rivers
    // up to level 1, and the rest are in level 0 alone.
    const std::vector<Caso> casos = {
        {"Uno", Tag("highway", "primary") + Tag("oneway", "yes"), 1, 0, 2, true},
        {"Dos", Tag("highway", "primary") + Tag("oneway", "-1"), -1, 0, 2, true},
        {"Tres", Tag("highway", "primary") + Tag("junction", "roundabout"), 1, 0, 2, true},
        {"Cuatro", Tag("highway", "motorway"), 1, 0, 2, true},
        {"Cinco", Tag("highway", "motorway") + Tag("oneway", "no"), 0, 0, 2, true},
        {"Seis", Tag("highway", "primary") + Tag("tunnel", "yes") + Tag("layer", "-1"), 0, 1, 2, true},
        {"Siete", Tag("railway", "rail") + Tag("tunnel", "yes"), 0, 1, 1, false},
        // Footways are walkers' ways of the network.
        {"Ocho", Tag("highway", "footway") + Tag("oneway", "yes"), 1, 0, 0, true},
        {"Nueve", Tag("highway", "residential") + Tag("tunnel", "no") + Tag("oneway", "true"), 1, 0, 0, true},
        {"Diez", Tag("highway", "secondary"), 0, 0, 1, true},
        {"Once", Tag("waterway", "river") + Tag("oneway", "yes"), 0, 0, 1, false},
    };
    std::string cuerpo;
    for (size_t i = 0; i < casos.size(); ++i) {
        // Two node ids a case: the eleven cases use nodes 100 to 121 and ways 10 to 20. The lines
        // run west to east, 0.0001 degrees of latitude apart, so they do not meet and the same
        // cell 0 0 shows them at each level.
        const int a = 100 + 2 * int(i);
        const double lat = 43.0 + 0.0001 * double(i);
        cuerpo += Nodo(a, 7.001, lat) + Nodo(a + 1, 7.004, lat);
    }
    for (size_t i = 0; i < casos.size(); ++i) {
        const int a = 100 + 2 * int(i);
        cuerpo += Via(int(10 + i), {a, a + 1}, casos[i].tags + Tag("name", casos[i].nombre));
    }
    const std::string osm = Carpeta() + "/sentidos.osm", mapa = Carpeta() + "/sentidos.mpvf";
    std::ofstream(osm) << Osm(cuerpo);
    int estado = 0;
    std::string s = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mapa + "'", estado, true);
    ASSERT_EQ(estado, 0) << s;
    for (int nivel = 0; nivel < 3; ++nivel) {
        SCOPED_TRACE(nivel);
        s = Ejecuta(kQuorv + " map cell '" + mapa + "' " + std::to_string(nivel) + " 0 0", estado, true);
        ASSERT_EQ(estado, 0) << s;
        // line INDEX LAYER POINTS LINK SPEED ONEWAY TUNNEL NAME
        std::map<std::string, std::vector<int>> vistos;
        std::istringstream in(s);
        std::string l;
        while (std::getline(in, l)) {
            std::istringstream w(l);
            std::string tipo, nombre;
            int i, capa, n, enlace, vel, sentido, tunel;
            // A line of output that does not fit the whole pattern is passed over, which drops the
            // other kinds of record as well as lines without a name.
            if (!(w >> tipo >> i >> capa >> n >> enlace >> vel >> sentido >> tunel >> nombre) || tipo != "line") continue;
            // Kept as link, sense, tunnel and record index, and read back by those positions
            // below. A second record of the same name would replace the first.
            vistos[nombre] = {enlace, sentido, tunel, i};
        }
        // Tunnels lie under the lines in the open.
        int ultimo_tunel = -1, primera_abierta = 1 << 30;
        // Takes the highest index among the tunnels and the lowest among the open lines. Every
        // tunnel comes before every open line just when the first is smaller than the second. The
        // starting values, -1 and 1 << 30, let a level without one of the two kinds pass.
        for (const auto& [nombre, v] : vistos)
            if (v[2]) ultimo_tunel = std::max(ultimo_tunel, v[3]);
            else primera_abierta = std::min(primera_abierta, v[3]);
        EXPECT_LT(ultimo_tunel, primera_abierta);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            const auto v = vistos.find(c.nombre);
            if (nivel > c.nivel) {
                EXPECT_EQ(v, vistos.end());
                continue;
            }
            ASSERT_NE(v, vistos.end()) << s;
            // A link id of 0 or more stands for a link of the network, and a negative one for
            // none. The railway and the river must have none even at level 0, and from level 1 up
            // no line has one.
            EXPECT_EQ(v->second[0] >= 0, nivel == 0 && c.enlace);
            EXPECT_EQ(v->second[1], c.sentido);
            EXPECT_EQ(v->second[2], c.tunel);
        }
    }
}

// Buildings with a height carry their top, base and colour as 3D attributes; the rest stay flat.
// Whether a position lies in the sea the extract's coastline closes: in an outer ring of a sea
// area and in none of its holes.
bool En_Mar(const TDatosOsm& d, double lon, double lat) {
    // The search goes on after an area that does not hold the position, because another may. The
    // island in the sea shows the holes at work: (7.005, 43.0015) lies in the outer ring but also
    // in the island's ring, so it is not sea.
    for (const TEntidadOsm& e : d.entidades) {
        if (e.capa != kCapaMarOsm) continue;
        EXPECT_EQ(e.tipo, 3);
        bool dentro = !e.anillos.empty() && Dentro_Anillo_Osm(e.anillos[0], lon, lat);
        for (size_t h = 1; h < e.anillos.size(); ++h)
            dentro = dentro && !Dentro_Anillo_Osm(e.anillos[h], lon, lat);
        if (dentro) return true;
    }
    return false;
}

// Each case gives the number of sea areas to expect and some positions with whether they are sea.
// The positions show which side of the coast was filled, which the count alone would not.
TEST(Osm2map, TheCoastlineClosesIntoTheSeaWithinTheBounds) {
    // The box 7.00-7.01 E, 43.00-43.01 N; land lies left of a coastline's direction.
    const std::string caja = "<bounds minlat='43.0' minlon='7.0' maxlat='43.01' maxlon='7.01'/>\n";
    const std::string costa = Tag("natural", "coastline");
    // A coastline across the box, west to east with a bay north: nodes 1 (outside west) to 5
    // (outside east).
    const std::string nodos = Nodo(1, 6.998, 43.004) + Nodo(2, 7.003, 43.004) + Nodo(3, 7.005, 43.007) +
                              Nodo(4, 7.007, 43.004) + Nodo(5, 7.012, 43.004);
    // An island inside the box, anticlockwise; a lake tagged as water, and a riverbank.
    const std::string isla = Nodo(21, 7.004, 43.001) + Nodo(22, 7.006, 43.001) + Nodo(23, 7.006, 43.002) +
                             Nodo(24, 7.004, 43.002) + Via(30, {21, 22, 23, 24, 21}, costa);
    const std::string lago =
        Cuadrado(41, 7.001, 43.008, 0.001) + Via(31, {41, 42, 43, 44, 41}, Tag("natural", "water"));
    struct Punto {
        double lon, lat;
        bool mar;
    };
    struct Caso {
        const char* nombre;
        std::string cuerpo;
        std::vector<Punto> puntos;
        size_t areas_mar;
    };
    // The coast runs west to east, so land is to its north and sea to its south. The position
    // (7.005, 43.005) lies north of the coast's ends at 43.004 but still south of the bay's top at
    // 43.007, so it is sea. A closing that cut straight across the bay would get it wrong.
    const std::vector<Punto> sur = {{7.001, 43.001, true},  {7.009, 43.002, true},  {7.005, 43.005, true},
                                    {7.001, 43.008, false}, {7.005, 43.009, false}, {7.0099, 43.0099, false}};
    // Drawing the same coast the other way round swaps land and sea, so each expected value is
    // inverted.
    std::vector<Punto> norte;
    for (Punto p : sur) norte.push_back({p.lon, p.lat, !p.mar});
    // The pieces out of order have to be joined by the nodes they share, 3 and 4. In "ending
    // inside the box" the coast starts at 7.003 and stops at 7.007, short of the box's sides, and
    // must still close. With only an island the whole box becomes one sea area with a hole. The
    // riverbank runs along the coast's nodes without the coastline tag and must give no sea.
    const std::vector<Caso> casos = {
        {"open across the box", caja + nodos + Via(10, {1, 2, 3, 4, 5}, costa), sur, 1},
        {"the other way round", caja + nodos + Via(10, {5, 4, 3, 2, 1}, costa), norte, 1},
        {"in pieces out of order",
         caja + nodos + Via(11, {3, 4}, costa) + Via(12, {4, 5}, costa) + Via(13, {1, 2, 3}, costa), sur, 1},
        {"ending inside the box",
         caja + nodos + Via(10, {2, 3, 4}, costa),
         {{7.001, 43.001, true}, {7.009, 43.002, true}, {7.005, 43.005, true}, {7.005, 43.009, false}},
         1},
        {"an island in the sea",
         caja + nodos + Via(10, {1, 2, 3, 4, 5}, costa) + isla,
         {{7.005, 43.0015, false}, {7.003, 43.0015, true}, {7.005, 43.009, false}},
         1},
        {"only an island",
         caja + isla,
         {{7.005, 43.0015, false}, {7.003, 43.0015, true}, {7.009, 43.009, true}},
         1},
        {"no coastline",
         caja + nodos + lago + Via(32, {1, 2, 3, 4, 5}, Tag("waterway", "riverbank")),
         {{7.0015, 43.0085, false}, {7.005, 43.002, false}},
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TDatosOsm d = Mapea(Osm(c.cuerpo));
        const size_t n = size_t(std::count_if(d.entidades.begin(), d.entidades.end(),
                                              [](const TEntidadOsm& e) { return e.capa == kCapaMarOsm; }));
        EXPECT_EQ(n, c.areas_mar);
        for (const Punto& p : c.puntos) EXPECT_EQ(En_Mar(d, p.lon, p.lat), p.mar) << p.lon << " " << p.lat;
        // The lake stays a water area of its own.
        if (c.cuerpo.find("'natural' v='water'") != std::string::npos) {
            // The condition looks for the tag's text just as Tag writes it, quotes included, so a
            // change of format there would silently switch this check off. It applies to the one
            // case that contains the lake.
            EXPECT_EQ(std::count_if(d.entidades.begin(), d.entidades.end(),
                                    [](const TEntidadOsm& e) { return e.capa == 220 && e.tipo == 3; }),
                      1);
        }
    }
}

TEST(Osm2map, BuildingHeightsAndColoursBecomeTheirRaisedAttributes) {
    // Heights in centimetres: the walls' top and base; a roof other than flat rises from the walls
    // to techo in faces of its own.
    struct Caso {
        // The name is also written into the map, and the test finds the building's record by it,
        // so names must be unique.
        const char* nombre;
        std::string tipo;  // the building value
        std::string tags;
        bool elevado;
        uint16_t altura, base, techo;
        int32_t color;  // 0xRRGGBB, -1: the layer's fill
    };
    // A level counts 3 m, so 4 levels give 1200. A height wins over levels: 7 m with 9 levels
    // gives 700. A base above the top is held to the top, as 10 m over 6 m gives 600 and 600. A
    // height in feet or a negative one counts as missing, which leaves the three levels of "yes",
    // 900. The pyramid of 12 m with a 4 m roof has walls up to 800 and its top at 1200. Two levels
    // and one roof level give 600 and 900. The colour #0f0 doubles its digits to 00FF00.
    const std::vector<Caso> casos = {
        {"Alto", "yes", Tag("height", "12"), true, 1200, 0, 0, -1},
        {"Metros", "yes", Tag("height", "12.6 m"), true, 1260, 0, 0, -1},
        {"Plantas", "yes", Tag("building:levels", "4"), true, 1200, 0, 0, -1},
        {"Ambos", "yes", Tag("height", "7") + Tag("building:levels", "9"), true, 700, 0, 0, -1},
        {"Rojo", "yes", Tag("height", "20") + Tag("min_height", "5") + Tag("building:colour", "#FF0000"),
         true, 2000, 500, 0, 0xFF0000},
        {"Verde", "yes",
         Tag("building:levels", "3") + Tag("building:min_level", "1") + Tag("building:colour", "#0f0"), true,
         900, 300, 0, 0x00FF00},
        {"Nombre", "yes", Tag("height", "30") + Tag("building:colour", "Brown"), true, 3000, 0, 0, 0xA52A2A},
        {"Raro", "yes", Tag("height", "30") + Tag("building:colour", "#12345"), true, 3000, 0, 0, -1},
        {"Base alta", "yes", Tag("height", "6") + Tag("min_height", "10"), true, 600, 600, 0, -1},
        // Without a height or levels: the levels of the type, 3 m each.
        {"Pies", "yes", Tag("height", "40 ft"), true, 900, 0, 0, -1},
        {"Plano", "yes", Tag("building:colour", "red"), true, 900, 0, 0, 0xFF0000},
        {"Negativo", "yes", Tag("height", "-3"), true, 900, 0, 0, -1},
        {"Casa", "house", "", true, 600, 0, 0, -1},
        {"Garaje", "garage", "", true, 300, 0, 0, -1},
        {"Pisos", "apartments", "", true, 1500, 0, 0, -1},
        // Roofs: a height holds the roof, levels do not; a shaped roof without its height takes a
        // level; a flat one has none.
        {"Piramide", "yes", Tag("height", "12") + Tag("roof:shape", "pyramidal") + Tag("roof:height", "4"),
         true, 800, 0, 1200, -1},
        {"Dos aguas", "yes", Tag("building:levels", "2") + Tag("roof:shape", "gabled"), true, 600, 0, 900,
         -1},
        {"Buhardilla", "yes",
         Tag("building:levels", "2") + Tag("roof:levels", "1") + Tag("roof:shape", "hipped"), true, 600, 0,
         900, -1},
        {"Azotea", "yes", Tag("height", "10") + Tag("roof:shape", "flat") + Tag("roof:height", "3"), true,
         1000, 0, 0, -1},
    };
    std::string cuerpo;
    for (size_t i = 0; i < casos.size(); ++i) {
        // Four node ids a building, below the 900 used further down. The squares are 0.0001
        // degrees wide and stand 0.0002 apart. The gap between them matters later, when a roof
        // face is assigned to a building by its box alone.
        const int a = 100 + 4 * int(i);
        cuerpo += Cuadrado(a, 7.001 + 0.0002 * double(i), 43.0, 0.0001);
        cuerpo += Via(int(10 + i), {a, a + 1, a + 2, a + 3, a},
                      Tag("building", casos[i].tipo) + casos[i].tags + Tag("name", casos[i].nombre));
    }
    // An outline described by its parts stands flat; its part stands raised.
    cuerpo += Cuadrado(900, 7.0, 43.001, 0.0004) +
              Via(80, {900, 901, 902, 903, 900}, Tag("building", "yes") + Tag("name", "Contorno"));
    // The part covers 7.0001 to 7.0003 by 43.0011 to 43.0013, wholly inside the outline around it.
    // Nothing but this position ties the two together, as there is no relation between them.
    cuerpo += Cuadrado(910, 7.0001, 43.0011, 0.0002) +
              Via(81, {910, 911, 912, 913, 910},
                  Tag("building:part", "yes") + Tag("height", "25") + Tag("name", "Parte"));
    const std::string osm = Carpeta() + "/edificios.osm", mapa = Carpeta() + "/edificios.mpvf";
    std::ofstream(osm) << Osm(cuerpo);
    int estado = 0;
    const std::string s = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mapa + "'", estado, true);
    ASSERT_EQ(estado, 0) << s;

    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    Crea_Cache_MPVF();
    {
        TMapaVectorialFast v(nullptr);
        TPolilineaCoords borde;
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(mapa.c_str()), error, false, borde, nullptr)) << error.c_str();
        // The colour expected where the case has -1, read from the map's own layer so that the
        // test does not repeat its value.
        const TColorIG relleno = v.Capas_Mapa()->Busca_Capa_Id(200)->dia.Color_Relleno;
        // The level's cells, each checked for the buildings it holds (a cell border may fall among
        // them).
        std::set<std::string> vistos;
        TLevelVectorialFast& nivel = *v.Nivel(0);
        // Cells are numbered row by row, so the quotient by the number of columns is the row and
        // the remainder is the column.
        for (int celda = 0; celda < nivel.columnas * nivel.filas; ++celda) {
            TBlockerCelda b;
            TCeldaMPVF* c =
                Cache_MPVF()->Busca_o_Crea(v, nivel, celda / nivel.columnas, celda % nivel.columnas, b);
            if (!c) continue;
            const TDibVect& d = c->dib;
            std::map<std::string, int> edificios;
            // Both halves of the comma expression hang on the condition. The map edificios has
            // this cell's record indices, while vistos gathers the names over all cells for the
            // check after the loop.
            for (int i = 0; i < d.num_registros; ++i)
                if (const char* t = d.Texto(i)) edificios[t] = i, vistos.insert(t);
            // A record's grid box.
            const auto caja = [&](int r, int32_t k[4]) {
                const TRegistroVect& g = d.registros[size_t(r)];
                // The box is held as lowest x, lowest y, highest x, highest y. It starts inverted
                // so that the first point sets all four.
                k[0] = k[1] = INT32_MAX, k[2] = k[3] = INT32_MIN;
                for (int j = 0; j < g.n_puntos; ++j) {
                    int32_t x, y;
                    d.Punto_Rejilla(g.primer_punto + j, x, y);
                    k[0] = std::min(k[0], x), k[1] = std::min(k[1], y), k[2] = std::max(k[2], x),
                    k[3] = std::max(k[3], y);
                }
            };
            // The index of the heights counts from 1, and the checks below require it to be above
            // 0 for a building. The height of point j is therefore at indice_z - 1 + j.
            const auto z = [&](const TRegistroVect& g, int j) {
                return d.valores_z[size_t(g.atributos->indice_z - 1 + j)];
            };
            for (const Caso& k : casos) {
                SCOPED_TRACE(k.nombre);
                // Looked up with count first, because operator[] would add the missing name with
                // index 0 and the checks would then run on an unrelated record.
                if (!edificios.count(k.nombre)) continue;
                const TRegistroVect& g = d.registros[size_t(edificios[k.nombre])];
                const TAtributos3DVect* a = g.atributos;
                ASSERT_EQ(a != nullptr, k.elevado);
                if (!a) continue;
                EXPECT_EQ(a->altura, k.altura);
                EXPECT_EQ(a->altura_base, k.base);
                EXPECT_EQ(a->forma, 0);
                // The case's 0xRRGGBB value is split into its three bytes. The comparison is made
                // in 16 bits, the form in which the record keeps its colour.
                const TColorIG color =
                    k.color < 0 ? relleno
                                : TColorIG((k.color >> 16) & 0xFF, (k.color >> 8) & 0xFF, k.color & 0xFF);
                EXPECT_EQ(a->color, color.Col16bits());
                // The walls' top at every point.
                ASSERT_GT(a->indice_z, 0);
                for (int j = 0; j < g.n_puntos; ++j) EXPECT_EQ(z(g, j), int16_t(k.altura));
                // The roof's faces: unnamed records within the outline, from the walls to the top.
                int32_t e[4];
                caja(edificios[k.nombre], e);
                int caras = 0;
                for (int r = 0; r < d.num_registros; ++r) {
                    // Faces have forma 2 and no name, so they are found by their place: a face
                    // whose box is within the building's own box is counted as its own. For the
                    // pyramid each face must reach from 800 at its lowest point to 1200 at its
                    // highest.
                    const TRegistroVect& f = d.registros[size_t(r)];
                    if (!f.atributos || f.atributos->forma != 2) continue;
                    int32_t q[4];
                    caja(r, q);
                    if (q[0] < e[0] || q[1] < e[1] || q[2] > e[2] || q[3] > e[3]) continue;
                    ++caras;
                    int16_t lo = INT16_MAX, hi = INT16_MIN;
                    for (int j = 0; j < f.n_puntos; ++j)
                        lo = std::min(lo, z(f, j)), hi = std::max(hi, z(f, j));
                    EXPECT_EQ(lo, int16_t(k.altura));
                    EXPECT_EQ(hi, int16_t(k.techo));
                    EXPECT_EQ(f.atributos->altura, k.techo);
                }
                // The pyramidal, gabled and hipped roofs each give four faces over a square. Flat
                // roofs and buildings without a roof shape give none.
                EXPECT_EQ(caras, k.techo ? 4 : 0);
            }
            if (edificios.count("Contorno")) {
                EXPECT_EQ(d.registros[size_t(edificios["Contorno"])].atributos, nullptr);
            }
            if (edificios.count("Parte")) {
                ASSERT_NE(d.registros[size_t(edificios["Parte"])].atributos, nullptr);
                EXPECT_EQ(d.registros[size_t(edificios["Parte"])].atributos->altura, 2500);
            }
        }
        // A cell that could not be had and a building absent from a cell are both skipped above,
        // so the loop alone could pass without having checked anything. This makes sure that each
        // building was met in at least one cell.
        for (const Caso& k : casos) EXPECT_TRUE(vistos.count(k.nombre)) << k.nombre;
        EXPECT_TRUE(vistos.count("Contorno") && vistos.count("Parte"));
    }
    Destruye_Cache_MPVF();
    Config_Memoria_Vacia();
}

// A 24-bit BMP of w x h pixels, the colour of each from its position (top row first).
template <class Color>
void Escribe_BMP(const std::string& f, int w, int h, Color color) {
    // A BMP row takes a multiple of 4 bytes. For 5 pixels, 15 bytes become 16, and for 600 pixels
    // the 1800 bytes stay as they are.
    const int fila = (3 * w + 3) / 4 * 4;
    // The 54 bytes are the file header of 14 and the info header of 40. Filling with zeros also
    // settles the padding and the header fields that are not set below, such as no compression.
    std::vector<uint8_t> b(54 + size_t(fila) * size_t(h), 0);
    // Writes the value lowest byte first, as the format asks, whatever the byte order of the
    // machine.
    const auto u32 = [&](size_t o, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[o + size_t(k)] = uint8_t(v >> (8 * k));
    };
    b[0] = 'B', b[1] = 'M';
    u32(2, uint32_t(b.size())), u32(10, 54), u32(14, 40), u32(18, uint32_t(w)), u32(22, uint32_t(h));
    b[26] = 1, b[28] = 24;
    u32(34, uint32_t(fila * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = color(x, y);  // 0xRRGGBB
            // A positive height in the header means that rows are stored from the bottom up, so
            // the top row y = 0 goes last in the file. Within a pixel the bytes are blue, green,
            // red.
            uint8_t* p = &b[54 + size_t(h - 1 - y) * size_t(fila) + 3 * size_t(x)];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    std::ofstream(f, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(Osm2map, AGroundPictureBecomesTheCompanionRasterAndTheRoofsTexture) {
    // A building of 0.002 degrees square; the picture is red over it and blue elsewhere, over a
    // box a little larger than the extract.
    const double w = 7.0, s = 43.0, e = 7.006, n = 43.004;
    const double b0 = 7.002, b1 = 7.004, c0 = 43.001, c1 = 43.003;
    std::string cuerpo = Nodo(1, 7.0005, 43.0005) + Nodo(2, 7.0055, 43.0035) + Cuadrado(10, b0, c0, b1 - b0) +
                         Via(20, {10, 11, 12, 13, 10}, Tag("building", "yes") + Tag("name", "Casa"));
    const std::string osm = Carpeta() + "/suelo.osm", foto = Carpeta() + "/suelo.bmp";
    std::ofstream(osm) << Osm(cuerpo);
    constexpr int kW = 600, kH = 400;
    Escribe_BMP(foto, kW, kH, [&](int x, int y) {
        // The half takes the centre of the pixel. A pixel is 0.00001 degrees on both axes, so the
        // building covers columns 200 to 399 and rows 100 to 299. Rows count down from the north,
        // hence the subtraction from n.
        const double lon = w + (x + 0.5) / kW * (e - w), lat = n - (y + 0.5) / kH * (n - s);
        return lon > b0 && lon < b1 && lat > c0 && lat < c1 ? 0xFF0000u : 0x0000FFu;
    });
    const std::string caja = " 7.0 43.0 7.006 43.004";
    const std::string mapa = Carpeta() + "/suelo.mpvf", raster = Carpeta() + "/suelo.rmapf";
    const std::string llano = Carpeta() + "/llano.mpvf";
    int estado = 0;
    std::string r = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mapa + "' --ground '" + foto + "'" + caja,
                            estado, true);
    ASSERT_EQ(estado, 0) << r;
    ASSERT_TRUE(std::filesystem::exists(raster));
    r = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + llano + "'", estado, true);
    ASSERT_EQ(estado, 0) << r;
    EXPECT_FALSE(std::filesystem::exists(Carpeta() + "/llano.rmapf"));

    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    Crea_Cache_MPVF();
    for (const bool con_suelo : {true, false}) {
        SCOPED_TRACE(con_suelo ? "with the ground" : "without");
        TMapaVectorialFast v(nullptr);
        TPolilineaCoords borde;
        ASSERT_TRUE(
            v.Lee_MPVF(TStringNomFitx((con_suelo ? mapa : llano).c_str()), error, false, borde, nullptr))
            << error.c_str();
        // The same checks run on both maps, so the difference can come from nothing but the
        // --ground option. The map without it must have no raster and no texture index on its
        // roofs.
        EXPECT_EQ(v.texturas_raster != nullptr, con_suelo);
        TTexturasRasterVect teselas(raster.c_str());
        int casas = 0;
        for (int nivel = 0; nivel < v.niveles.Num_Elem(); ++nivel) {
            TLevelVectorialFast& l = *v.Nivel(nivel);
            for (int k = 0; k < l.columnas * l.filas; ++k) {
                const int fila = k / l.columnas, columna = k % l.columnas;
                TBlockerCelda bl;
                TCeldaMPVF* c = Cache_MPVF()->Busca_o_Crea(v, l, fila, columna, bl);
                if (!c) continue;
                const TDibVect& d = c->dib;
                for (int i = 0; i < d.num_registros; ++i) {
                    const char* t = d.Texto(i);
                    const TRegistroVect& g = d.registros[size_t(i)];
                    if (!t || std::string(t) != "Casa" || !g.atributos) continue;
                    ++casas;
                    if (!con_suelo) {
                        EXPECT_EQ(g.atributos->indice_techo, 0);
                        continue;
                    }
                    // A pair a point, 8 bits each; the tile's pixels within the pairs are the
                    // picture's red, those beyond its blue.
                    ASSERT_GT(g.atributos->indice_techo, 0);
                    // The index counts from 1 and 0 means no texture. The last pair the building
                    // uses, at index - 1 + points, has to lie within the cell's pairs before they
                    // are read.
                    ASSERT_LE(size_t(g.atributos->indice_techo - 1 + g.n_puntos), size_t(d.num_pares));
                    EXPECT_EQ(d.escala_textura[0], 256);
                    TDibIG* tesela = teselas.Tesela(nivel, fila, columna);
                    ASSERT_NE(tesela, nullptr);
                    // The pairs lie one after the other as u, v, so pair number k is at 2 * k.
                    // With a scale of 256 they can be used directly as pixel positions in a tile
                    // of 256 pixels. The bounds start inverted so that the first point sets them.
                    int u0 = 256, u1 = -1, v0 = 256, v1 = -1;
                    for (int j = 0; j < g.n_puntos; ++j) {
                        const int16_t* p = &d.pares_textura[2 * size_t(g.atributos->indice_techo - 1 + j)];
                        u0 = std::min<int>(u0, p[0]), u1 = std::max<int>(u1, p[0]);
                        v0 = std::min<int>(v0, p[1]), v1 = std::max<int>(v1, p[1]);
                    }
                    // The building must be wide enough in the tile for its middle to be clear of
                    // the edges, since the samples outside are taken just 2 pixels beyond them.
                    ASSERT_GT(u1 - u0, 4);
                    ASSERT_GT(v1 - v0, 4);
                    // Texture rows count from the bottom.
                    const auto color = [&](int x, int y) {
                        // A negative height marks a picture stored from the top down, so a row
                        // counted from the bottom has to be turned over: with 256 rows, row 0
                        // becomes 255.
                        const int f = tesela->Height() < 0 ? tesela->AHeight() - 1 - y : y;
                        return tesela->GetPixel(x, f);
                    };
                    const TColorIG dentro = color((u0 + u1) / 2, (v0 + v1) / 2);
                    // The limits accept colours close to pure red and blue, so a small change of
                    // colour on the way into the tiles does not fail the test.
                    EXPECT_GT(dentro.Red(), 200);
                    EXPECT_LT(dentro.Blue(), 50);
                    for (const auto& [x, y] :
                         {std::pair{u0 - 2, (v0 + v1) / 2}, std::pair{u1 + 2, (v0 + v1) / 2},
                          std::pair{(u0 + u1) / 2, v0 - 2}, std::pair{(u0 + u1) / 2, v1 + 2}}) {
                        // Where the building reaches the edge of its tile, the sample beyond it
                        // falls outside the picture and is left out.
                        if (x < 0 || y < 0 || x > 255 || y > 255) continue;
                        EXPECT_GT(color(x, y).Blue(), 200) << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(casas, 0);
    }
    Destruye_Cache_MPVF();
    Config_Memoria_Vacia();

    // Wrong arguments: a usage line; a picture that cannot be read: an error, and the map as it was.
    const auto antes = Lee_Fichero(mapa);
    // The three boxes have a number too few, a west equal to the east, and a word in place of a
    // number. These are errors of usage and give status 2, while a picture that cannot be read
    // gives status 1.
    for (const std::string& a : {std::string(" --ground '") + foto + "' 7.0 43.0 7.006",
                                 std::string(" --ground '") + foto + "' 7.0 43.0 7.0 43.004",
                                 std::string(" --ground '") + foto + "' 7.0 43.0 x 43.004"}) {
        r = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mapa + "'" + a, estado, true);
        EXPECT_EQ(estado, 2) << a << r;
        EXPECT_NE(r.find("use: quorv osm2map"), std::string::npos) << r;
    }
    r = Ejecuta(
        kQuorv + " osm2map '" + osm + "' '" + mapa + "' --ground '" + Carpeta() + "/ninguna.bmp'" + caja,
        estado, true);
    EXPECT_EQ(estado, 1) << r;
    EXPECT_NE(r.find("ninguna.bmp"), std::string::npos) << r;
    EXPECT_EQ(Lee_Fichero(mapa), antes);
}

// Converts the real extract once for the whole suite, since the tests only read the resulting map.
// Set-up keeps the printed line and the status instead of judging them, and each test begins by
// asserting the status, so a failed conversion stops them before they use the map. Tests must not
// write to Mapa() but work on a copy.
class Monaco : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        int estado = 0;
        linea_ = new std::string(Ejecuta(kQuorv + " osm2map '" + kExtracto + "' '" + Mapa() + "' --name Monaco", estado));
        estado_ = estado;
    }
    static void TearDownTestSuite() {
        delete linea_;
        linea_ = nullptr;
    }
    static std::string Mapa() { return Carpeta() + "/monaco.mpvf"; }
    static std::string* linea_;
    static int estado_;
};
std::string* Monaco::linea_ = nullptr;
// Starts at -1 so that the tests fail rather than pass if set-up has not run.
int Monaco::estado_ = -1;

TEST_F(Monaco, CountsAndSameBytesTwice) {
    ASSERT_EQ(estado_, 0) << *linea_;
    // The line reads nodes, ways and relations, then the arrow and the map. If the arrow were
    // missing, substr would return the whole line and the comparison would fail.
    EXPECT_EQ(linea_->substr(0, linea_->find(" -> ")), "osm2map 180118 27377 212");
    EXPECT_NE(linea_->find(" -> " + Mapa() + " 3 "), std::string::npos) << *linea_;
    int estado = 0;
    const std::string otro = Carpeta() + "/monaco2.mpvf";
    Ejecuta(kQuorv + " osm2map '" + kExtracto + "' '" + otro + "' --name Monaco", estado);
    ASSERT_EQ(estado, 0);
    // The contents are compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files
    // on a mismatch.
    EXPECT_TRUE(Lee_Fichero(Mapa()) == Lee_Fichero(otro));
}

// Positions of a drive through Monaco, at roundabouts and junctions by the border where the boxes of
// La Turbie and Beausoleil overlap the principality's: each is named by the municipality whose
// boundary holds it, as GDAL's reading of the extract says.
TEST_F(Monaco, APositionByTheBorderNamesTheMunicipalityWhoseBoundaryHoldsIt) {
    ASSERT_EQ(estado_, 0) << *linea_;
    const struct {
        double lat, lon;
    } puntos[] = {{43.7297687, 7.4166167}, {43.7302558, 7.4173077}, {43.7347811, 7.4213076},
                  {43.7408946, 7.4303842}, {43.7413156, 7.4304217}, {43.7343817, 7.4213969}};
    for (const auto& p : puntos) {
        SCOPED_TRACE(std::to_string(p.lat) + " " + std::to_string(p.lon));
        char sql[400];
        // MakePoint takes x before y, so the longitude comes first here, while the table above and
        // the --at option put the latitude first. Seven decimals keep the positions as they are
        // written in the table.
        std::snprintf(sql, sizeof sql,
                      "SELECT name FROM multipolygons WHERE boundary='administrative' AND admin_level='8' AND "
                      "ST_Intersects(GEOMETRY, MakePoint(%.7f, %.7f, 4326))",
                      p.lon, p.lat);
        int estado = 0;
        const std::string gdal =
            Ejecuta("ogrinfo -ro -q '" + kExtracto + "' -dialect SQLite -sql \"" + sql + "\"", estado);
        ASSERT_EQ(estado, 0) << gdal;
        const size_t i = gdal.find("name (String) = ");
        ASSERT_NE(i, std::string::npos) << gdal;
        // The label searched for is 16 characters long, so the name starts right after it and runs
        // to the end of its line.
        const std::string municipio = gdal.substr(i + 16, gdal.find('\n', i) - i - 16);
        char at[64];
        std::snprintf(at, sizeof at, "%.7f %.7f", p.lat, p.lon);
        const std::string r = Ejecuta(kQuorv + " address '" + Mapa() + "' --at " + at, estado);
        ASSERT_EQ(estado, 0) << r;
        // addr LAT LON KIND COUNTRY|CITY|...
        const size_t a = r.find('|');
        ASSERT_NE(a, std::string::npos) << r;
        // The city is the second field, between the first bar and the second.
        EXPECT_EQ(r.substr(a + 1, r.find('|', a + 1) - a - 1), municipio) << r;
    }
}

// Goes through the XML form of the same data, so the map may not depend on which of the two
// formats was read. The bytes have to agree, not just the counts.
TEST_F(Monaco, TheXmlExportGivesTheSameMap) {
    ASSERT_EQ(estado_, 0);
    int estado = 0;
    const std::string xml = Carpeta() + "/monaco.osm";
    Ejecuta("osmium cat -O '" + kExtracto + "' -o '" + xml + "'", estado);
    ASSERT_EQ(estado, 0) << "osmium-tool is needed";
    const std::string otro = Carpeta() + "/monaco_xml.mpvf";
    const std::string l = Ejecuta(kQuorv + " osm2map '" + xml + "' '" + otro + "' --name Monaco", estado);
    ASSERT_EQ(estado, 0) << l;
    EXPECT_TRUE(Lee_Fichero(Mapa()) == Lee_Fichero(otro));
}

TEST_F(Monaco, BadInputFailsWithOneLineAndLeavesTheOutput) {
    ASSERT_EQ(estado_, 0);
    const std::string pbf = Lee_Fichero(kExtracto);
    const std::string truncado = Carpeta() + "/truncated.osm.pbf", png = Carpeta() + "/picture.osm.pbf";
    std::ofstream(truncado, std::ios::binary) << pbf.substr(0, pbf.size() / 2);
    // The length is passed because the header contains zero bytes, and a string made from the
    // literal alone would end at the first of them. The 8 bytes of signature, 4 of length and 4 of
    // chunk name make 16. The file's name says PBF, so the contents must be what refuses it.
    std::ofstream(png, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << std::string(64, '\0');
    const std::string salida = Carpeta() + "/existing.mpvf";
    std::ofstream(salida, std::ios::binary) << "old map";
    for (const std::string& in : {truncado, png}) {
        int estado = 0;
        const std::string s = Ejecuta(kQuorv + " osm2map '" + in + "' '" + salida + "'", estado, true);
        EXPECT_EQ(estado, 1) << s;
        // The whole message is one line that starts with the name of the input. Both files must
        // fail with the output left as it was, not emptied or half written.
        EXPECT_EQ(s.rfind("error: " + in + ": ", 0), 0u) << s;
        EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1) << s;
        EXPECT_EQ(Lee_Fichero(salida), "old map");
    }
    int estado = 0;
    // Input and output are the same file here, and it holds no OSM data. The failure must not cost
    // the input its contents.
    Ejecuta(kQuorv + " osm2map '" + salida + "' '" + salida + "'", estado, true);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(Lee_Fichero(salida), "old map");
    // A failed conversion may not leave a work file behind. The folder is shared, so this also
    // covers what earlier tests of the same process wrote.
    for (const auto& f : std::filesystem::directory_iterator(Carpeta()))
        EXPECT_EQ(f.path().string().find(".tmp"), std::string::npos) << f.path();
}

TEST_F(Monaco, CountriesHoldMonaco) {
    ASSERT_EQ(estado_, 0);
    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    // This provides the paises service that the test calls. The map is in an inner block so that
    // it is gone before the services are withdrawn.
    Instala_Servicios_Vector();
    {
        TMapa m(nullptr);
        ASSERT_TRUE(m.Lee(TStringNomFitx(Mapa().c_str()), error, nullptr)) << error.c_str();
        ASSERT_NE(Servicios_Indice().paises, nullptr);
        Vector<DString> nombres(10, 10), otros(10, 10);
        int32_t id1 = 0, id2 = 0;
        ASSERT_TRUE(Servicios_Indice().paises(m, nombres, otros, id1, id2));
        bool monaco = false;
        for (int i = 0; i < nombres.Num_Elem(); ++i) monaco = monaco || nombres[i] == DString("Monaco");
        EXPECT_TRUE(monaco);
        EXPECT_EQ(id1, 1);
        // The map must have been opened by the fast vector reader. The cast gives null for a
        // different type or for no vector part at all.
        auto* v = dynamic_cast<TMapaVectorialFast*>(m.Get_Vectorial());
        ASSERT_NE(v, nullptr);
        ASSERT_NE(m.registro_icono, nullptr);
        EXPECT_STREQ(m.registro_icono->texto.c_str(), "\xC2\xA9 OpenStreetMap contributors (ODbL)");
    }
    Retira_Servicios_Vector();
    Config_Memoria_Vacia();
}

// The named ways of GDAL's OSM driver: name -> polylines in UTM.
std::map<std::string, std::vector<std::vector<std::pair<double, double>>>> Vias_GDAL(const TProyeccion& p, int wgs) {
    std::map<std::string, std::vector<std::vector<std::pair<double, double>>>> r;
    const std::string f = Carpeta() + "/lines.geojson";
    int estado = 0;
    // Removes the file of an earlier call, so that what is read below can only come from this run
    // of ogr2ogr.
    std::filesystem::remove(f);
    Ejecuta("ogr2ogr -f GeoJSON -lco COORDINATE_PRECISION=7 '" + f + "' '" + kExtracto + "' lines -select name", estado);
    EXPECT_EQ(estado, 0) << "GDAL's ogr2ogr is needed";
    std::ifstream in(f);
    std::string l;
    // Relies on GDAL writing one feature a line. A line without a quoted name or without
    // coordinates is passed over, which drops the file's frame and the unnamed ways.
    while (std::getline(in, l)) {
        const size_t a = l.find("\"name\": \"");
        const size_t c = l.find("\"coordinates\": [");
        if (a == std::string::npos || c == std::string::npos) continue;
        // The JSON string, its escapes undone.
        std::string nombre;
        for (size_t k = a + 9; k < l.size() && l[k] != '"'; ++k) {
            if (l[k] == '\\' && k + 1 < l.size()) ++k;
            nombre += l[k];
        }
        std::vector<std::pair<double, double>> linea;
        // The label with its opening bracket is 16 characters long, so the search starts inside
        // the outer list and each bracket found next opens one pair. The loop ends when no further
        // pair can be read.
        const char* s = l.c_str() + c + 16;
        while (true) {
            const char* b = std::strchr(s, '[');
            if (!b) break;
            double lon, lat;
            if (std::sscanf(b, "[ %lf , %lf", &lon, &lat) != 2) break;
            TPuntoCoord q;
            q.Grados_a_Coord(TPuntoGrados(lon, lat));
            double x, y;
            // Projected to UTM so that the distances measured later come out in metres.
            p.Coord_a_Proy(q, x, y, wgs);
            linea.push_back({x, y});
            s = std::strchr(b, ']');
            if (!s) break;
            ++s;
        }
        // Many ways share a name, since a street is split wherever its tags change, so each name
        // holds a list of lines.
        r[nombre].push_back(std::move(linea));
    }
    return r;
}

// The point is projected onto the segment's line and t is held between 0 and 1, so beyond an end
// the distance is to that end. From (0, 0) to (10, 0) the point (13, 4) has t = 1.3, held to 1,
// and a distance of 5. A segment of no length uses t = 0, which avoids a division by zero.
double Distancia_Segmento(double px, double py, std::pair<double, double> a, std::pair<double, double> b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double l = dx * dx + dy * dy;
    double t = l > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / l : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.first + t * dx), py - (a.second + t * dy));
}

TEST_F(Monaco, NamedRoadsLieOnGdalsWaysOfTheirName) {
    ASSERT_EQ(estado_, 0);
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error));
    const int wgs = ListaDatums().Busca_Datum("WGS 84");
    TProyeccion utm;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,32,N,", error));
    const auto gdal = Vias_GDAL(utm, wgs);
    // Guards against a change in GDAL's output format, which would leave the map of names nearly
    // empty.
    ASSERT_GT(gdal.size(), 100u);

    int estado = 0;
    const std::string info = Ejecuta(kQuorv + " map info '" + Mapa() + "'", estado);
    ASSERT_EQ(estado, 0);
    int cols = 0, filas = 0;
    std::sscanf(info.c_str() + info.find("level 0 cols"), "level 0 cols %d rows %d", &cols, &filas);
    ASSERT_GT(cols, 0);
    int puntos = 0, lejos = 0;
    double peor = 0, paso_max = 0;
    for (int c = 0; c < cols; ++c)
        for (int f = 0; f < filas; ++f) {
            const std::string s = Ejecuta(kQuorv + " map cell '" + Mapa() + "' 0 " + std::to_string(c) + " " +
                                              std::to_string(f) + " --ll",
                                          estado);
            std::istringstream in(s);
            std::string l, nombre;
            bool via = false;
            while (std::getline(in, l)) {
                // The output is a record's line followed by its points, so via and nombre carry
                // over from the line to the points below it. Any other line resets via, so the
                // points of an area or of an unnamed road are not measured.
                if (l.rfind("pt ", 0) != 0) {
                    int i, capa, n, enlace, vel, sentido, tunel;
                    char tipo[16];
                    via = false;
                    if (std::sscanf(l.c_str(), "%15s %d %d %d %d %d %d %d", tipo, &i, &capa, &n, &enlace, &vel,
                                    &sentido, &tunel) == 8 &&
                        std::string(tipo) == "line" && capa >= 100 && capa <= 108) {
                        size_t k = 0;
                        // Eight fields stand before the name, so the name is what follows the
                        // eighth blank. Taking the rest of the line keeps names of several words
                        // whole, which reading word by word would not.
                        for (int campo = 0; campo < 8 && k != std::string::npos; ++campo) k = l.find(' ', k + 1);
                        nombre = k == std::string::npos ? "" : l.substr(k + 1);
                        via = !nombre.empty();
                    }
                    continue;
                }
                if (!via) continue;
                int k;
                double lat, lon;
                ASSERT_EQ(std::sscanf(l.c_str(), "pt %d %lf %lf", &k, &lat, &lon), 3);
                TPuntoCoord q;
                q.Grados_a_Coord(TPuntoGrados(lon, lat));
                double x, y;
                utm.Coord_a_Proy(q, x, y, wgs);
                auto it = gdal.find(nombre);
                ASSERT_NE(it, gdal.end()) << "[" << nombre << "]";
                // The nearest segment among all the ways of that name counts, because the record
                // does not say which of them it came from.
                double d = 1e300;
                for (const auto& linea : it->second)
                    for (size_t j = 0; j + 1 < linea.size(); ++j)
                        d = std::min(d, Distancia_Segmento(x, y, linea[j], linea[j + 1]));
                // The grid step of level 0: the cell side over 4091 grid units (about 0.24 m here).
                const double paso = 1000.0 / 4091.0;
                // With a step of 0.244 m, the limit below comes to 0.173 + 0.07, or about 0.243 m.
                paso_max = paso;
                ++puntos;
                peor = std::max(peor, d);
                // Half a step per axis, plus the system's fixed-point positions (about 2 cm, truncated, in
                // the writer's input, the printed output and here) and the 1e-7 degrees printed.
                if (d > std::sqrt(0.5) * paso + 0.07) ++lejos;
            }
        }
    // Makes sure that a good number of points was measured, since no points at all would also give
    // none too far.
    EXPECT_GT(puntos, 1000);
    EXPECT_EQ(lejos, 0) << "worst " << peor << " m, grid step " << paso_max << " m";
}

TEST_F(Monaco, TheCatalogueListsItWithInfosCorners) {
    ASSERT_EQ(estado_, 0);
    const std::string carpeta = Carpeta() + "/catalogo";
    std::filesystem::create_directories(carpeta);
    // The catalogue gets a folder with this one map, because the shared folder is full of maps
    // from other tests.
    std::filesystem::copy_file(Mapa(), carpeta + "/monaco.mpvf", std::filesystem::copy_options::overwrite_existing);
    int estado = 0;
    const std::string info = Ejecuta(kQuorv + " map info '" + carpeta + "/monaco.mpvf'", estado);
    ASSERT_EQ(estado, 0) << info;
    const std::string lista = Ejecuta(kQuorv + " map catalogue --maps '" + carpeta + "' --index '" + carpeta +
                                          "/index.dat' --force",
                                      estado);
    ASSERT_EQ(estado, 0) << lista;
    const size_t p = lista.find("monaco.mpvf");
    ASSERT_NE(p, std::string::npos) << lista;
    // Takes the part of the line before the file name. If the map is on the first line, rfind
    // gives npos, and adding 1 wraps to 0, so the same expression still works.
    const std::string linea = lista.substr(lista.rfind('\n', p) + 1, p - lista.rfind('\n', p) - 1);
    double e[4];
    unsigned tipo;
    int w, h;
    ASSERT_EQ(std::sscanf(linea.c_str(), "map %x %d %d %lf %lf %lf %lf", &tipo, &w, &h, &e[0], &e[1], &e[2], &e[3]), 7)
        << linea;
    // The corners of "map info": the catalogue's extent is their bounding box.
    double lon0 = 1e9, lat0 = 1e9, lon1 = -1e9, lat1 = -1e9;
    std::istringstream in(info);
    std::string l;
    while (std::getline(in, l)) {
        char n[4];
        double x, y, lon, lat;
        if (std::sscanf(l.c_str(), "corner %3s %lf %lf %lf %lf", n, &x, &y, &lon, &lat) != 5) continue;
        lon0 = std::min(lon0, lon), lon1 = std::max(lon1, lon), lat0 = std::min(lat0, lat), lat1 = std::max(lat1, lat);
    }
    const double mio[4] = {lon0, lat0, lon1, lat1};
    // The catalogue's two corners are put in order on each axis, so it does not matter which
    // corner it prints first.
    double hallado[4] = {std::min(e[0], e[2]), std::min(e[1], e[3]), std::max(e[0], e[2]), std::max(e[1], e[3])};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(hallado[i], mio[i], 1e-6) << i << " " << linea;
}

TEST_F(Monaco, AMixRuleNamingTheTypeHidesALayer) {
    ASSERT_EQ(estado_, 0);
    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error));
    // The copy has the same bytes and differs in its extension alone, so it is the extension that
    // makes the rule see one map as mpvf and the other as vmap.
    const std::string copia = Carpeta() + "/monaco_copy.vmap";
    std::filesystem::copy_file(Mapa(), copia, std::filesystem::copy_options::overwrite_existing);
    Instala_Servicios_Vector();
    {
        TMapa a(nullptr), b(nullptr);
        ASSERT_TRUE(a.Lee(TStringNomFitx(Mapa().c_str()), error, nullptr)) << error.c_str();
        ASSERT_TRUE(b.Lee(TStringNomFitx(copia.c_str()), error, nullptr)) << error.c_str();
        a.Set_Flag(bVisible, true);
        b.Set_Flag(bVisible, true);
        TMapRules r;
        r.Lee_Texto(DString("<MapRules><MapCombination><map1 type='mpvf'/><layer1 id='200' visible='0'/>"
                            "<map2 type='vmap'/><layer2 id='105' visible='0'/></MapCombination></MapRules>"));
        ASSERT_EQ(r.reglas.Num_Elem(), 1);
        // The list is given pointers to maps that live on the stack, so it must not delete them.
        VectorP<TMapa> lista(2, 2, false);
        lista.Inserta(&a);
        lista.Inserta(&b);
        r.Aplica(lista);
        TCapasPolilineas* ca = Vectorial_Red(a)->Capas();
        TCapasPolilineas* cb = Vectorial_Red(b)->Capas();
        ASSERT_NE(ca, nullptr);
        ASSERT_NE(cb, nullptr);
        // Each map holds both layers, and each must lose just the one that the rule names for its
        // type. The two checks for layers still shown would catch a rule applied to both maps
        // alike.
        EXPECT_FALSE(ca->Busca_Capa_Id(200)->mostrada);
        EXPECT_TRUE(ca->Busca_Capa_Id(105)->mostrada);
        EXPECT_FALSE(cb->Busca_Capa_Id(105)->mostrada);
        EXPECT_TRUE(cb->Busca_Capa_Id(200)->mostrada);
    }
    Retira_Servicios_Vector();
    Config_Memoria_Vacia();
}

}  // namespace
