// The D-type records, byte by byte.
#include <cmath>
#include <cstring>

#include "comms/garmin/tests/prueba_garmin.h"
#include "elements/waypoints/baliza.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"

namespace {

// Checks how records turn into waypoints, track points, headers and fixes, and back, with no port
// involved. The tests build payloads by writing numbers at fixed byte offsets, hand them to the
// static readers and writers of TProtocoloGarmin, and compare fields or raw bytes. No test here
// starts the simulator; the fixture only supplies the datums and the configuration. Refused input
// is expected to arrive as a thrown TErrorPr. Numbers are copied with memcpy because offsets such
// as 26 are not aligned for their type.
void PF(std::string& b, size_t o, float f) {
    std::memcpy(&b[o], &f, 4);
}
float GF(const std::string& b, size_t o) {
    float f;
    std::memcpy(&f, &b[o], 4);
    return f;
}
void PD(std::string& b, size_t o, double d) {
    std::memcpy(&b[o], &d, 8);
}
// A D108 or D109 record with a name and the altitude and depth given.
std::string Registro_Baliza(int tipo, float alt, float prof) {
    // Both types keep the altitude at 32 and the depth at 36; only the start of the texts differs.
    const size_t textos = tipo == 108 ? 48 : 52;
    std::string b(textos, '\0');
    PF(b, 32, alt);
    PF(b, 36, prof);
    // The explicit length, 4 + 1 + 4 + 3 = 12, keeps the embedded zeros; without it the string
    // would end after LAGO and the second text would be lost.
    b += std::string("LAGO\0nota\0\0\0", 12);
    return b;
}

TEST_F(PruebaGarmin, RegistrosTabla) {
    // 1.0e25 stands for "no value": an altitude of 1.0e25 reads as -9999. A real depth wins over
    // the altitude and comes back negative, so 100 with depth 12.5 gives -12.5, while depth 1.0e25
    // leaves the 100.
    struct {
        int tipo;
        float alt, prof, espera;
    } casos[] = {{108, 1.0e25f, 0, -9999.0f},
                 {108, 312.5f, 0, 312.5f},
                 {109, 100.0f, 12.5f, -12.5f},
                 {109, 100.0f, 1.0e25f, 100.0f}};
    for (const auto& c : casos) {
        TBaliza b;
        TProtocoloGarmin::Lee_Baliza_Garmin(TRegistroGarmin(c.tipo, Registro_Baliza(c.tipo, c.alt, c.prof)),
                                            b);
        EXPECT_FLOAT_EQ(b.coord.altura, c.espera) << c.tipo << " " << c.alt;
        EXPECT_STREQ(b.GetSubString(0).c_str(), "LAGO");
        EXPECT_STREQ(b.GetSubString(1).c_str(), "nota");
    }
    // D100: the name cut at its dot, in capitals and padded; the comment padded to 40.
    TBaliza b;
    b.SetSubString(0, "Camp.2");
    b.SetSubString(1, "lake");
    b.coord.Grados_a_Coord(TPuntoGrados(-98.5, 29.25));
    TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(100);
    TProtocoloGarmin::Escribe_Baliza_Garmin(r, b);
    // 6 bytes of name, 8 of position, 4 more up to offset 18, then 40 of comment: 58.
    ASSERT_EQ(r.bytes.size(), 58u);
    EXPECT_EQ(r.bytes.substr(0, 6), "CAMP  ");
    EXPECT_EQ(r.bytes.substr(18, 40), "LAKE" + std::string(36, ' '));
    // A D108 name and comment of more than 159 characters do not fit.
    b.SetSubString(0, std::string(100, 'n').c_str());
    // 100 + 60 = 160 characters, just one over the limit.
    b.SetSubString(1, std::string(60, 'c').c_str());
    TRegistroGarmin r108 = TProtocoloGarmin::Nuevo_Registro(108);
    try {
        TProtocoloGarmin::Escribe_Baliza_Garmin(r108, b);
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the error text can be compared too.
        ADD_FAILURE();
    } catch (TErrorPr& e) {
        EXPECT_STREQ(e.Texto.c_str(), "Error 2 in Str_a_GarminVarios");
    }
    // A record shorter than its type's offsets is refused.
    TBaliza corta;
    // 30 bytes end before the altitude at offset 32.
    EXPECT_THROW(TProtocoloGarmin::Lee_Baliza_Garmin(TRegistroGarmin(108, std::string(30, '\0')), corta),
                 TErrorPr);
    EXPECT_THROW(TProtocoloGarmin::Lee_Baliza_Garmin(TRegistroGarmin(101, std::string(80, '\0')), corta),
                 TErrorPr);
}

// Positions from a receiver come back within one semicircle (a coordinate word is two wide), and
// what was sent once comes back unchanged, however often it goes round.
TEST_F(PruebaGarmin, SemicirculosIdaYVuelta) {
    // Neighbouring values such as 493950000 and 493950001 can fall on the same stored coordinate,
    // which is why the first trip is allowed to be one off. The values near the limits of int32_t
    // test longitudes close to 180 degrees on both sides.
    const int32_t casos[] = {0, 1, 2, 3, -1, -2, 493950000, 493950001, -1176418000, -1176418001,
                             2147483646, -2147483647, 1073741824, 24};
    // Latitude s / 2 (inside +-90 degrees) and longitude s, sent and read as a D300 point.
    auto Ida_Vuelta = [](std::pair<int32_t, int32_t> s) {
        // A D300 is 13 bytes: the position in the first 8, and the segment flag at offset 12 as
        // the last one.
        std::string d(13, '\0');
        std::memcpy(&d[0], &s.first, 4);
        std::memcpy(&d[4], &s.second, 4);
        TPuntVol p;
        TProtocoloGarmin::Lee_Punto_Track(TRegistroGarmin(300, d), p);
        TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(300);
        TProtocoloGarmin::Escribe_Punto_Track(r, p);
        std::memcpy(&s.first, &r.bytes[0], 4);
        std::memcpy(&s.second, &r.bytes[4], 4);
        return s;
    };
    for (int32_t c : casos) {
        // Halving keeps the latitude legal: 2147483646 gives 1073741823, just under the 2^30
        // semicircles that make 90 degrees.
        const std::pair<int32_t, int32_t> s(c / 2, c);
        const auto una = Ida_Vuelta(s);
        // Widened to 64 bits before subtracting, since a result that wrapped from one end of the
        // range to the other would overflow 32 bits.
        EXPECT_LE(std::llabs(static_cast<int64_t>(una.first) - s.first), 1) << c;
        EXPECT_LE(std::llabs(static_cast<int64_t>(una.second) - s.second), 1) << c;
        auto otra = una;
        // Three more trips must change nothing, so rounding may happen once but must not
        // accumulate into a drift.
        for (int i = 0; i < 3; ++i) otra = Ida_Vuelta(otra);
        EXPECT_EQ(otra, una) << c;
    }
}

TEST_F(PruebaGarmin, PuntosTrack) {
    TPuntVol p;
    p.coord.Grados_a_Coord(TPuntoGrados(2.0, 41.0, 1000.0f));
    p.coord.altura = 1000.0f;
    p.tiempo = 1576411200.0;
    // A point that is not continuous opens a new segment. The table below gives the offset of that
    // flag for each type; D300 is expected to hold 0 there even for this point.
    p.Set_Continua(false);
    struct {
        int tipo;
        size_t nuevo;
        uint8_t espera;
    } segmentos[] = {{300, 12, 0}, {301, 20, 1}, {302, 24, 1}, {303, 17, 1}, {304, 22, 1}};
    for (const auto& s : segmentos) {
        TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(s.tipo);
        TProtocoloGarmin::Escribe_Punto_Track(r, p);
        EXPECT_EQ(static_cast<uint8_t>(r.bytes[s.nuevo]), s.espera) << s.tipo;
    }
    TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(301);
    TProtocoloGarmin::Escribe_Punto_Track(r, p);
    EXPECT_FLOAT_EQ(GF(r.bytes, 12), 1000.0f);
    // The time field stays zero although the point has a time set.
    EXPECT_EQ(r.bytes.substr(8, 4), std::string(4, '\0'));
    TPuntVol leido;
    TProtocoloGarmin::Lee_Punto_Track(r, leido);
    EXPECT_FLOAT_EQ(leido.coord.altura, 1000.0f);  // the depth sent is "no value"
    EXPECT_NEAR(leido.coord.Lat_Grados(), 41.0, 1e-6);
    EXPECT_FALSE(leido.Continua());
    p.coord.altura = -5.0f;
    TProtocoloGarmin::Escribe_Punto_Track(r, p);
    // An altitude of -5 is written as 0 in the altitude field.
    EXPECT_FLOAT_EQ(GF(r.bytes, 12), 0.0f);
    // D303 with byte 17 = 1 starts a segment.
    std::string d303(20, '\0');
    d303[17] = 1;
    TProtocoloGarmin::Lee_Punto_Track(TRegistroGarmin(303, d303), leido);
    EXPECT_FALSE(leido.Continua());
    d303[17] = 0;
    TProtocoloGarmin::Lee_Punto_Track(TRegistroGarmin(303, d303), leido);
    // The same point object is reused, so this shows that a zero flag byte overwrites the false
    // left by the previous read.
    EXPECT_TRUE(leido.Continua());
}

TEST_F(PruebaGarmin, ColoresYCabeceras) {
    EXPECT_EQ(TProtocoloGarmin::Indice_Color(TColoresIG::F_DarkCyan()), 5);
    EXPECT_EQ(TProtocoloGarmin::Indice_Color(TColoresIG::F_Black()), 0);
    // Neither direction throws on a colour or index it cannot match: brown gives 255, and index 99
    // below gives black.
    EXPECT_EQ(TProtocoloGarmin::Indice_Color(TColoresIG::F_Brown()), 255);
    EXPECT_TRUE(Compara_Colores(TProtocoloGarmin::Color_Indice(6), TColoresIG::F_DarkCyan(), 0));
    EXPECT_TRUE(Compara_Colores(TProtocoloGarmin::Color_Indice(0), TColoresIG::F_Black(), 0));
    EXPECT_TRUE(Compara_Colores(TProtocoloGarmin::Color_Indice(99), TColoresIG::F_Black(), 0));
    TVolGPS t;
    // Folder and extension are dropped, so only Paseo reaches the record.
    t.nombre.Set_nom_total("/carpeta/Paseo.trk");
    t.Color = TColoresIG::F_DarkCyan();
    TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(310);
    TProtocoloGarmin::Escribe_Cabecera_Track(r, t);
    // One byte of 1, the colour index 5, five letters and the terminator make 8 bytes; the
    // explicit length keeps that terminator in the comparison.
    EXPECT_EQ(r.bytes, std::string("\x01\x05Paseo\0", 8));
    TVolGPS leido;
    TProtocoloGarmin::Lee_Cabecera_Track(r, leido);
    EXPECT_STREQ(leido.Nombre_Receptor.c_str(), "Paseo");
    try {
        // The bytes are the valid header written above, so the type alone causes the error.
        TProtocoloGarmin::Lee_Cabecera_Track(TRegistroGarmin(-1, r.bytes), leido);
        ADD_FAILURE();
    } catch (TErrorPr& e) {
        EXPECT_STREQ(e.Texto.c_str(), "Error, Unknown D31X structure -1");
    }
}

TEST_F(PruebaGarmin, PVTTipos) {
    std::string d(64, '\0');
    PD(d, 26, 29.4 * M_PI / 180.0);
    PD(d, 34, -98.6 * M_PI / 180.0);
    PF(d, 42, 3.0f);  // east
    PF(d, 46, 4.0f);  // north
    // Only type 2 counts as a valid fix, yet speed, course and position are decoded for both.
    for (int tipo : {1, 2}) {
        d[16] = static_cast<char>(tipo);
        TDatosGPSActual f;
        TProtocoloGarmin::Lee_PVT(TRegistroGarmin(800, d), f);
        EXPECT_EQ(f.valido, tipo == 2);
        // Speed is the length of the east and north parts, sqrt(9 + 16) = 5. Course is atan2(east,
        // north), in radians clockwise from north: about 0.6435, or 36.9 degrees.
        EXPECT_NEAR(f.velocidad, 5.0, 1e-6);
        EXPECT_NEAR(f.rumbo, std::atan2(3.0, 4.0), 1e-6);
        EXPECT_NEAR(f.punto.Lat_Grados(), 29.4, 1e-6);
    }
    TDatosGPSActual f;
    // One byte short of the 64 of a full record. The next two cases are a satellite record that is
    // too short and a type that is not live data, though its length would do.
    EXPECT_THROW(TProtocoloGarmin::Lee_PVT(TRegistroGarmin(800, d.substr(0, 63)), f), TErrorPr);
    EXPECT_THROW(TProtocoloGarmin::Lee_PVT(TRegistroGarmin(kTipoSatelites, std::string(83, '\0')), f),
                 TErrorPr);
    EXPECT_THROW(TProtocoloGarmin::Lee_PVT(TRegistroGarmin(700, d), f), TErrorPr);
}

}  // namespace
