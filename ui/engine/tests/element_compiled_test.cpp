// The element's compiled record (head and common part, byte for byte), reading it back at other
// scales and from cut streams, and the element factory with its registered classes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/files/fichero_kvx_datos.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

std::string Golden(const char* nombre) {
    std::ifstream f(std::string(QUORV_TEST_DATA) + "/golden/" + nombre, std::ios::binary);
    EXPECT_TRUE(f.good()) << nombre;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class UICompilado : public ::testing::Test {
  protected:
    UICompilado() {
        ResetPDAUIEngineSkinSettings();
        TPDAUIEngineElement::ClearRegisteredTags();
    }
    ~UICompilado() override {
        ResetPDAUIEngineSkinSettings();
        TPDAUIEngineElement::ClearRegisteredTags();
    }
    static void Escala(float s) { GetPDAUIEngineSkinSettings()->scale = s; }

    // The element's record at the present scale.
    static std::string Escribe(TPDAUIEngineElement& e) {
        TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 100);
        e.WriteCompiled(f);
        int n = 0;
        char* datos = f.Cierra_Retornando_Ptr(n);
        std::string s(datos, static_cast<size_t>(n));
        delete[] datos;
        return s;
    }
    // Reads the record's common part (after the head) into a new element; answers whether the
    // stream stayed sound.
    bool Lee(const std::string& bytes, TElementoPrueba& e, TPDAUIEngineElementPage* pagina = nullptr) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), static_cast<int>(bytes.size()));
        char marca = 0;
        DString tag;
        f >> marca >> tag;
        e.tag = tag;
        e.Load(&motor, pagina, pagina, nullptr, &f);
        return !f.Error_Lectura();
    }

    TMotorPrueba motor;
};

TEST_F(UICompilado, AllDefaultsMatchTheGoldenRecord) {
    TElementoPrueba e;
    e.tag = "label";
    const std::string r = Escribe(e);
    const std::string golden = Golden("elemento_defecto.cpage");
    ASSERT_EQ(r.size(), golden.size());
    EXPECT_TRUE(r == golden);
    // Marker, maximum sizes, colspan, rowspan, visible, enabled, isClickable, the popup flag.
    EXPECT_EQ(r[0], '*');
    int32_t maximo = 0;
    std::memcpy(&maximo, r.data() + 36, 4);
    EXPECT_EQ(maximo, 5000);
    std::memcpy(&maximo, r.data() + 40, 4);
    EXPECT_EQ(maximo, 5000);
    EXPECT_EQ(std::string(r.data() + 305, 5), std::string("\1\1\0\1\1", 5));
    EXPECT_EQ(r[330], 1);
    EXPECT_EQ(r[334], 1);
    // An empty label is the three bytes 0, 0, 0.
    EXPECT_EQ(std::string(r.data() + 313, 3), std::string(3, '\0'));

    TElementoPrueba otro;
    ASSERT_TRUE(Lee(r, otro));
    EXPECT_TRUE(Escribe(otro) == golden);
}

