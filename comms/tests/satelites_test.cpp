// The satellite view: its sentence parsing against gpsd's SKY reports and its layouts in pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "base/services/servicios.h"
#include "comms/satelites/mapa_satelites.h"
#include "graphics/dc/idc.h"
#include "platform/draw/dibujo.h"
#include "platform/draw/objetos.h"

namespace {

// The tests give receiver sentences to Lee_Satelites, then check the satellite list and fix data
// it leaves in m, and the pixels Pinta draws from them. Reading has to come before painting, since
// Pinta gets no satellites of its own. GoogleTest builds a new m for every test, but inside one
// test the same m takes several texts, so a reading must replace the list of the one before. The
// settings in memory are emptied before and after each test, so nothing stored there passes to the
// next.
class Satelites : public ::testing::Test {
  protected:
    void SetUp() override { Config_Memoria_Vacia(); }
    void TearDown() override { Config_Memoria_Vacia(); }
    TMapaSatelites m;
};

// These two sentences of a group of three carry four satellites each: 17, 28, 6, 1 and then 30,
// 20, 26, 13. The total of 12 they announce is therefore not the number a test can expect from
// them.
const char* kGSV1 = "$GPGSV,3,1,12,17,72,207,32,28,59,095,31,06,35,347,25,01,29,132,23*7B\r\n";
const char* kGSV2 = "$GPGSV,3,2,12,30,23,011,29,20,17,069,20,26,09,293,23,13,07,304,10*7C\r\n";
// Twelve satellite places follow the mode, eight filled and four empty, before the three dilution
// values. The empty places must stay, or 1.8 would be taken for a satellite.
const char* kGSA = "$GPGSA,A,3,17,28,06,01,30,20,26,13,,,,,1.8,1.1,1.5*33\r\n";

}  // namespace

TEST_F(Satelites, ParseTable) {
    struct Caso {
        std::string texto;
        int satelites;
    } casos[] = {
        {std::string(kGSV1) + kGSA, 0},                                        // two sentences: nothing
        {"$GPGSV,1,1,01,07,40,100,45$GPGSV,1,1,01,08,40,100,60$X", 2},         // 8 fields: one each
        {"$GPGSV,1,1,02,07,40,100,45,09,1,2$GPGSV,1,1,01,07,40,100,60$X", 1},  // 11 fields, 7 twice
    };
    // In the third case satellite 9 has three of its four fields and is dropped, and 7 comes in
    // both sentences but counts once, which leaves 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        m.Lee_Satelites(c.texto.c_str(), true, true, 0);
        EXPECT_EQ(m.Num_Satelites(), c.satelites);
    }
    m.Lee_Satelites("$GPGSV,1,1,01,07,40,100,45$GPGSV,1,1,01,08,40,100,60$X", true, true, 0);
    // The signal is twice the value in the sentence, with a ceiling of 100: 45 gives 90, while 60
    // would give 120 and is cut to 100.
    EXPECT_EQ(m.Satelite(0).senyal, 90.0f);
    EXPECT_EQ(m.Satelite(1).senyal, 100.0f);

    m.Lee_Satelites(
        "$GPGSV,1,1,02,05,40,100,45,07,10,20,30$GPGSV,1,1,01,09,1,1,1$GPGSA,A,3,05,07,,,,,,,,,,,2.5,1.3,2.1*"
        "00",
        false, true, 0);
    EXPECT_TRUE(m.es_3d);
    EXPECT_TRUE(m.fijo);
    EXPECT_FALSE(m.manual);
    EXPECT_DOUBLE_EQ(m.pdop, 2.5);
    EXPECT_DOUBLE_EQ(m.vdop, 2.1);  // the checksum stops the number
    ASSERT_EQ(m.Num_Satelites(), 3);
    EXPECT_TRUE(m.Satelite(0).usado);
    EXPECT_TRUE(m.Satelite(1).usado);
    EXPECT_FALSE(m.Satelite(2).usado);

    // Invalid data empties the list; the SiRF sentence takes its count within its groups.
    m.Lee_Satelites(kGSV1, true, false, 0);
    EXPECT_EQ(m.Num_Satelites(), 0);
    // Groups of five follow the count of 3: satellite 4, number 00, which is passed over, and
    // satellite 11. The "12,5" left at the end makes no satellite. Here the signal is taken as
    // written, 38 and not 76, the fifth field tells whether the satellite is used, and hdop comes
    // from the last argument.
    m.Lee_Satelites("xx$KVXSIRFGSV,0,3,04,45,120,38,1,00,1,1,1,1,11,10,10,20,0,12,5\r\n", true, true, 1.7);
    ASSERT_EQ(m.Num_Satelites(), 2);
    EXPECT_EQ(m.Satelite(0).numero, 4);
    EXPECT_EQ(m.Satelite(0).senyal, 38.0f);
    EXPECT_TRUE(m.Satelite(0).usado);
    EXPECT_FALSE(m.Satelite(1).usado);
    EXPECT_DOUBLE_EQ(m.hdop, 1.7);
}

