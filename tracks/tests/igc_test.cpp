// IGC flight logs: the layout the writer makes, dates and midnight, the security record (checked
// against md5sum over the covered bytes and the key), logs of other recorders written back byte for
// byte, the header-only read and the two naming styles.
#include <algorithm>
#include <sstream>
#include <vector>

#include "tracks/firma_igc.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

constexpr const char* kClave = "614027395580193246";

std::vector<std::string> Lineas_Log(const std::string& texto) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < texto.size()) {
        size_t j = texto.find("\r\n", i);
        if (j == std::string::npos) j = texto.size();
        v.push_back(texto.substr(i, j - i));
        i = j + 2;
    }
    return v;
}

std::vector<std::string> registro;
void Recoge(const char* t, bool) {
    registro.emplace_back(t);
}

class IGC : public TracksPrueba {
  protected:
    void SetUp() override {
        TracksPrueba::SetUp();
        Pon_Clave_Prueba(kClave);
        registro.clear();
        SetRegistraComun(Recoge);
    }
    void TearDown() override {
        SetRegistraComun(nullptr);
        TracksPrueba::TearDown();
    }
    // Three points at 10:00:00, 10:00:10 and 10:00:20 UTC on 15 March 2023; the second starts a
    // segment.
    static void Tres_Puntos(TVolGPS& v) {
        TPuntVol* b = Punto(41.51, 2.11, 1010, 1678874410);
        b->Set_Continua(false);
        Llena(v, {Punto(41.5, 2.1, 1000, 1678874400), b, Punto(41.52, -2.12, -12, 1678874420)});
    }
    bool Guarda(TVolGPS& v, const std::string& f) {
        DString error;
        const bool ok = v.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr);
        EXPECT_TRUE(ok) << error.c_str();
        return ok;
    }
    bool Lee(TVolGPS& v, const std::string& f, bool cabecera = false) {
        DString error;
        const bool ok = v.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, cabecera, nullptr);
        EXPECT_TRUE(ok) << error.c_str();
        return ok;
    }
};

}  // namespace

TEST_F(IGC, ThreePointLayout) {
    TVolGPS v;
    v.Piloto = "Ana";
    Tres_Puntos(v);
    const std::string f = Ruta("a.igc");
    ASSERT_TRUE(Guarda(v, f));
    const std::string texto = Contenido(f);
    ASSERT_EQ(texto.find("\r\nG"), std::string::npos) << "no security record was asked for";
    const std::vector<std::string> l = Lineas_Log(texto);
    const std::vector<std::string> esperadas = {
        "AXQV",
        "HFDTE150323",
        "HFPLTPilot:Ana",
        "HFTZOTimezone:0",
        "HFSITSite:",
        "HPGTYGliderType:",
        "HPGIDGliderID:",
        "HFDTM100DATUM:WGS-1984",
        "HFCIDCOMPETITIONID:",
        "HFCCLCOMPETITIONCLASS:",
        l.size() > 10 ? l[10] : "",  // the colour of the track's cycle
        "LXQV POINTSCOUNT:3",
        "LXQV COORDBOX:-2.120000,41.500000,2.110000,41.520000",
        "I00",
        "B1000004130000N00206000EA0000001000",
        "B1000104130600N00206600EA0000001010",
        "LXQV     TRX0",
        "B1000204131200N00207200WA00000-0012",
        "LXQV     VERSION:7.1.8.r",
    };
    EXPECT_EQ(l, esperadas);
    EXPECT_EQ(l[10].rfind("LXQV     COLOR:", 0), 0u);

    TVolGPS r;
    ASSERT_TRUE(Lee(r, f));
    ASSERT_EQ(r.Puntos.Num_Elem(), 3);
    EXPECT_FALSE(r.Puntos[1].Continua());
    EXPECT_TRUE(r.Puntos[2].Continua());
    EXPECT_FLOAT_EQ(r.Puntos[2].coord.altura, -12.0f);
    EXPECT_NEAR(r.Puntos[2].coord.Lon_Grados(), -2.12, 1e-5);
    EXPECT_DOUBLE_EQ(r.Puntos[1].tiempo, 1678874410);
    EXPECT_STREQ(r.Piloto.c_str(), "Ana");
    EXPECT_EQ(r.Grosor, 2);  // no WIDTH line for the default width
    EXPECT_EQ(r.B_Longitud_Uniforme, 1);
}