TEST_F(UICompilado, ScaledValuesAndNames) {
    struct Caso {
        float escribe, lee;
        int ancho, borde, relleno, fuente;
        int ancho_leido, borde_leido, relleno_leido, fuente_leida;
    };
    const Caso casos[] = {
        {1.5f, 1.5f, 30, 3, 6, 15, 30, 3, 6, 15},
        {1.5f, 1.0f, 30, 3, 6, 15, 20, 2, 4, 10},
        {2.0f, 2.0f, 31, 3, 5, 15, 30, 2, 4, 14},
        {1.0f, 1.0f, 10, 300, 200, 15, 10, 44, -56, 15},  // one byte each: 300 and 200 do not survive
    };
    for (const Caso& c : casos) {
        Escala(c.escribe);
        TElementoPrueba e;
        e.tag = "box";
        e.name = "caja";
        e.width = c.ancho;
        e.borders[kEstadoFocus].width = c.borde;
        e.padding.top = c.relleno;
        e.image = "icons\\btn.bmp";
        e.backgrounds[kEstadoPressed].imageName = "bg.bmp.bmp";
        e.backgrounds[kEstadoHover].imageName = "UP.BMP";
        e.label = "Hello";
        e.clase = "titulo";
        e.timerInterval = 250;
        e.visible = false;
        e.isFocusable = true;
        e.font.size = c.fuente;
        const std::string r = Escribe(e);
        Escala(c.lee);
        TElementoPrueba l;
        ASSERT_TRUE(Lee(r, l));
        EXPECT_STREQ(l.tag.c_str(), "box");
        EXPECT_STREQ(l.name.c_str(), "caja");
        EXPECT_EQ(l.width, c.ancho_leido) << c.escribe << " " << c.lee;
        EXPECT_EQ(l.borders[kEstadoFocus].width, c.borde_leido) << c.escribe << " " << c.lee;
        EXPECT_EQ(l.padding.top, c.relleno_leido) << c.escribe << " " << c.lee;
        EXPECT_STREQ(l.image.c_str(), "icons\\btn.cbmp");
        EXPECT_STREQ(l.backgrounds[kEstadoPressed].imageName.c_str(), "bg.cbmp.cbmp");
        EXPECT_STREQ(l.backgrounds[kEstadoHover].imageName.c_str(), "UP.BMP");
        EXPECT_STREQ(l.label.c_str(), "Hello");
        EXPECT_STREQ(l.clase.c_str(), "titulo");
        EXPECT_EQ(l.timerInterval, 250u);
        EXPECT_FALSE(l.visible);
        EXPECT_TRUE(l.isFocusable);
        // The font size is stored at the design size like every other pixel size.
        EXPECT_EQ(l.font.size, c.fuente_leida) << c.escribe << " " << c.lee;
        EXPECT_EQ(e.font.size, c.fuente);
        // The element keeps its ".bmp" names.
        EXPECT_STREQ(e.image.c_str(), "icons\\btn.bmp");
    }
}

TEST_F(UICompilado, BackgroundBitmapsComeFromThePage) {
    TElementoPrueba e;
    e.backgrounds[kEstadoNormal].kind = kFondoBitmap;
    e.backgrounds[kEstadoNormal].imageName = "fondo.png";
    const std::string r = Escribe(e);
    TPDAUIEngineElementPage pagina;
    TElementoPrueba l;
    ASSERT_TRUE(Lee(r, l, &pagina));
    // The page's own resource manager finds no skin bitmaps yet: the pointer stays null.
    EXPECT_EQ(l.backgrounds[kEstadoNormal].bitmap, nullptr);
    EXPECT_STREQ(l.backgrounds[kEstadoNormal].imageName.c_str(), "fondo.png");
    EXPECT_EQ(l.page, &pagina);
}

TEST_F(UICompilado, ACutRecordFailsCleanly) {
    TElementoPrueba e;
    e.tag = "label";
    e.name = "nombre";
    e.label = "una etiqueta";
    e.width = 40;
    e.colspan = 3;
    const std::string r = Escribe(e);
    // Cut inside the width, inside the label and just before the last byte; and a text whose
    // length runs past the end.
    const size_t etiqueta = r.find("una etiqueta");
    ASSERT_NE(etiqueta, std::string::npos);
    struct Caso {
        std::string bytes;
        bool ancho, colspan, etiqueta;
    };
    std::string largo = r.substr(0, etiqueta - 2) + std::string("\xff\x7f", 2) + "una";
    const Caso casos[] = {
        {r.substr(0, 9 + 9 + 10), false, false, false},
        {r.substr(0, etiqueta + 4), true, true, false},
        {largo, true, true, false},
        {r.substr(0, r.size() - 1), true, true, true},
    };
    for (const Caso& c : casos) {
        TElementoPrueba l;
        EXPECT_FALSE(Lee(c.bytes, l)) << c.bytes.size();
        EXPECT_STREQ(l.name.c_str(), "nombre");
        EXPECT_EQ(l.width, c.ancho ? 40 : 0) << c.bytes.size();
        EXPECT_EQ(l.colspan, c.colspan ? 3 : 1) << c.bytes.size();
        EXPECT_STREQ(l.label.c_str(), c.etiqueta ? "una etiqueta" : "") << c.bytes.size();
        // Fields not reached keep their defaults.
        EXPECT_EQ(l.maximumWidth, c.ancho ? 5000 : 5000);
        EXPECT_TRUE(l.isClickable);
        EXPECT_FALSE(l.avoidPaddingRescale);
    }
}

