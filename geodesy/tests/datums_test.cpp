/*
 * Exercises the datum list, its binary reader, name lookup, the scoped working datum, the choice
 * list, datum shifts and geoid heights. Nearly everything goes through the one list that
 * ListaDatums() returns, and tests steer it by writing "Coordenadas" settings before the call
 * under test. Reader tests build a file with Escribe, pass its path to Lee_Fichero and compare the
 * list's length before and after, because accepted records are appended to that shared list. Index
 * 0 must be WGS 84, which several tests rely on as the fallback.
 */
#include <cmath>
#include <map>
#include <thread>

#include "base/files/fichero_kvx.h"
#include "geodesy/datum_fijo.h"
#include "geodesy/datums.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Datums = Geodesia;

// Field order here is not the file order: Escribe puts inv_f before a and fills the remaining
// numeric fields with constants.
struct Registro {
    const char* nombre;
    double inv_f, a;
    const char* alternativos;
    const char* extra;
};

// A datum file as the writers make it; cuenta may differ from the records written.
std::string Escribe(const char* nombre, int32_t version, int32_t cuenta, const std::vector<Registro>& rs) {
    std::string ruta = std::string(QUORV_TEST_OUT) + "/" + nombre;
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    TFicheroKVX f;
    EXPECT_TRUE(f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
    // cuenta goes out as given, without comparing it to rs.size(), so a header can announce 50
    // records while one follows.
    f << version << cuenta;
    for (const auto& r : rs) {
        // The operand types pick the stream overloads, so uint32_t{7} and the literals 1.0, 2.0
        // and 3.0 must keep their types or the record layout shifts.
        f << r.nombre << uint32_t{7} << r.inv_f << r.a << 1.0 << 2.0 << 3.0 << r.alternativos;
        if (version >= 2) f << r.extra;
    }
    f.Cierra();
    return ruta;
}

TEST_F(Datums, FicheroGenerado) {
    TListaDatums& l = ListaDatums();
    ASSERT_GT(l.Num_Datums(), 10);
    EXPECT_STREQ(l.Get_Datum(0)->nombre.c_str(), "WGS 84");
    for (int i = 0; i < l.Num_Datums(); ++i) EXPECT_GT(l.Get_Datum(i)->inv_f, 0) << i;
    const TDatum* w = l.Get_Datum(0);
    // Both values follow from a and inv_f: with f = 1/298.257223563, e2 = 2f - f*f and b = 6378137
    // * (1 - f), about 6356752.314.
    EXPECT_NEAR(w->e2, 0.0066943799901413165, 1e-15);
    EXPECT_NEAR(w->b, 6356752.314245, 1e-5);
}

// The ellipsoids agree with PROJ's own table.
TEST_F(Datums, ElipsoidesComoPROJ) {
    ASSERT_TRUE(Existe_Programa("cs2cs")) << "cs2cs (proj-bin) is needed";
    std::map<std::string, std::pair<double, double>> proj;
    for (const std::string& l : Ejecuta("cs2cs -le", "")) {
        std::istringstream s(l);
        std::string id, a, b;
        s >> id >> a >> b;
        if (a.rfind("a=", 0) != 0) continue;
        double va = std::atof(a.c_str() + 2);
        // PROJ gives either rf= or b= as the third word. For b= the inverse flattening is a / (a -
        // b), so 6378137 and 6356752.314245 give about 298.257. A sphere has a equal to b and
        // yields infinity, which matters only if a table row names it.
        double rf = b.rfind("rf=", 0) == 0 ? std::atof(b.c_str() + 3) : va / (va - std::atof(b.c_str() + 2));
        proj[id] = {va, rf};
    }
    std::ifstream tabla(QUORV_TABLA_DATUMS);
    ASSERT_TRUE(tabla.good());
    std::string linea;
    int comprobados = 0;
    while (std::getline(tabla, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        std::vector<std::string> c;
        std::istringstream s(linea);
        std::string campo;
        while (std::getline(s, campo, '\t')) c.push_back(campo);
        // getline yields no field after a trailing tab, so a row whose ninth column is empty
        // counts as 8 and stops the test here.
        ASSERT_EQ(c.size(), 9u) << linea;
        // Checked before proj[c[3]] is used, since operator[] would insert a pair of zeros for an
        // unknown ellipsoid.
        ASSERT_TRUE(proj.count(c[3])) << c[3];
        int k = ListaDatums().Busca_Datum(c[0].c_str());
        ASSERT_GE(k, 0) << c[0];
        const TDatum* d = ListaDatums().Get_Datum(k);
        EXPECT_NEAR(d->a, proj[c[3]].first, 1e-6) << c[0];
        EXPECT_NEAR(d->inv_f, proj[c[3]].second, 1e-9) << c[0];
        ++comprobados;
    }
    // Catches the opposite gap, a listed datum with no table row. It holds only while no records
    // from other files have been added to the list.
    EXPECT_EQ(comprobados, ListaDatums().Num_Datums());
}

TEST_F(Datums, FicherosMalformados) {
    TListaDatums& l = ListaDatums();
    Registro bueno{"Uno", 297.0, 6378388.0, "A;B", "X"};
    struct {
        const char* fichero;
        int32_t version, cuenta;
        std::vector<Registro> rs;
        bool ok;
        const char* mensaje;
        // Records expected to be added even when the read fails: d_invf.dat returns false yet
        // lengthens the list by one.
        int anyadidos;
    } casos[] = {
        {"d_vacio.dat", 3, 0, {}, true, "", 0},
        {"d_version.dat", 4, 0, {}, false, "Version error in datumsb.dat", 0},
        {"d_n1001.dat", 3, 1001, {}, false, "n error in datumsb.dat", 0},
        {"d_nneg.dat", 3, -1, {}, false, "n error in datumsb.dat", 0},
        // More records announced than the file can hold.
        {"d_ncorto.dat", 3, 50, {bueno}, false, "n error in datumsb.dat", 0},
        {"d_invf.dat",
         3,
         2,
         {{"Malo", -1.0, 6378388.0, "", ""}, bueno},
         false,
         "inv_v error in datumsb.dat",
         1},
        {"d_v1.dat", 1, 2, {bueno, {"Dos", 300.0, 6378000.0, "", ""}}, true, "", 2},
    };
    for (auto& c : casos) {
        std::string ruta = Escribe(c.fichero, c.version, c.cuenta, c.rs);
        // Taken anew for each case because the list keeps growing; the cases together add three
        // records. d_v1.dat must stay the last one that adds any, as the check after the loop
        // looks at the final entry.
        int antes = l.Num_Datums();
        DString error;
        EXPECT_EQ(l.Lee_Fichero(ruta.c_str(), error), c.ok) << c.fichero;
        EXPECT_STREQ(error.c_str(), c.mensaje) << c.fichero;
        EXPECT_EQ(l.Num_Datums() - antes, c.anyadidos) << c.fichero;
        std::remove(ruta.c_str());
    }
    // Version 1 has no extra name: the second record follows the first's alternative names.
    EXPECT_STREQ(l.Get_Datum(l.Num_Datums() - 1)->nombre.c_str(), "Dos");
    DString error;
    EXPECT_FALSE(l.Lee_Fichero("/nonexistent/datumsbp.dat", error));
    EXPECT_STREQ(error.c_str(), "Error opening datumsbp.dat");
}

TEST_F(Datums, BuscaPorNombre) {
    TListaDatums& l = ListaDatums();
    // Case, underscores and surrounding spaces do not count in the comparison.
    EXPECT_EQ(l.Busca_Datum(" wgs_84 "), 0);
    EXPECT_EQ(l.Busca_Datum("WGS84"), 0);
    EXPECT_EQ(l.Busca_Datum("World Geodetic System 1984"), 0);
    EXPECT_EQ(l.Busca_Datum(""), -1);
    EXPECT_EQ(l.Busca_Datum(nullptr), -1);
    EXPECT_EQ(l.Busca_Datum("No such datum"), -1);
    Config_EscribeInt("Coordenadas", "Datum", 2);
    // This name resolves to the configured datum, hence the 2 written just above.
    EXPECT_EQ(l.Busca_Datum("Auto Shift (x)"), 2);
    int ed50 = l.Busca_Datum("European 1950");
    EXPECT_EQ(l.Busca_Datum("ed50"), ed50);   // alternative name
    EXPECT_EQ(l.Busca_Datum("ED 50"), ed50);  // extra name
    EXPECT_EQ(l.Busca_Datum("Europeo 1979"), l.Busca_Datum("European 1979"));
}

TEST_F(Datums, ElDatumFijoDeUnTramo) {
    // A leg reads the working datum once and a change meanwhile counts from the next leg on; one
    // inside another reads it afresh, and the outer value comes back after it; another thread
    // reads the setting.
    Config_EscribeInt("Coordenadas", "Datum", 2);
    {
        // The object needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement and hold nothing for the block.
        const TDatumFijo fijo;
        Config_EscribeInt("Coordenadas", "Datum", 3);
        EXPECT_EQ(Datum_Configurado(), 2);
        {
            const TDatumFijo dentro;
            EXPECT_EQ(Datum_Configurado(), 3);
        }
        EXPECT_EQ(Datum_Configurado(), 2);
        int otro = -1;
        std::thread t([&otro] { otro = Datum_Configurado(); });
        // Joining first makes the thread's write to otro visible and keeps the read below free of
        // a race.
        t.join();
        EXPECT_EQ(otro, 3);
    }
    EXPECT_EQ(Datum_Configurado(), 3);
}

TEST_F(Datums, DatumDisplaySinDatum) {
    // 500 must stay beyond the end of the list for the fallback name to be tested.
    Config_EscribeInt("Coordenadas", "DatumDisplay", 500);
    EXPECT_STREQ(ListaDatums().Nombre_Datum_Display().c_str(), "WGS 84");
    Config_EscribeInt("Coordenadas", "DatumDisplay", 2);
    EXPECT_STREQ(ListaDatums().Nombre_Datum_Display().c_str(), ListaDatums().Get_Datum(2)->nombre.c_str());
}

struct Lista : IListaValores {
    std::vector<std::pair<double, std::string>> v;
    // The text is copied into a std::string, so the caller's pointer need not outlive the call.
    void Anyade_Valor(double valor, const char* texto) override { v.push_back({valor, texto}); }
};

TEST_F(Datums, ListaDeEleccion) {
    Lista a;
    ListaDatums().Rellena_Lista(a);  // default recent list: "WGS 84"
    ASSERT_GE(a.v.size(), 3u);
    EXPECT_EQ(a.v[0], (std::pair<double, std::string>{0, "WGS 84"}));
    EXPECT_EQ(a.v[1].first, -1.0);
    EXPECT_EQ(a.v[1].second, "-----------");
    // One recent entry, one separator with value -1, then the whole list, so WGS 84 appears twice.
    EXPECT_EQ(a.v.size(), 2u + ListaDatums().Num_Datums());
    // Sorting applies only after the separator, so the first pair compared is entries 2 and 3.
    for (size_t i = 3; i < a.v.size(); ++i) EXPECT_LE(a.v[i - 1].second, a.v[i].second);
    Config_EscribeString("Coordenadas", "Recent_Datums", "Nowhere");
    Lista b;
    ListaDatums().Rellena_Lista(b);
    // An unknown recent name adds no entry, but the separator still comes first.
    EXPECT_EQ(b.v[0].first, -1.0);
    Config_EscribeString("Coordenadas", "Recent_Datums", "");
    Lista c;
    ListaDatums().Rellena_Lista(c);
    EXPECT_NE(c.v[0].first, -1.0);
    EXPECT_EQ(c.v.size(), static_cast<size_t>(ListaDatums().Num_Datums()));
}

TEST_F(Datums, DesplazamientoSinCambio) {
    TPuntoGrados g(2, 41);
    EXPECT_TRUE(Transforma_Grados_Datum(g, 3, 3, nullptr));
    EXPECT_EQ(g.lon, 2);
    // So close to the pole the point must come back unchanged although the datums differ, hence
    // the exact comparison.
    TPuntoGrados p(2, 89.99995);
    EXPECT_TRUE(Transforma_Grados_Datum(p, 0, 2, nullptr));
    EXPECT_EQ(p.lat, 89.99995);
    // A configured datum naming nothing is reset to the first.
    Config_EscribeInt("Coordenadas", "Datum", 999);
    TPuntoGrados q(2, 41);
    // -1 as the source stands for the configured datum, here 999, and the call writes the reset
    // back to the settings.
    EXPECT_TRUE(Transforma_Grados_Datum(q, -1, 0, nullptr));
    // The default of -5 keeps a missing setting from passing as a reset to 0.
    EXPECT_EQ(Config_LeeInt("Coordenadas", "Datum", -5), 0);
}

TEST_F(Datums, Geoide) {
    auto altura = [](double lon, double lat) {
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
        return Altura_Geoide(p);
    };
    EXPECT_NEAR(altura(0, 0), 18, 1e-4);
    EXPECT_NEAR(altura(5, 5), 18.75, 1e-4);
    EXPECT_NEAR(altura(0, -5), 15, 1e-4);
    // Height stops varying with latitude near 80 degrees, so 85 gives the same result as 79.9999.
    EXPECT_NEAR(altura(10, 85), altura(10, 79.9999), 1e-6);
    EXPECT_NEAR(altura(180, 0), 22, 1e-3);
}

}  // namespace
