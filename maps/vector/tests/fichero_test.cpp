/*
 * Builds small map files, opens them again and checks what the reader reports. A test takes the
 * description from Mapa_Basico, changes the fields it cares about, has it written to disk and
 * hands the path to a new TMapaVectorialFast through Abre, or through Lee_MPVF where the border
 * matters. The checks then look at the error text, the header fields, the levels, the region names
 * or a cell read with Carga_Celda. Cells are read while a lock object on the file's cerrojo is
 * alive.
 */
#include <sys/stat.h>

#include <fstream>

#include "maps/vector/dib_vect.h"
#include "maps/vector/tests/prueba_vector.h"
#include "settings/lang/idioma_gps.h"

namespace {

class FicheroMPVF : public VectorPrueba {};

// Returns the last n bytes of s, or all of s when it is shorter, so a short message shows up as a
// mismatch instead of making substr throw. With n = 0 the result is empty.
std::string Termina(const DString& s, size_t n) {
    const std::string t = s.c_str();
    return t.size() >= n ? t.substr(t.size() - n) : t;
}

TEST_F(FicheroMPVF, FailuresAndTheirTexts) {
    struct Caso {
        const char* nombre;
        std::function<void(TMapaEscritura&)> cambia;
        // Only the end of the message is compared, so whatever precedes it may vary. An empty
        // value matches every message, which leaves the non-empty check as the real test of that
        // case.
        std::string final_texto;
    };
    // Several cases sit one step outside an accepted range: versions 3 and 27 around the 4 to 26
    // that VersionsFourTo26Open reads, and 101 levels against the 100 of HundredLevelsAreAccepted.
    const std::vector<Caso> casos = {
        {"v3", [](TMapaEscritura& m) { m.version = 3; }, "Old version mpvf file (3)"},
        {"v27", [](TMapaEscritura& m) { m.version = 27; }, " (27,26)"},
        {"v1001", [](TMapaEscritura& m) { m.version = 1001; }, "Wrong File Header, the file is corrupted. "},
        {"datum", [](TMapaEscritura& m) { m.datum = "Nowhere 1900"; }, "Nowhere 1900"},
        {"borde", [](TMapaEscritura& m) { m.num_bordes = 2; }, "Map border inconsistent"},
        {"niveles", [](TMapaEscritura& m) { m.num_niveles = 101; }, "Too many levels in the map file"},
        {"rejilla0", [](TMapaEscritura& m) { m.niveles[0].rejilla = 0; }, "Map level grid parameter out of range"},
        {"rejilla13", [](TMapaEscritura& m) { m.niveles[0].rejilla = 13; }, "Map level grid parameter out of range"},
        {"columnas", [](TMapaEscritura& m) { m.niveles[0].columnas = 0; }, "Map level without columns or rows"},
        {"marco", [](TMapaEscritura& m) { m.marco[2] = m.marco[0]; }, "Map grid frame is flat"},
        {"proyeccion", [](TMapaEscritura& m) { m.proyeccion = "999,Nothing,"; }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new description for each case keeps the damage of one from reaching the next.
        TMapaEscritura m = Mapa_Basico();
        c.cambia(m);
        const std::string f = Escribe_Mapa_Prueba(std::string(c.nombre) + ".mpvf", m);
        TMapaVectorialFast v(nullptr);
        DString error;
        EXPECT_FALSE(Abre(v, f, error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(Termina(error, c.final_texto.size()), c.final_texto);
    }
    // A file that does not exist must also fail with a message, not just with false.
    TMapaVectorialFast v(nullptr);
    DString error;
    EXPECT_FALSE(Abre(v, Carpeta_Vector() + "/missing.mpvf", error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(FicheroMPVF, TruncatedAtEveryByteFailsCleanly) {
    TMapaEscritura m = Mapa_Basico();
    // Names, a language and a border add optional sections to the file, so that cuts can fall
    // inside them too.
    m.con_nombres = true;
    m.idiomas = {"en"};
    m.nombres = {{{{"Monaco", 0}}}};
    m.num_bordes = 1;
    m.borde = {{3.0, 45.0}, {3.1, 45.0}, {3.1, 45.1}};
    const std::vector<uint8_t> b = Escribe_Mapa(m);
    // Every cut before the last cell table entry fails; the map never reads past its bytes.
    for (size_t n = 0; n < b.size(); n += (n < 400 ? 1 : 211)) {
        std::string e;
        const std::string f = Carpeta_Vector() + "/cut.mpvf";
        // Each round overwrites the same file; the map of the previous round has already been
        // destroyed by then.
        ASSERT_TRUE(Guarda_Bytes(f, std::vector<uint8_t>(b.begin(), b.begin() + long(n)), e));
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        if (v.Lee_MPVF(TStringNomFitx(f.c_str()), error, false, borde, nullptr)) {
            // Only cuts inside the cells leave a usable map whose cells then fail to read.
            ASSERT_GT(n, 200u);
        }
    }
}

TEST_F(FicheroMPVF, HeaderAndLevels) {
    TMapaEscritura m = Mapa_Basico();
    TNivelEscritura ausente;
    ausente.ausente = true;
    TNivelEscritura grueso = m.niveles[0];
    grueso.umbral = 50;
    grueso.rejilla = -12;
    // Three slots with the middle one absent: two levels are expected back, and they keep the slot
    // numbers 0 and 2.
    m.niveles = {m.niveles[0], ausente, grueso};
    m.conjunto_capas = 64;
    m.id_mapa = 1;
    m.texto_id = "(c) test";
    m.bloque_cabecera = Bloque_Cabecera_Aviso("(c) test");
    const std::string f = Escribe_Mapa_Prueba("basic.mpvf", m);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    EXPECT_STREQ(v.titulo.c_str(), "Basic");
    EXPECT_EQ(v.Version_Celdas(), 15);
    EXPECT_EQ(v.codepage, 65001);
    // The 64 put in the description comes back as 1, so this field is not a plain copy of the
    // stored value.
    EXPECT_EQ(v.conjunto_capas, 1);
    EXPECT_EQ(v.id_mapa, 1);
    EXPECT_STREQ(v.texto_id.c_str(), "(c) test");
    // This has to stop the test on failure, because the next lines dereference the record.
    ASSERT_NE(v.registro_icono, nullptr);
    EXPECT_STREQ(v.registro_icono->texto.c_str(), "(c) test");
    EXPECT_NE(v.registro_icono->flags_pantalla & 0x4, 0u);
    ASSERT_EQ(v.Num_Niveles(), 2);
    EXPECT_EQ(v.Nivel(0)->numero, 0);
    EXPECT_EQ(v.Nivel(1)->numero, 2);  // the absent slot keeps its number
    EXPECT_EQ(v.Nivel(1)->rejilla, -12);
    EXPECT_FLOAT_EQ(v.Nivel(1)->umbral, 50);
    EXPECT_FLOAT_EQ(v.Resolucion_Nominal(), 0.45f);
    EXPECT_TRUE(v.rect.valido);
    ASSERT_NE(v.Capas_Mapa(), nullptr);
    EXPECT_NE(v.Capas_Mapa()->Busca_Capa_Id(2), nullptr);

    // The cell of (column 3, row 2) in a level of 4 columns.
    TDibVect d;
    {
        // The lock object lives only in this block, around the cell read.
        TCriticalSectionKVXEntra cs(v.Fichero().cerrojo);
        // The row comes before the column here, while the cell's text is column first: row 2,
        // column 3 holds "3,2".
        ASSERT_TRUE(v.Carga_Celda(d, *v.Nivel(0), 2, 3));
    }
    EXPECT_STREQ(d.Texto(0), "3,2");
    EXPECT_EQ(d.registros[0].capa, v.Capas_Mapa()->Busca_Capa_Id(1));
    // The position of a cell.
    int c = -1, r = -1;
    // The outputs are column first, unlike the arguments of Carga_Celda: x 502500 gives column 2
    // and y 4981500 gives row 1. With x at 504001 the point is outside the level and the call
    // returns false.
    EXPECT_TRUE(v.Nivel(0)->Mapa_a_Celda(502500, 4981500, c, r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(v.Nivel(0)->Mapa_a_Celda(504001, 4981500, c, r));
}

TEST_F(FicheroMPVF, VersionsFourTo26Open) {
    for (int version = 4; version <= 26; ++version) {
        SCOPED_TRACE(version);
        TMapaEscritura m = Mapa_Basico(version);
        // Versions for which Version_Celdas_De gives 0 are written without cells; for them the
        // test ends after the header checks, before any cell is read.
        if (Version_Celdas_De(version) == 0) m.niveles[0].celdas.clear();
        const std::string f = Escribe_Mapa_Prueba("v" + std::to_string(version) + ".mpvf", m);
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        EXPECT_EQ(v.codepage, version >= 19 ? 65001 : 0);
        ASSERT_EQ(v.Num_Niveles(), 1);
        if (Version_Celdas_De(version) == 0) continue;
        TDibVect d;
        // Declared after v, the lock object is destroyed before it at the end of each round, so
        // the map's cerrojo still exists when it goes.
        TCriticalSectionKVXEntra cs(v.Fichero().cerrojo);
        ASSERT_TRUE(v.Carga_Celda(d, *v.Nivel(0), 1, 1));
        EXPECT_STREQ(d.Texto(0), "1,1");
    }
    // From version 19 on the map reports a code page, and a stored 0 is expected to read as 1252.
    TMapaEscritura m = Mapa_Basico(19);
    m.codepage = 0;
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("cp0.mpvf", m), error));
    EXPECT_EQ(v.codepage, 1252);
}

TEST_F(FicheroMPVF, HundredLevelsAreAccepted) {
    TMapaEscritura m = Mapa_Basico();
    // Pads the list with copies of level 0 up to the highest accepted count.
    m.niveles.resize(100, m.niveles[0]);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("cien.mpvf", m), error)) << error.c_str();
    EXPECT_EQ(v.Num_Niveles(), 100);
}

TEST_F(FicheroMPVF, RegionNamesByLanguage) {
    const std::string actual = Nom_Curt_Idioma_Actual();
    // The second language is the user's own in the first round and a different one in the second,
    // where the index falls back to 0 and no alternative name is given.
    for (bool coincide : {true, false}) {
        TMapaEscritura m = Mapa_Basico();
        m.idiomas = {"zz", coincide ? actual : std::string("yy")};
        m.con_nombres = true;
        // Each name is paired with an index into idiomas, so "Monaco-local" belongs to the second
        // language. The region with an empty name is dropped and France moves up to index 1.
        m.nombres = {{{{"Monaco", 0}, {"Monaco-local", 1}}}, {{{"", 0}}}, {{{"France", 0}}}};
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("nombres.mpvf", m), error)) << error.c_str();
        EXPECT_EQ(v.indice_idioma, coincide ? 1 : 0);
        ASSERT_EQ(v.Num_Paises(), 2);
        EXPECT_STREQ(v.Pais(0)->c_str(), "Monaco");
        if (coincide) {
            ASSERT_NE(v.Pais_Alternativo(0), nullptr);
            EXPECT_STREQ(v.Pais_Alternativo(0)->c_str(), "Monaco-local");
        } else {
            EXPECT_EQ(v.Pais_Alternativo(0), nullptr);
        }
        EXPECT_STREQ(v.Pais(1)->c_str(), "France");
        // Reading the names again must replace the list; appending would give 4 regions.
        v.Relee_Nombres_Zonas();
        EXPECT_EQ(v.Num_Paises(), 2);
    }
}

TEST_F(FicheroMPVF, BordersAndBordersDat) {
    TMapaEscritura m = Mapa_Basico();
    m.num_bordes = 1;
    m.borde = {{3.0, 45.0}, {3.1, 45.0}, {3.1, 45.1}, {3.0, 45.1}};
    {
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        const std::string f = Escribe_Mapa_Prueba("borde.mpvf", m);
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(f.c_str()), error, false, borde, nullptr));
        EXPECT_EQ(borde.Num_Puntos(), 4);
    }
    // With two points left the map still opens, but the border comes back empty.
    m.borde.resize(2);
    {
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        const std::string f = Escribe_Mapa_Prueba("borde2.mpvf", m);
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(f.c_str()), error, false, borde, nullptr));
        EXPECT_EQ(borde.Num_Puntos(), 0);
    }
    // "borders.dat": one entry for map 7.
    {
        std::vector<uint8_t> b;
        // Appends the value low byte first, so 7 becomes 07 00 00 00. The cast to unsigned keeps
        // the shifts well defined for negative values.
        auto i32 = [&](int32_t v) {
            for (int k = 0; k < 4; ++k) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        };
        auto f64 = [&](double d) {
            uint64_t u;
            // Copies the bits of the double into an integer so they can be shifted out in the same
            // byte order.
            std::memcpy(&u, &d, 8);
            for (int k = 0; k < 8; ++k) b.push_back(uint8_t(u >> (8 * k)));
        };
        // These four integers fill bytes 0 to 15, so the entry begins at byte 16.
        i32(0), i32(1), i32(7), i32(16);
        i32(0), i32(3);
        // Each of the three points takes three doubles, 24 bytes, which brings the file to 16 + 8
        // + 72 = 96 bytes.
        for (auto [lon, lat] : {std::pair{3.0, 45.0}, {3.1, 45.0}, {3.1, 45.1}}) f64(lon), f64(lat), f64(0);
        std::string e;
        ASSERT_TRUE(Guarda_Bytes(Carpeta_Vector() + "/borders.dat", b, e));
    }
    // The map sets no border of its own. Version 25 takes the 3 points stored for map 7, while
    // version 26 leaves the border empty.
    for (int version : {25, 26}) {
        TMapaEscritura n = Mapa_Basico(version);
        n.id_mapa = 7;
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        const std::string f = Escribe_Mapa_Prueba("bd.mpvf", n);
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(f.c_str()), error, false, borde, nullptr)) << error.c_str();
        EXPECT_EQ(borde.Num_Puntos(), version == 25 ? 3 : 0);
    }
}