class TEtiqueta : public TElementoPrueba {};
class TCaja : public TElementoPrueba {};

TEST_F(UICompilado, TheFactory) {
    ASSERT_TRUE(TPDAUIEngineElement::RegisterTag(
        "label", [] { return static_cast<TPDAUIEngineElement*>(new TEtiqueta); }));
    ASSERT_TRUE(
        TPDAUIEngineElement::RegisterTag("box", [] { return static_cast<TPDAUIEngineElement*>(new TCaja); }));
    EXPECT_FALSE(TPDAUIEngineElement::RegisterTag(
        "usercontrolX", [] { return static_cast<TPDAUIEngineElement*>(new TCaja); }));
    EXPECT_FALSE(
        TPDAUIEngineElement::RegisterTag("", [] { return static_cast<TPDAUIEngineElement*>(new TCaja); }));

    static std::vector<std::string> pedidos;
    pedidos.clear();
    motor.callbacks.createUserControl = [](void*, const char* tag) -> TPDAUIEngineElement* {
        pedidos.push_back(tag);
        auto* e = new TElementoPrueba;
        e->name = "brujula";
        return e;
    };
    motor.elementCounter = 6;
    std::unique_ptr<TPDAUIEngineElement> a(TPDAUIEngineElement::CreateByTag(&motor, "label"));
    ASSERT_NE(dynamic_cast<TEtiqueta*>(a.get()), nullptr);
    EXPECT_STREQ(a->name.c_str(), "label7");
    EXPECT_STREQ(a->tag.c_str(), "label");
    std::unique_ptr<TPDAUIEngineElement> b(TPDAUIEngineElement::CreateByTag(&motor, "box"));
    ASSERT_NE(dynamic_cast<TCaja*>(b.get()), nullptr);
    EXPECT_STREQ(b->name.c_str(), "box8");
    // A user control keeps its own name but counts.
    std::unique_ptr<TPDAUIEngineElement> u(
        TPDAUIEngineElement::CreateByTag(&motor, "usercontrol/usercontrolCompass"));
    ASSERT_NE(u, nullptr);
    EXPECT_STREQ(u->name.c_str(), "brujula");
    EXPECT_EQ(motor.elementCounter, 9);
    std::unique_ptr<TPDAUIEngineElement> u2(TPDAUIEngineElement::CreateByTag(&motor, "usercontrol"));
    EXPECT_EQ(pedidos, (std::vector<std::string>{"usercontrol/usercontrolCompass", "usercontrol"}));
    // Unknown tags, a capital letter, a tag that only contains "usercontrol": nothing, no count.
    for (const char* t : {"Label", "myusercontrol", "button", ""})
        EXPECT_EQ(TPDAUIEngineElement::CreateByTag(&motor, t), nullptr) << t;
    EXPECT_EQ(motor.elementCounter, 10);
    motor.callbacks.createUserControl = nullptr;
    EXPECT_EQ(TPDAUIEngineElement::CreateByTag(&motor, "usercontrolX"), nullptr);

    // A clone is a new element of the same class with the source's values, no parent and id 0.
    TEtiqueta origen;
    TCaja padre;
    origen.Load(&motor, nullptr, &padre, nullptr);
    origen.tag = "label";
    origen.name = "titulo";
    origen.label = "Hola";
    std::unique_ptr<TPDAUIEngineElement> c(origen.Clone());
    ASSERT_NE(dynamic_cast<TEtiqueta*>(c.get()), nullptr);
    EXPECT_STREQ(c->name.c_str(), "titulo");
    EXPECT_STREQ(c->label.c_str(), "Hola");
    EXPECT_EQ(c->parent, nullptr);
    EXPECT_EQ(c->id, 0);
    origen.tag = "button";
    EXPECT_EQ(origen.Clone(), nullptr);
}

}  // namespace
