// The coordinate editor: the form a shown text is recognised in (degree marks by code point, in
// UTF-8 or as one byte, seconds with a double quote or two apostrophes), the boxes it fills, the
// composed text and its range checks, GeoConvert's reading of the same degrees, minutes and
// seconds, and the page on the headless application.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/dialogs/coordenada_texto.h"
#include "app/dialogs/page_coordinates.h"
#include "app/tests/dialogos_prueba.h"
#include "geodesy/coord_texto.h"
#include "ui/elements/text/textbox.h"

namespace {

const DString kGrado("\xC2\xBA");

struct CasoForma {
    const char* texto;
    int forma;
    const char* cajas[4];
    bool latitud;
    int hemisferio;
};

TEST(Coordenadas, TheShownTextGivesItsFormAndBoxes) {
    const CasoForma casos[] = {
        {"41.1234567\xC2\xBA N", kFormaGrados, {"41", "1234567"}, true, 0},
        {"2.5\xC2\xB0 W", kFormaGrados, {"002", "5000000"}, false, 1},  // U+00B0, a fraction padded right
        {"41\xC2\xBA 07.407' N", kFormaMinutos, {"41", "07", "407"}, true, 0},
        {"3\xC2\xBA 7.5' E", kFormaMinutos, {"003", "07", "500"}, false, 0},
        {"41\xC2\xBA 07' 24.4\" S", kFormaSegundos, {"41", "07", "24", "4"}, true, 1},
        {"41\xC2\xBA 07' 24.4'' N", kFormaSegundos, {"41", "07", "24", "4"}, true, 0},  // "''" for seconds
        {"12\xBA 30' 15.5\" E",
         kFormaSegundos,
         {"012", "30", "15", "5"},
         false,
         0},                                                             // a one-byte degree mark
        {"7N\xC2\xBA 1 W", kFormaGrados, {"07N", "1000000"}, false, 1},  // the hemisphere word decides
        {"5\xC2\xBA 1' 2.3\" W", kFormaSegundos, {"005", "01", "02", "3"}, false, 1},
        {"-5\xC2\xBA 0' 0.0\" W", kFormaSegundos, {"-05", "00", "00", "0"}, false, 1},
        // Not recognised: one box of seven characters.
        {"-3.5", kFormaValor, {"-000003"}, false, 0},
        {"41 07 24 N", kFormaValor, {"0000041"}, true, 0},
        {"41\xC2\xBA 07' N extra", kFormaValor, {"0000041"}, true, 0},  // too many words for its form
        {"", kFormaValor, {"0000000"}, false, 0},
        {"\xE2\x82\xAC\xE2\x82\xAC", kFormaValor, {"0000000"}, false, 0},  // only characters beyond 0x7F
        // Overlong forms of the apostrophe are no apostrophes, only blanks.
        {"\xC0\xA7", kFormaValor, {"0000000"}, false, 0},
        {"\xE0\x80\xA7", kFormaValor, {"0000000"}, false, 0},
        {"41\xC2\xBA 07\xC0\xA7 N", kFormaGrados, {"41", "0700000"}, true, 0},
        {"41\xC2\xBA 07\xE0\x80\xA7\xE0\x80\xA7 N", kFormaGrados, {"41", "0700000"}, true, 0},
    };
    for (const CasoForma& c : casos) {
        EXPECT_TRUE(Forma_Coordenada(DString(c.texto)) == c.forma || c.forma == kFormaValor) << c.texto;
        TEntradaCoordenada e;
        Reconoce_Coordenada(DString(c.texto), kGrado, e);
        EXPECT_EQ(e.forma, c.forma) << c.texto;
        EXPECT_EQ(e.latitud, c.latitud) << c.texto;
        EXPECT_EQ(e.hemisferio, c.hemisferio) << c.texto;
        for (int i = 0; i < 4; ++i) {
            const std::string esperado = c.cajas[i] ? c.cajas[i] : "";
            EXPECT_EQ(std::string(e.valores[i].c_str()), esperado) << c.texto << " box " << i + 1;
            EXPECT_EQ(e.largo[i] > 0, !esperado.empty()) << c.texto << " box " << i + 1;
        }
    }
}

TEST(Coordenadas, TheComposedTextPassesOnlyWithinItsRanges) {
    struct Caso {
        const char* texto;
        const char* compuesto;
        const char* error;
    } const casos[] = {
        {"41\xC2\xBA 07' 24.4\" N", "41\xC2\xBA 07' 24.4\" N", ""},
        {"41.1234567\xC2\xBA N", "41.1234567\xC2\xBA N", ""},
        {"41\xC2\xBA 07.407' S", "41\xC2\xBA 07.407' S", ""},
        {"90\xC2\xBA 00' 00.0\" N", "90\xC2\xBA 00' 00.0\" N", ""},
        {"90\xC2\xBA 30' 00.0\" N", "90\xC2\xBA 30' 00.0\" N", "error in coordinates (latitud)"},
        {"90.0000001\xC2\xBA S", "90.0000001\xC2\xBA S", "error in coordinates (latitud)"},
        {"180\xC2\xBA 00.001' E", "180\xC2\xBA 00.001' E", "error in coordinates (longitud)"},
        {"179\xC2\xBA 59' 59.9\" W", "179\xC2\xBA 59' 59.9\" W", ""},
        {"12\xC2\xBA 60' 00.0\" N", "12\xC2\xBA 60' 00.0\" N", "error in minutes"},
        {"12\xC2\xBA 10' 60.0\" N", "12\xC2\xBA 10' 60.0\" N", "error in seconds"},
        {"12\xC2\xBA 60.000' E", "012\xC2\xBA 60.000' E", "error in minutes"},
        {"-5\xC2\xBA 00' 00.0\" W", "-05\xC2\xBA 00' 00.0\" W", "error in coordinates (longitud)"},
        {"-3.5", "-000003", ""},
        {"190", "0000190", "error in coordinates"},
        {"abc", "0000abc", "error in coordinates"},
    };
    for (const Caso& c : casos) {
        TEntradaCoordenada e;
        Reconoce_Coordenada(DString(c.texto), kGrado, e);
        DString texto, error;
        EXPECT_EQ(Compone_Coordenada(e, kGrado, texto, error), *c.error == 0) << c.texto;
        EXPECT_STREQ(texto.c_str(), c.compuesto) << c.texto;
        EXPECT_STREQ(error.c_str(), c.error) << c.texto;
    }
}

// GeoConvert reads the degrees, minutes and seconds the boxes hold; the composed text read back by
// the coordinate reader gives the same latitude.
TEST(Coordenadas, AFormTwoEditGivesTheLatitudeGeoConvertReads) {
    ASSERT_EQ(std::system("command -v GeoConvert >/dev/null 2>&1"), 0)
        << "GeoConvert (geographiclib-tools) is missing";
    const char* const textos[] = {"41\xC2\xBA 07' 24.4\" N", "00\xC2\xBA 00' 00.1\" S",
                                  "89\xC2\xBA 59' 59.9\" N", "12\xC2\xBA 34' 56.7\" S"};
    for (const char* t : textos) {
        TEntradaCoordenada e;
        Reconoce_Coordenada(DString(t), kGrado, e);
        ASSERT_EQ(e.forma, kFormaSegundos) << t;
        // An edit through the boxes: the last digit of the seconds' tenths.
        e.valores[3] = "7";
        DString texto, error;
        ASSERT_TRUE(Compone_Coordenada(e, kGrado, texto, error)) << error.c_str();
        bool latitud = false;
        double nuestra = 0;
        ASSERT_TRUE(Lee_Grados_Texto(texto.c_str(), latitud, nuestra, error)) << error.c_str();
        EXPECT_TRUE(latitud);
        const std::string orden = std::string("echo '") + e.valores[0].c_str() + ":" + e.valores[1].c_str() +
                                  ":" + e.valores[2].c_str() + "." + e.valores[3].c_str() +
                                  Letra_Hemisferio(e) + " 0E' | GeoConvert -g -p 9";
        FILE* f = ::popen(orden.c_str(), "r");
        ASSERT_NE(f, nullptr);
        double suya = 1000, lon = 0;
        const int leidos = std::fscanf(f, "%lf %lf", &suya, &lon);
        ::pclose(f);
        ASSERT_EQ(leidos, 2) << orden;
        EXPECT_NEAR(nuestra, suya, 1e-7) << texto.c_str();
    }
}

// ---- the page ------------------------------------------------------------------------------------

class PaginaCoordenadas : public Dialogos {
  protected:
    TPageCoordinatesInputBox* Abre(const char* valor) {
        auto* p = dynamic_cast<TPageCoordinatesInputBox*>(
            fabrica_.CoordinatesInput(*app_, DString("Latitude"), DString(valor)));
        UI().ShowPage(p, nullptr);
        Avanza(50);
        return p;
    }
    void Orden(TPDAUIEngineElementPage* p, const char* comando) {
        TPDAUIEngineCommand c(p, comando);
        p->OnCommand(c);
        Avanza(20);
    }
};

// The keyboard's key of that label, below the element.
TPDAUIEngineElement* Tecla_De(TPDAUIEngineElement* e, const char* label) {
    if (!e) return nullptr;
    if (e->tag == "button" && e->label == label) return e;
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (TPDAUIEngineElement* t = Tecla_De(e->GetChildAt(i), label)) return t;
    return nullptr;
}

// The keys tapped on the page's keyboard type into the digit box that had the focus, though a
// tapped key takes the focus itself.
TEST_F(PaginaCoordenadas, TheKeyboardsTappedKeysTypeIntoTheBoxThatHadTheFocus) {
    TPageCoordinatesInputBox* p = Abre("43\xC2\xBA""44.368'N");
    ASSERT_EQ(p->Forma(), kFormaMinutos);
    for (const char* k : {"9", "1", "2"}) {
        TPDAUIEngineElement* t = Tecla_De(p->FindElementByName("kbbKeyboardBox", true), k);
        ASSERT_NE(t, nullptr) << k;
        const TRectIG r = t->GetScreenRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Ventana().Entrada_Boton(0, true, x, y);
        Ventana().Entrada_Boton(0, false, x, y);
        Avanza(50);
    }
    // Two digits fill the degrees and move on to the minutes.
    EXPECT_STREQ(p->Caja(0)->text.c_str(), "91");
    EXPECT_STREQ(p->Caja(1)->text.c_str(), "24");
}

TEST_F(PaginaCoordenadas, TypingFillsTheBoxesAndTheChecksKeepOkOff) {
    TPageCoordinatesInputBox* p = Abre("41\xC2\xBA 07' 24.4\" N");
    ASSERT_EQ(p->Forma(), kFormaSegundos);
    EXPECT_STREQ(p->FindElementByName("lblUnit1", true)->label.c_str(), "\xC2\xBA");
    EXPECT_TRUE(p->FindElementByName("cbbDirection", true)->visible);
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);
    // Two digits fill box 1 and move on to box 2, whose minutes of 61 fail.
    Orden(p, "key52");
    Orden(p, "key53");
    EXPECT_STREQ(p->Caja(0)->text.c_str(), "45");
    EXPECT_EQ(p->focused, p->Caja(1));
    Orden(p, "key54");
    Orden(p, "key49");
    EXPECT_STREQ(p->Caja(1)->text.c_str(), "61");
    EXPECT_STREQ(p->error.c_str(), "error in minutes");
    EXPECT_STREQ(p->FindElementByName("lblTitle", true)->label.c_str(), "Latitude(error in minutes)");
    EXPECT_FALSE(p->FindElementByName("btnOk", true)->enabled);
    Orden(p, "ok");
    EXPECT_FALSE(p->markedForClosing);
    // Back to box 2 and 5 over its first place: 51 passes.
    Orden(p, "left");
    Orden(p, "left");
    EXPECT_EQ(p->Caja(1)->cursor, 0);
    Orden(p, "key53");
    EXPECT_TRUE(p->error.IsEmpty());
    Orden(p, "ok");
    EXPECT_TRUE(p->markedForClosing);
    EXPECT_STREQ(p->result.c_str(), "45\xC2\xBA 51' 24.4\" N");
}

TEST_F(PaginaCoordenadas, AnUnrecognisedTextOpensOneBoxThatMustHoldANumber) {
    TPageCoordinatesInputBox* p = Abre("somewhere");
    EXPECT_EQ(p->Forma(), kFormaValor);
    EXPECT_TRUE(p->Caja(0)->visible);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(p->Caja(i)->visible) << i;
    EXPECT_FALSE(p->FindElementByName("cbbDirection", true)->visible);
    EXPECT_FALSE(p->FindElementByName("btnOk", true)->enabled);
    for (const char* k : {"key49", "key50", "key51", "key52", "key53", "key54", "key55"}) Orden(p, k);
    EXPECT_STREQ(p->Caja(0)->text.c_str(), "1234567");
    EXPECT_STREQ(p->error.c_str(), "error in coordinates");
    p->Caja(0)->text = "0000045";
    Orden(p, "refreshButtons");
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);
    EXPECT_STREQ(p->result.c_str(), "0000045");
}

}  // namespace
