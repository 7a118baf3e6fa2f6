// The layer block of a calibration file: read into the polyline layers of the map's vector part,
// which the block makes from the VectorMap name (without such a part the file does not read), and
// written back when the map is saved.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "elements/tests/arbol_capas.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/red_mapa.h"
#include "maps/vector/servicios_vector.h"
#include "maps/vector/tests/prueba_vector.h"

namespace {

class CapasIMP : public VectorPrueba {
  protected:
    void SetUp() override {
        VectorPrueba::SetUp();
        Destruye_Cache_MPVF();
        Instala_Servicios_Vector();
    }
    void TearDown() override {
        Retira_Servicios_Vector();
        Crea_Cache_MPVF();
        VectorPrueba::TearDown();
    }
};

const char kCapas[] =
    "<Layers>\r\n"
    "L1=1,Roads,255,65280,1,1500,0.5,0,2,3.5\r\n"
    "<Layers>\r\n"
    "  L2=2,Tracks,1,2,0,0,1,0,1,0\r\n"
    "</Layers>\r\n"
    "L3=3,Rivers,16711680,255,1,1500,0.5,0,2,1\r\n"
    "</Layers>\r\n";

std::string Texto_IMP(const std::string& vectorial, const std::string& antes, const std::string& despues) {
    return "QuorvGPS MAP File\r\n<Header>\r\nVersion=2\r\nProjection=0,UTM,31,N,\r\nCoordinates=0\r\n"
           "Datum=WGS 84\r\n</Header>\r\n" +
           antes + "<Map>\r\nVectorMap=" + vectorial + "\r\n</Map>\r\n" + despues +
           "<Header>\r\nDescription=after the layers\r\n</Header>\r\n";
}

std::string Sin_CR(std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t;
}

TEST_F(CapasIMP, TheLayerBlockStylesTheVectorPartItMakes) {
    Escribe_Mapa_Prueba("capas.mpvf", Mapa_Basico());
    const struct {
        const char* que;
        std::string texto;
        bool ok;
    } casos[] = {
        {"after an mpvf name", Texto_IMP("capas.mpvf", "", kCapas), true},
        {"in lines ended by LF alone", Sin_CR(Texto_IMP("capas.mpvf", "", kCapas)), true},
        {"after another vector file's name", Texto_IMP("capas.mpv", "", kCapas), false},
        {"before the VectorMap name", Texto_IMP("capas.mpvf", kCapas, ""), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string f = Carpeta_Vector() + "/capas.imp";
        std::string e;
        ASSERT_TRUE(Guarda_Bytes(f, std::vector<uint8_t>(c.texto.begin(), c.texto.end()), e)) << e;
        TMapa m(nullptr);
        DString error;
        EXPECT_EQ(m.Lee(TStringNomFitx(f.c_str()), error, nullptr), c.ok) << error.c_str();
        if (!c.ok) {
            // The block has no vector part to go to: the reading stops there, with no text of its own.
            EXPECT_STREQ(m.descripcion.c_str(), "");
            continue;
        }
        ASSERT_TRUE(m.Tiene_Vectorial());
        TVectorialRed* red = Vectorial_Red(m);
        ASSERT_NE(red, nullptr);
        ASSERT_NE(red->Capas(), nullptr);
        EXPECT_EQ(Arbol_Capas(*red->Capas()), "1:0:Roads 2:1:Tracks 3:0:Rivers ");
        // The reading goes on after the block's own closing line.
        EXPECT_STREQ(m.descripcion.c_str(), "after the layers");
    }
}

}  // namespace

std::string Lee_Texto(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A saved map writes back the layer block it was read with, so that reading the saved file styles
// the vector part as the first reading did; a map read without a block writes none.
TEST_F(CapasIMP, TheLayerBlockIsWrittenBackAndReadAgain) {
    Escribe_Mapa_Prueba("capas.mpvf", Mapa_Basico());
    const std::string noche =
        "<Layers>\r\n"
        "<Style>\r\nLanguages=EN,ES\r\n</Style>\r\n"
        "L5=5,Quay^ east|Muelle,255,65280,1,1500,0.5,0,2,3.5,0,,3,1,20,7,2,40,1,00000001FFFFFFFE,3,12.5,"
        "8421504,4210752 ; night colours\r\n"
        "</Layers>\r\n";
    const struct {
        const char* que;
        std::string texto, arbol;
    } casos[] = {
        {"nested layers", Texto_IMP("capas.mpvf", "", kCapas), "1:0:Roads 2:1:Tracks 3:0:Rivers "},
        {"in lines ended by LF alone", Sin_CR(Texto_IMP("capas.mpvf", "", kCapas)),
         "1:0:Roads 2:1:Tracks 3:0:Rivers "},
        {"a style block and every field of a line", Texto_IMP("capas.mpvf", "", noche), "5:0:Quay, east "},
        {"no block", Texto_IMP("capas.mpvf", "", ""), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string f = Carpeta_Vector() + "/capas.imp", copia = Carpeta_Vector() + "/copia.imp";
        std::string e;
        ASSERT_TRUE(Guarda_Bytes(f, std::vector<uint8_t>(c.texto.begin(), c.texto.end()), e)) << e;
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(m.Lee(TStringNomFitx(f.c_str()), error, nullptr)) << error.c_str();
        ASSERT_TRUE(m.Guarda_IMP(TStringNomFitx(copia.c_str()), error)) << error.c_str();
        const std::string texto = Lee_Texto(copia);
        EXPECT_EQ(texto.find("<Layers>") != std::string::npos, !c.arbol.empty()) << texto;
        // Every line of the saved text ends with CR LF.
        size_t crlf = 0;
        for (size_t i = 1; i < texto.size(); ++i) crlf += texto[i] == '\n' && texto[i - 1] == '\r';
        EXPECT_EQ(crlf, static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n'))) << texto;
        TMapa leido(nullptr);
        ASSERT_TRUE(leido.Lee(TStringNomFitx(copia.c_str()), error, nullptr)) << error.c_str() << "\n" << texto;
        if (c.arbol.empty()) continue;
        ASSERT_TRUE(leido.Tiene_Vectorial()) << texto;
        TCapasPolilineas* capas = Vectorial_Red(leido)->Capas();
        ASSERT_NE(capas, nullptr);
        EXPECT_EQ(Arbol_Capas(*capas), c.arbol) << texto;
        const TCapaPolilineas* primera = capas->Capa(0);
        ASSERT_NE(primera, nullptr);
        const TCapaPolilineas* antes = Vectorial_Red(m)->Capas()->Capa(0);
        EXPECT_EQ(primera->dia.Color_Linea, antes->dia.Color_Linea);
        EXPECT_EQ(primera->noche.Color_Relleno, antes->noche.Color_Relleno);
        EXPECT_EQ(primera->mascara_a, antes->mascara_a);
        EXPECT_EQ(primera->altura, antes->altura);
        // Saved again, the text is the same.
        ASSERT_TRUE(leido.Guarda_IMP(TStringNomFitx(copia.c_str()), error)) << error.c_str();
        EXPECT_EQ(Lee_Texto(copia), texto);
    }
}
