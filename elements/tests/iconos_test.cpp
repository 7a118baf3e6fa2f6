// The symbol table: its look-ups, and its GPX names judged by gpsbabel's Garmin database writer
// and reader.
#include <map>
#include <regex>
#include <string>

#include "elements/tests/prueba_balizas.h"
#include "elements/waypoints/iconos_garmin.h"

namespace {

// Checks the symbol table in two ways: single look-ups against fixed answers, and the GPX names as
// a whole by sending one waypoint per symbol through gpsbabel to a Garmin database and back.
// Waypoint names serve as keys to match what was sent with what returned.
class Iconos : public BalizasPrueba {};

TEST_F(Iconos, LookUpsTakeTheFirstMatchingEntry) {
    EXPECT_EQ(Num_Iconos_Garmin(), 292);
    EXPECT_EQ(Id_Garmin_Icono("waypoint"), 18);
    EXPECT_EQ(Id_Garmin_Icono("WAYPOINT"), 18);
    // An unknown name gives the same 18 as "waypoint", so the result alone does not tell a match
    // from the fallback.
    EXPECT_EQ(Id_Garmin_Icono("no such symbol"), 18);
    EXPECT_STREQ(Nombre_Icono_Garmin(34).c_str(), "Navaid-Green-White");
    EXPECT_EQ(Id_Garmin_Icono("Navaid-White-Green"), 34);
    // Name and id are not inverse: id 34 gives Navaid-Green-White, but that name is found first in
    // the entry with id 27.
    EXPECT_EQ(Id_Garmin_Icono("Navaid-Green-White"), 27);
    EXPECT_STREQ(Nombre_Icono_Garmin(0).c_str(), "Marina");
    EXPECT_STREQ(Nombre_Icono_Garmin(191).c_str(), "Marina");
    EXPECT_STREQ(Nombre_Icono_Garmin(180).c_str(), "_garminID180");
    EXPECT_STREQ(Nombre_Icono_GPX("Geocache Found").c_str(), "Open Box");
    EXPECT_STREQ(Nombre_Icono_GPX("square, red").c_str(), "Red Square");
    EXPECT_STREQ(Nombre_Icono_GPX("Unknown Thing").c_str(), "Unknown Thing");
    EXPECT_STREQ(Codigo_Magellan_Icono("Marina").c_str(), "w");
    EXPECT_STREQ(Codigo_Magellan_Icono("Bell").c_str(), "ai");
    EXPECT_STREQ(Nombre_Icono_Magellan("ao").c_str(), "Ship Wreck");
    // Magellan codes are compared with their case, unlike the symbol names above, and an unknown
    // code gives an empty text.
    EXPECT_STREQ(Nombre_Icono_Magellan("AO").c_str(), "");
    EXPECT_STREQ(Nombre_Icono_MLR(90).c_str(), "Z");
    EXPECT_STREQ(Nombre_Icono_MLR(65).c_str(), "A");
    EXPECT_EQ(Codigo_MLR_Icono("Waypoint"), 53);
    EXPECT_EQ(Codigo_MLR_Icono("Bell"), 53);
    EXPECT_EQ(Id_D103_Icono("Bell"), 0);
    EXPECT_EQ(Id_D103_Icono("Danger Area"), 9);
    // Several names can share a D103 number: Danger Area gives 9, and 9 gives back another name.
    EXPECT_STREQ(Nombre_Icono_D103(9).c_str(), "Skull and Crossbones");
    EXPECT_STREQ(Nombre_Icono_D103(16).c_str(), "");
    EXPECT_STREQ(Nombre_Icono_Ozi(114).c_str(), "White Bouy");
    EXPECT_STREQ(Nombre_Icono_Ozi(17).c_str(), "Controlled Area");
    EXPECT_STREQ(Nombre_Icono_Ozi(500).c_str(), "");
    EXPECT_EQ(Indice_Tipo_CoursePoint("Sprint"), 15);
    // The course point type is matched by case; without a match the index is 0.
    EXPECT_EQ(Indice_Tipo_CoursePoint("sprint"), 0);
    EXPECT_STREQ(Nombre_Tipo_CoursePoint(10), "4th Category");
    EXPECT_EQ(Nombre_Tipo_CoursePoint(16), nullptr);
}

TEST_F(Iconos, GpsbabelsGarminDatabaseKeepsTheGpxNames) {
    Exige_Gpsbabel();
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"quorv\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    std::map<std::string, std::string> enviados;
    for (int i = 0; i < Num_Iconos_Garmin(); ++i) {
        const TEntradaIcono& e = Icono_Garmin(i);
        // Skips entries without a Garmin id and those whose name starts with two underscores;
        // rfind with position 0 tests the prefix alone. Of the 292 entries 228 remain.
        if (e.id_garmin == -1 || std::string(e.nombre).rfind("__", 0) == 0) continue;
        char nombre[16];
        // The size before insertion numbers the waypoint, W000 to W227, always three digits as the
        // expression below expects. The latitude uses the size after insertion, so W000 lies at
        // 41.1001 and no two waypoints share a point.
        std::snprintf(nombre, sizeof nombre, "W%03d", static_cast<int>(enviados.size()));
        enviados[nombre] = e.gpx;
        gpx += std::string("<wpt lat=\"41.") + std::to_string(1000 + enviados.size()) + "\" lon=\"2.5\"><name>" +
               nombre + "</name><sym>" + e.gpx + "</sym></wpt>\n";
    }
    gpx += "</gpx>\n";
    ASSERT_EQ(enviados.size(), 228u);
    Escribe(Ruta("s.gpx"), gpx);
    int estado = -1;
    // The two conversions are chained with &&, so a failure in either one reaches estado.
    Ejecuta("gpsbabel -i gpx -f '" + Ruta("s.gpx") + "' -o gdb -F '" + Ruta("s.gdb") + "' && gpsbabel -i gdb -f '" +
                Ruta("s.gdb") + "' -o gpx -F '" + Ruta("o.gpx") + "'",
            &estado);
    ASSERT_EQ(estado, 0);
    const std::string salida = Contenido(Ruta("o.gpx"));
    std::map<std::string, std::string> vueltos;
    // The lazy [\s\S]*? crosses line ends, which a dot would not, and stops at the first sym after
    // the name.
    const std::regex wpt("<name>(W\\d{3})</name>[\\s\\S]*?<sym>([^<]*)</sym>");
    for (auto it = std::sregex_iterator(salida.begin(), salida.end(), wpt); it != std::sregex_iterator(); ++it)
        vueltos[(*it)[1]] = (*it)[2];
    // What the database format spells otherwise, or does not hold and gives back as a plain
    // waypoint.
    const std::map<std::string, std::string> conocidas = {
        {"diver down flag 1", "Diver Down Flag 1"},
        {"diver down flag 2", "Diver Down Flag 2"},
        {"Residence 2", "Waypoint"},
        {"Green Square", "Square, Green"},
        {"Red Square", "Square, Red"},
        {"ShipWreck", "Shipwreck"},
        {"Transparent", "Waypoint"},
        {"Null Symbol", "Waypoint"},
        {"Reference Point", "Waypoint"},
        {"Bike Trial", "Waypoint"},
    };
    int iguales = 0;
    std::map<std::string, std::string> distintas;
    for (const auto& [nombre, sym] : enviados) {
        // Checked before the map is indexed, because operator[] would add an empty entry for a
        // missing name.
        ASSERT_TRUE(vueltos.count(nombre)) << nombre;
        if (vueltos[nombre] == sym)
            ++iguales;
        else
            distintas[sym] = vueltos[nombre];
    }
    // 218 unchanged and 10 known differences make up the 228 sent. The map is compared whole, so a
    // symbol that starts to survive fails the test just as a newly lost one does.
    EXPECT_EQ(iguales, 218);
    EXPECT_EQ(distintas, conocidas);
}

}  // namespace