TEST_F(IGC, DatesAndMidnight) {
    {
        // Written across midnight: a second date line before the first point of the new day.
        TVolGPS v;
        Llena(v, {Punto(41.5, 2.1, 100, 1678924795), Punto(41.5, 2.1, 100, 1678924805)});
        const std::string f = Ruta("m.igc");
        ASSERT_TRUE(Guarda(v, f));
        const std::string t = Contenido(f);
        EXPECT_NE(t.find("HFDTE150323\r\n"), std::string::npos);
        EXPECT_NE(t.find("HFDTE160323\r\nB000005"), std::string::npos);
        TVolGPS r;
        ASSERT_TRUE(Lee(r, f));
        ASSERT_EQ(r.Puntos.Num_Elem(), 2);
        EXPECT_DOUBLE_EQ(r.Puntos[0].tiempo, 1678924795);
        EXPECT_DOUBLE_EQ(r.Puntos[1].tiempo, 1678924805);
    }
    struct {
        const char* texto;
        double t0, t1;  // times of the two points; t0 < 0: the read fails
        const char* error;
    } casos[] = {
        // No date line between them: the second point is inferred to be on the next day.
        {"HFDTE150323\r\nB2359584130000N00206000EA0000000100\r\nB0000054130000N00206000EA0000000100\r\n",
         1678924798, 1678924805, ""},
        {"HFDTEDATE:150323,"
         "01\r\nB1000004130000N00206000EA0000000100\r\nB1000014130000N00206000EA0000000100\r\n",
         1678874400, 1678874401, ""},
        {"B1000004130000N00206000EA0000000100\r\nHFDTE150323\r\n", -1, 0,
         "Record HFDTE is necesary in the file to select a date"},
        {"HFDTE150323\r\nB10000041300\r\nB1000014130000N00206000EA0000000100\r\n", 1678874401, 0,
         "Error reading IGC points"},
    };
    for (const auto& c : casos) {
        const std::string f = Ruta("d.igc");
        Escribe(f, c.texto);
        TVolGPS r;
        DString error;
        const bool ok = r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr);
        EXPECT_STREQ(error.c_str(), c.error) << c.texto;
        EXPECT_EQ(ok, c.t0 >= 0) << c.texto;
        if (c.t0 < 0) continue;
        ASSERT_GE(r.Puntos.Num_Elem(), 1) << c.texto;
        EXPECT_DOUBLE_EQ(r.Puntos[0].tiempo, c.t0) << c.texto;
        if (r.Puntos.Num_Elem() > 1) {
            EXPECT_DOUBLE_EQ(r.Puntos[1].tiempo, c.t1) << c.texto;
        }
    }
}

TEST_F(IGC, OwnSecurityRecord) {
    TVolGPS v;
    Tres_Puntos(v);
    v.Inicia_Firma_IGC();
    EXPECT_EQ(v.Tipo_Firma(), 1);
    const std::string f = Ruta("s.igc");
    ASSERT_TRUE(Guarda(v, f));
    const std::string texto = Contenido(f);
    const size_t g = texto.find("\r\nGAA23DE96");
    ASSERT_NE(g, std::string::npos);
    const std::string registro_g = texto.substr(g + 2);
    EXPECT_EQ(registro_g.size(), 9u + 32u) << "the record ends the file without a line end";

    // The record recomputed from outside: md5sum over the covered bytes and the key.
    Escribe(Ruta("cubierto"), texto.substr(0, g + 2) + kClave);
    const std::string md5 = Ejecuta("md5sum '" + Ruta("cubierto") + "' | cut -c1-32 | tr a-f A-F");
    EXPECT_EQ(registro_g.substr(9), md5.substr(0, 32));

    TVolGPS r;
    ASSERT_TRUE(Lee(r, f));
    EXPECT_EQ(r.Tipo_Firma(), 1);
    EXPECT_TRUE(r.Firma_Es_Propia());
    EXPECT_TRUE(registro.empty());

    // Another key does not verify it.
    Pon_Clave_Prueba("000000000000000001");
    TVolGPS otra;
    ASSERT_TRUE(Lee(otra, f));
    EXPECT_EQ(otra.Tipo_Firma(), 0);
    Pon_Clave_Prueba(kClave);

    // One changed byte of a B record: all points read, the record is dropped and said in the log.
    std::string cambiado = texto;
    const size_t b = cambiado.find("B100010");
    cambiado[b + 6] = '2';
    const std::string f2 = Ruta("c.igc");
    Escribe(f2, cambiado);
    registro.clear();
    TVolGPS m;
    ASSERT_TRUE(Lee(m, f2));
    EXPECT_EQ(m.Puntos.Num_Elem(), 3);
    EXPECT_EQ(m.Tipo_Firma(), 0);
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0].rfind("Detected modified QuorvGPS IGC file ", 0), 0u);
    const std::string f3 = Ruta("c2.igc");
    ASSERT_TRUE(Guarda(m, f3));
    EXPECT_EQ(Contenido(f3).find("\r\nG"), std::string::npos);

    // The older variant is the system's own kind but never verifies.
    Escribe(f2, texto.substr(0, g + 2) + "GAA23DE95" + registro_g.substr(9));
    TVolGPS antigua;
    ASSERT_TRUE(Lee(antigua, f2));
    EXPECT_EQ(antigua.Tipo_Firma(), 0);
}