TEST_F(Satelites, AgreesWithGpsdSky) {
    std::ifstream in(std::string(QUORV_TEST_DATA) + "/bu353s4.log.chk");
    ASSERT_TRUE(in);
    std::string linea, gsv, gsa;
    int comparados = 0;
    const std::regex re_sat(
        "\\{\"PRN\":(\\d+),[^}]*\"az\":([0-9.]+),\"el\":([0-9.]+)(?:,\"ss\":([0-9.]+))?,\"used\":(true|"
        "false)");
    while (std::getline(in, linea)) {
        if (linea.compare(0, 6, "$GPGSV") == 0) {
            // Sentences pile up in gsv until the first one of a group of three clears it. A group
            // of another length would be added to the old text, so the log has to keep to threes.
            if (linea.compare(7, 4, "3,1,") == 0) gsv.clear();
            gsv += linea + "\r\n";
        } else if (linea.compare(0, 6, "$GPGSA") == 0) {
            gsa = linea + "\r\n";
        } else if (linea.find("\"class\":\"SKY\"") != std::string::npos &&
                   linea.find("\"satellites\"") != std::string::npos && !gsa.empty()) {
            m.Lee_Satelites((gsv + gsa).c_str(), true, true, 0);
            std::map<int, const TInfoSatelite*> nuestros;
            for (int i = 0; i < m.Num_Satelites(); ++i) nuestros[m.Satelite(i).numero] = &m.Satelite(i);
            int n = 0;
            for (auto it = std::sregex_iterator(linea.begin(), linea.end(), re_sat);
                 it != std::sregex_iterator(); ++it, ++n) {
                const std::smatch& s = *it;
                const int prn = std::stoi(s[1]);
                SCOPED_TRACE(prn);
                // The number is looked up before the map is indexed, because indexing with an
                // unknown one would insert a null pointer and the next line would follow it.
                ASSERT_TRUE(nuestros.count(prn));
                const TInfoSatelite& t = *nuestros[prn];
                EXPECT_FLOAT_EQ(t.azimut, std::stof(s[2]));
                EXPECT_FLOAT_EQ(t.elevacion, std::stof(s[3]));
                // A satellite without "ss" in the report has no signal, which must read as 0;
                // otherwise 32 becomes 64.
                EXPECT_FLOAT_EQ(t.senyal, s[4].matched ? std::min(100.0f, std::stof(s[4]) * 2) : 0.0f);
                EXPECT_EQ(t.usado != 0, s[5] == "true");
            }
            // Each reported satellite was found in our list, so equal counts also rule out extra
            // ones on our side.
            EXPECT_EQ(n, m.Num_Satelites());
            std::smatch d;
            ASSERT_TRUE(std::regex_search(linea, d, std::regex("\"pdop\":([0-9.]+)")));
            EXPECT_NEAR(m.pdop, std::stod(d[1]), 1e-9);
            ++comparados;
        }
    }
    // Without this a log with no usable SKY line would pass, having compared nothing.
    EXPECT_GT(comparados, 3);
}