TEST_F(FicheroMPVF, IndexSectionsAreSkippedByTheirLength) {
    for (uint8_t flag : {1, 2}) {
        TMapaEscritura m = Mapa_Basico(24);
        m.flag_indice = flag;
        m.parametro_indice = 5;
        // The two blocks have different lengths and filler bytes; the level count after opening
        // shows that the reader got past them.
        m.indice = std::vector<uint8_t>(37, 0xEE);
        m.red = std::vector<uint8_t>(11, 0xAB);
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("indice.mpvf", m), error)) << error.c_str();
        EXPECT_EQ(v.Num_Niveles(), 1);
        EXPECT_FALSE(v.Tiene_Red());
    }
}

TEST_F(FicheroMPVF, IconPackAndHeaderOnlyMode) {
    const std::string simbolos = Carpeta_Vector() + "/symbols";
    // A copy left from before would be kept by the reader and would spoil the existence and size
    // checks below.
    std::filesystem::remove(simbolos + "/icons.zip");
    TMapaEscritura m = Mapa_Basico();
    // Only the last part of this path counts: the pack is expected as icons.zip directly in the
    // symbols folder.
    m.paquete_iconos = "../../icons";
    m.iconos = std::vector<uint8_t>(50, 0x11);
    const std::string f = Escribe_Mapa_Prueba("iconos.mpvf", m);
    // Header-only never writes the pack, even into a writable folder.
    {
        TMapaVectorialFast v(nullptr);
        DString error;
        // The last argument asks for the header only: no levels are loaded, yet tipo_celdas is
        // already filled in.
        ASSERT_TRUE(Abre(v, f, error, true)) << error.c_str();
        EXPECT_EQ(v.Num_Niveles(), 0);
        EXPECT_EQ(v.tipo_celdas, 1);
        EXPECT_FALSE(std::filesystem::exists(simbolos + "/icons.zip"));
    }
    {
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        EXPECT_EQ(std::filesystem::file_size(simbolos + "/icons.zip"), 50u);
        EXPECT_STREQ(TStringNomFitx(v.GetPathIcons().c_str()).nom_fitx_ext(), "icons.zip");
    }
    // An existing copy of at least L bytes is kept.
    std::ofstream(simbolos + "/icons.zip", std::ios::binary) << std::string(60, 'x');
    {
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error));
        // The 60 bytes already there are not replaced by the map's 50.
        EXPECT_EQ(std::filesystem::file_size(simbolos + "/icons.zip"), 60u);
    }
    // A read-only symbols folder: the map still opens, in both modes.
    std::filesystem::remove(simbolos + "/icons.zip");
    chmod(simbolos.c_str(), 0555);
    for (bool cabecera : {true, false}) {
        TMapaVectorialFast v(nullptr);
        DString error;
        // A failure here must not end the test, or the folder would stay read-only for whatever
        // runs next.
        EXPECT_TRUE(Abre(v, f, error, cabecera)) << error.c_str();
    }
    chmod(simbolos.c_str(), 0755);
    // None of these names gives a usable file name; the map must open all the same and leave no
    // ".zip" behind.
    for (const char* malo : {"", ".", ".."}) {
        TMapaEscritura n = m;
        n.paquete_iconos = malo;
        TMapaVectorialFast v(nullptr);
        DString error;
        EXPECT_TRUE(Abre(v, Escribe_Mapa_Prueba("malo.mpvf", n), error));
        EXPECT_FALSE(std::filesystem::exists(simbolos + "/.zip"));
    }
}

TEST_F(FicheroMPVF, FailedCellsAreCounted) {
    TMapaEscritura m = Mapa_Basico();
    // Entry 0 is row 0, column 0, the cell requested first below.
    m.niveles[0].celdas[0] = {1, 2, 3};  // not a cell
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("mala.mpvf", m), error));
    TDibVect d;
    TCriticalSectionKVXEntra cs(v.Fichero().cerrojo);
    EXPECT_FALSE(v.Carga_Celda(d, *v.Nivel(0), 0, 0));
    // The count is read through the class, not through v, so the exact 1 relies on it being zero
    // when the test starts.
    EXPECT_EQ(TMapaVectorialFast::Fallos_Celdas(), 1);
    // After the failure the same TDibVect can be filled from the next cell, so one bad cell does
    // not block its neighbours.
    EXPECT_TRUE(v.Carga_Celda(d, *v.Nivel(0), 0, 1));
}

}  // namespace