TEST_F(IGC, KeyNotOfEighteenDigitsTurnsSigningOff) {
    Pon_Clave_Prueba("12345");
    TVolGPS v;
    Tres_Puntos(v);
    v.Inicia_Firma_IGC();
    const std::string f = Ruta("k.igc");
    ASSERT_TRUE(Guarda(v, f));
    ASSERT_TRUE(Guarda(v, f));
    EXPECT_EQ(Contenido(f).find("\r\nG"), std::string::npos);
    for (const std::string& l : registro)
        EXPECT_EQ(l.find("12345"), std::string::npos) << "the key is never logged";
    // The shipped defaults carry the key enciphered under their settings key, deciphering to 18
    // digits; the stored text is not the key.
    const std::string defecto = Contenido(QUORV_DIST "/gps.default");
    auto valor = [&](const std::string& nombre) {
        const size_t k = defecto.find("\n" + nombre + "=");
        EXPECT_NE(k, std::string::npos) << nombre;
        if (k == std::string::npos) return std::string();
        const size_t i = k + nombre.size() + 2;
        return defecto.substr(i, defecto.find_first_of("\r\n", i) - i);
    };
    const std::string guardada = valor("IGC_Authenticity_Key");
    EXPECT_GT(guardada.size(), 18u);
    Config_EscribeString("General", "Clave_Cifrado", valor("Clave_Cifrado").c_str());
    Config_EscribeString("Tracks", "IGC_Authenticity_Key", guardada.c_str());
    DString clave;
    ASSERT_TRUE(TFirmaIGC::Clave(clave));
    EXPECT_EQ(clave.strlen(), 18);
    EXPECT_EQ(guardada.find(clave.c_str()), std::string::npos);
    // Under another settings key it does not decipher, and signing is off.
    Config_EscribeString("General", "Clave_Cifrado", "Another settings key");
    EXPECT_FALSE(TFirmaIGC::Clave(clave));
}

TEST_F(IGC, OtherRecordersLogsAreWrittenBackByteForByte) {
    const std::string original =
        "AXYZ123 other recorder\r\nHFDTE150323\r\nHFPLTPILOT:Bru\r\nHFXYZSomething:odd\r\n"
        "B1000004130000N00206000EA0000001000\r\nB1000104130600N00206600EA0000001010\r\n"
        "GABCDEF0123456789\r\nG0123456789ABCDEF\r\n";
    const std::string f = Ruta("o.igc");
    Escribe(f, original);
    TVolGPS v;
    ASSERT_TRUE(Lee(v, f));
    EXPECT_EQ(v.Tipo_Firma(), 2);
    EXPECT_STREQ(v.Registro_G.c_str(), "GABCDEF0123456789G0123456789ABCDEF");
    v.Piloto = "changed in the property pages";
    const std::string f2 = Ruta("o2.igc");
    ASSERT_TRUE(Guarda(v, f2));
    EXPECT_EQ(Contenido(f2), original);
    // Appending a point drops the kept text: the log is written anew, without that record.
    v.Anyade_Punt(Punto(41.6, 2.2, 900, 1678874500));
    EXPECT_EQ(v.Tipo_Firma(), 0);
    ASSERT_TRUE(Guarda(v, f2));
    const std::string nuevo = Contenido(f2);
    EXPECT_EQ(nuevo.find("\r\nG"), std::string::npos);
    EXPECT_NE(nuevo.find("HFXYZSomething:odd\r\n"), std::string::npos);  // kept H lines stay
}