namespace {

// A 24-bit memory section selected into a memory device context.
struct TLienzo {
    TLienzo(int w, int h) {
        plat::TInfoDib info;
        info.cab.ancho = w;
        info.cab.alto = -h;
        info.cab.bits = 24;
        void* px = nullptr;
        sup = plat::Superficie_Crea_Seccion(nullptr, info, 0, &px);
        mdc = plat::Contexto_Crea_Compatible(nullptr);
        antes = plat::Contexto_Selecciona(mdc, sup);
        dc.BeginPaint(mdc);
        dc.SetViewSize(static_cast<float>(w), static_cast<float>(h));
        // The canvas starts all red, a colour no check expects, so a spot Pinta leaves unpainted
        // cannot pass for white background.
        dc.SetBrush(TColorIG(255, 0, 0));
        dc.SetPen(TColorIG(255, 0, 0), 1, plat::PS_SOLID);
        dc.Rectangle(TRectIG(0, 0, w, h));
    }
    ~TLienzo() {
        dc.EndPaint();
        // The earlier surface goes back into the context before anything is deleted, since a
        // surface should not be destroyed while it is selected.
        plat::Contexto_Selecciona(mdc, antes);
        plat::Contexto_Borra(mdc);
        plat::Superficie_Borra(sup);
    }
    uint32_t P(int x, int y) { return dc.GetPixel(TPointIG(x, y)).Palabra() & 0xFFFFFFu; }
    IDC dc;
    plat::TContexto* mdc = nullptr;
    plat::TSuperficie* sup = nullptr;
    plat::TSuperficie* antes = nullptr;
};

uint32_t W(const TColorIG& c) {
    return c.Palabra() & 0xFFFFFFu;
}

}  // namespace

TEST_F(Satelites, LayoutsInPixels) {
    m.Lee_Satelites((std::string(kGSV1) + kGSV2 + kGSA).c_str(), true, true, 0);
    ASSERT_EQ(m.Num_Satelites(), 8);
    const uint32_t blanco = W(TColorIG(255, 255, 255)), celda = W(TColorIG(199, 158, 243)),
                   verde = W(TColorIG(0, 200, 0)), negro = W(TColorIG(0, 0, 0));
    {
        // Wide: text and bars on the left up to x = 130, the sky from there.
        TLienzo l(300, 200);
        m.Pinta(l.dc, TRectIG(0, 0, 300, 200), false);
        EXPECT_EQ(l.P(299, 199), blanco);
        EXPECT_EQ(l.P(4, 34), celda);  // first cell, inside its 2-pixel margin
        EXPECT_EQ(l.P(1, 31), blanco);
        // The sky: centre (215, 100), radius 88; the vertical diameter is dashed black.
        int negros = 0;
        // The column covers 176 rows, from 100 - 88 to 100 + 88. A solid line would make all of
        // them black, so the upper limit is what proves the dashes.
        for (int y = 12; y < 188; ++y) negros += l.P(215, y) == negro;
        EXPECT_GT(negros, 40);
        EXPECT_LT(negros, 176);
        int fuera = 0;
        for (int y = 0; y < 200; ++y) fuera += l.P(129, y) != blanco;
        EXPECT_EQ(fuera, 0);
        // Satellite 17 (used, 64 %) has a green bar in the first cell.
        EXPECT_EQ(l.P(10, 95), verde);
        EXPECT_EQ(l.P(10, 50), celda);  // 73 × 0.64 = 46 pixels up from y = 101
    }
    {
        // Tall: the sky on top down to y = 150, the text, then the bars from y = 180.
        TLienzo l(200, 300);
        m.Pinta(l.dc, TRectIG(0, 0, 200, 300), false);
        int negros = 0;
        // Row 75 is the middle of the 150-pixel sky, where the horizontal diameter runs.
        for (int x = 0; x < 200; ++x) negros += l.P(x, 75) == negro;
        EXPECT_GT(negros, 20);
        EXPECT_EQ(l.P(4, 184), celda);
        int bajo = 0;
        for (int x = 0; x < 200; ++x) bajo += l.P(x, 151) == negro;
        EXPECT_EQ(bajo, 0);
    }
    // No picture is shipped: it is looked for once.
    EXPECT_TRUE(m.imagen_fallida);
}