// A copy of the whole log keeps it unchanged, so it keeps the other recorder's G lines and writes
// the log back as it came; a copy of part of it is another log, and says it has no record.
TEST_F(IGC, AWholeCopyOfAnotherRecordersLogKeepsItsGLinesAndAPartialOneIsUnsigned) {
    const std::string original =
        "AXYZ123 other recorder\r\nHFDTE150323\r\nHFPLTPILOT:Bru\r\n"
        "B1000004130000N00206000EA0000001000\r\nB1000104130600N00206600EA0000001010\r\n"
        "B1000204130900N00206900EA0000001020\r\nGABCDEF0123456789\r\nG0123456789ABCDEF\r\n";
    const std::string f = Ruta("firmado.igc");
    Escribe(f, original);
    TVolGPS v;
    ASSERT_TRUE(Lee(v, f));
    ASSERT_EQ(v.Tipo_Firma(), 2);

    TVolGPS entera;
    ASSERT_TRUE(v.Clonate(TOG_Track, &entera));
    EXPECT_EQ(entera.Tipo_Firma(), 2);
    EXPECT_TRUE(entera.Tiene_Firma());
    const std::string f2 = Ruta("copia.igc");
    ASSERT_TRUE(Guarda(entera, f2));
    EXPECT_EQ(Contenido(f2), original);

    TVolGPS parte;
    parte.Copia_De(v, 1, 2);
    EXPECT_EQ(parte.Tipo_Firma(), 0);
    EXPECT_FALSE(parte.Tiene_Firma());
    const std::string f3 = Ruta("parte.igc");
    ASSERT_TRUE(Guarda(parte, f3));
    const std::string escrita = Contenido(f3);
    EXPECT_EQ(escrita.find("\r\nG"), std::string::npos);
    EXPECT_EQ(escrita.find("B100000"), std::string::npos);
    EXPECT_NE(escrita.find("B100010"), std::string::npos);
}

TEST_F(IGC, HeaderOnlyStopsAtTheBox) {
    TVolGPS v;
    Tres_Puntos(v);
    const std::string f = Ruta("h.igc");
    ASSERT_TRUE(Guarda(v, f));
    TVolGPS r;
    ASSERT_TRUE(Lee(r, f, true));
    EXPECT_EQ(r.Puntos.Num_Elem(), 0);
    ASSERT_TRUE(r.Rectangulo.valido);
    double o, s, e, n;
    r.Rectangulo.Get_Grados_WGS84(o, s, e, n);
    EXPECT_NEAR(o, -2.12, 1e-6);
    EXPECT_NEAR(n, 41.52, 1e-6);
}

TEST_F(IGC, NameStyles) {
    TVolGPS v;
    // 23 December 2025 at noon, local time the same as UTC.
    v.Set_Diferencia_Horaria(TDifTemps(0));
    Llena(v, {Punto(41.5, 2.1, 100, 1766491200)});
    struct {
        const char* ajuste;
        int vuelo;
        const char* largo;
        const char* corto;
    } casos[] = {
        {"xYYY", 1, "2025-12-23-QVR-xYYY-01", "5CNxYYY1"},
        {"xYYY", 2, "2025-12-23-QVR-xYYY-02", "5CNxYYY2"},
        {"ABC", 11, "2025-12-23-QVR-ABC-11", "5CNxABCB"},
    };
    for (const auto& c : casos) {
        Config_EscribeString("Tracks", "Default_IGC_Name", c.ajuste);
        DString largo, corto;
        v.Nombre_IGC(largo, c.vuelo);
        v.Nombre_IGC_Corto(corto, c.vuelo);
        EXPECT_STREQ(largo.c_str(), c.largo);
        EXPECT_STREQ(corto.c_str(), c.corto);
    }
}
