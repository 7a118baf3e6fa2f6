// The JSON reader: the documented leniencies and edge cases, agreement with python3's json module on
// generated texts, and bounded nesting.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "comms/web/json.h"
#include "comms/web/tests/servidor_prueba.h"

namespace {
std::string Hex(const DString& s) {
    static const char k[] = "0123456789abcdef";
    std::string r;
    for (const char* c = s.c_str(); *c; ++c) {
        unsigned char b = static_cast<unsigned char>(*c);
        r += k[b >> 4];
        r += k[b & 15];
    }
    return r;
}
}  // namespace

TEST(Json, DocumentedCases) {
    struct Caso {
        const char* texto;
        bool ok;
    } casos[] = {
        {"{}", true},           {" {}", false},       {"{} trailing", true},
        {"[1,]", false},        {"[]", true},         {"[ 1 , 2 ]", true},
        {"{\"a\" : 1 }", true}, {"{\"a\" 1}", false}, {"{a:1}", false},
        {"[00]", false},        {"nullx", true},      {"\"cut", true},
        {"[\"cut", false},      {"-", true},          {"", false},
        {"{\"a\":1,}", false},  {"[1 2]", false},     {"x", false},
        {"{\"a\":[}", false},
    };
    for (auto& c : casos) {
        CJSON j;
        EXPECT_EQ(j.Parse(DString(c.texto)), c.ok) << c.texto;
    }
}

TEST(Json, ValuesAndLookup) {
    CJSON j;
    ASSERT_TRUE(
        j.Parse(DString("{\"Name\":\"A\",\"name\":\"B\",\"n\":1.5e2,\"neg\":-2.7,\"big\":12345678901,"
                        "\"huge\":1e300,\"one\":1,\"t\":true,\"f\":false,\"z\":null,"
                        "\"u\":\"\\u00e9\\u20ac\\n\\\"\\/x\",\"list\":[1,\"two\",[3]],\"frac\":-.5}")));
    EXPECT_STREQ(j.Texto_Miembro("NAME").c_str(), "A");
    EXPECT_EQ(j.Real_Miembro("n"), 150.0);
    EXPECT_EQ(j.Entero_Miembro("n"), 150);
    EXPECT_EQ(j.Entero_Miembro("neg"), -2);
    EXPECT_EQ(j.Entero64_Miembro("big"), 12345678901LL);
    // Out of range numbers clamp.
    EXPECT_EQ(j.Entero_Miembro("big"), 2147483647);
    EXPECT_EQ(j.Entero64_Miembro("huge"), INT64_MAX - 1023);
    EXPECT_TRUE(j.Es_Verdadero("t"));
    EXPECT_EQ(j.Entero_Miembro("t"), 1);
    EXPECT_FALSE(j.Es_Verdadero("one"));
    EXPECT_FALSE(j.Es_Verdadero("f"));
    EXPECT_FALSE(j.Es_Verdadero("missing"));
    EXPECT_EQ(Hex(j.Texto_Miembro("u")), "c3a9e282ac0a222f78");
    // A pair of escapes is one four-byte character; a lone half becomes the replacement character.
    CJSON k;
    ASSERT_TRUE(k.Parse(DString("{\"p\":\"\\ud83d\\ude00\",\"alto\":\"\\ud83dx\",\"bajo\":\"\\ude00\"}")));
    EXPECT_EQ(Hex(k.Texto_Miembro("p")), "f09f9880");
    EXPECT_EQ(Hex(k.Texto_Miembro("alto")), "efbfbd78");
    EXPECT_EQ(Hex(k.Texto_Miembro("bajo")), "efbfbd");
    EXPECT_EQ(j.Real_Miembro("frac"), -0.5);
    // Absent members give their defaults, and never a null text.
    EXPECT_NE(j.Texto_Miembro("missing").c_str(), nullptr);
    EXPECT_STREQ(j.Texto_Miembro("missing").c_str(), "");
    EXPECT_STREQ(j.Texto_Miembro("n").c_str(), "");
    EXPECT_EQ(j.Entero_Miembro("u"), 0);
    CJSON* l = j.Busca_Miembro("LIST");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Num_Elementos(), 3);
    EXPECT_EQ(l->Elemento(-5)->integer, 1);
    EXPECT_STREQ(l->Elemento(1)->Texto().c_str(), "two");
    EXPECT_EQ(l->Elemento(2)->Num_Elementos(), 1);
    EXPECT_EQ(l->Elemento(3), nullptr);
    EXPECT_EQ(j.Num_Elementos(), 0);
    EXPECT_EQ(j.Elemento(0), nullptr);
    EXPECT_EQ(l->Busca_Miembro("x"), nullptr);
    EXPECT_EQ(l->Elemento(1)->previous, l->Elemento(0));

    // Builders.
    EXPECT_TRUE(l->Anade_Elemento(CJSON::Crea_Texto("four")));
    EXPECT_EQ(l->Num_Elementos(), 4);
    EXPECT_TRUE(j.Anade_Texto("added", "v"));
    EXPECT_TRUE(j.Anade_Verdadero("flag"));
    EXPECT_STREQ(j.Texto_Miembro("ADDED").c_str(), "v");
    EXPECT_TRUE(j.Es_Verdadero("flag"));
    EXPECT_FALSE(l->Anade_Texto("x", "y"));
    CJSON* suelto = CJSON::Crea_Objeto();
    EXPECT_FALSE(l->Elemento(0)->Anade_Elemento(suelto));
    delete suelto;
    j.Libera();
    EXPECT_EQ(j.child, nullptr);
}

TEST(Json, DeepNestingFailsCleanly) {
    CJSON j;
    EXPECT_FALSE(j.Parse(DString(std::string(100000, '[').c_str())));
    j.Libera();
    std::string bien = std::string(256, '[') + std::string(256, ']');
    EXPECT_TRUE(j.Parse(DString(bien.c_str())));
    std::string mal = std::string(257, '[') + std::string(257, ']');
    CJSON k;
    EXPECT_FALSE(k.Parse(DString(mal.c_str())));
    std::string objetos;
    for (int i = 0; i < 100000; ++i) objetos += "{\"a\":";
    CJSON o;
    EXPECT_FALSE(o.Parse(DString(objetos.c_str())));
    // A long flat list is no depth.
    std::string plano = "[";
    for (int i = 0; i < 200000; ++i) plano += "1,";
    plano += "1]";
    CJSON p;
    ASSERT_TRUE(p.Parse(DString(plano.c_str())));
    EXPECT_EQ(p.Num_Elementos(), 200001);
}

namespace {

// Random valid JSON texts (surrogates only in pairs, no NUL, unique keys).
struct Generador {
    std::mt19937 rng{20261217};
    int R(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    std::string Cadena() {
        std::string s = "\"";
        int n = R(8);
        for (int i = 0; i < n; ++i) {
            switch (R(7)) {
                case 0:
                    s += static_cast<char>('a' + R(26));
                    break;
                case 1:
                    s += "\\n";
                    break;
                case 2:
                    s += "\\\"";
                    break;
                case 3: {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", 1 + R(0xD7FF));
                    s += b;
                    break;
                }
                case 4:
                    s += "\xC3\xB1";
                    break;
                case 5: {
                    char b[16];
                    std::snprintf(b, sizeof b, "\\u%04x\\u%04x", 0xD800 + R(0x400), 0xDC00 + R(0x400));
                    s += b;
                    break;
                }
                default:
                    s += "\\/";
                    break;
            }
        }
        return s + "\"";
    }
    std::string Numero() {
        std::string s = R(3) == 0 ? "-" : "";
        s += R(4) == 0 ? "0" : std::to_string(1 + R(999999));
        if (R(2)) s += "." + std::to_string(R(100000));
        if (R(3) == 0) s += std::string(R(2) ? "e" : "E") + (R(2) ? "-" : "+") + std::to_string(R(30));
        return s;
    }
    std::string Valor(int nivel) {
        int k = R(nivel > 4 ? 5 : 7);
        const char* blanco[] = {"", " ", "\n", "\t "};
        switch (k) {
            case 0:
                return "true";
            case 1:
                return "null";
            case 2:
                return Cadena();
            case 3:
                return Numero();
            case 4:
                return "false";
            case 5: {
                std::string s = "[";
                int n = R(5);
                for (int i = 0; i < n; ++i)
                    s += (i ? "," : "") + std::string(blanco[R(4)]) + Valor(nivel + 1) + blanco[R(4)];
                return s + "]";
            }
            default: {
                std::string s = "{";
                int n = R(5);
                for (int i = 0; i < n; ++i)
                    s += (i ? "," : "") + std::string(blanco[R(4)]) + "\"k" + std::to_string(i) + "\"" +
                         blanco[R(4)] + ":" + blanco[R(4)] + Valor(nivel + 1);
                return s + "}";
            }
        }
    }
};

void Hojas(const CJSON& n, const std::string& ruta, std::ostringstream& o) {
    switch (n.kind) {
        case CJSON::Verdadero:
            o << ruta << "\ttrue\t\n";
            break;
        case CJSON::Falso:
            o << ruta << "\tfalse\t\n";
            break;
        case CJSON::Nulo:
            o << ruta << "\tnull\t\n";
            break;
        case CJSON::Numero:
            o << ruta << "\tnumber\t" << n.real << "\n";
            break;
        case CJSON::Texto_:
            o << ruta << "\tstring\t" << Hex(n.text) << "\n";
            break;
        default: {
            int k = 0;
            for (CJSON* c = n.child; c; c = c->next) ++k;
            o << ruta << (n.kind == CJSON::Array ? "\tarray\t" : "\tobject\t") << k << "\n";
            int i = 0;
            for (CJSON* c = n.child; c; c = c->next, ++i)
                Hojas(*c, ruta + "/" + (n.kind == CJSON::Array ? std::to_string(i) : Hex(c->name)), o);
        }
    }
}

}  // namespace

TEST(Json, AgreesWithPython) {
    TCarpetaTemporal dir;
    Generador g;
    std::vector<std::string> textos;
    std::string fichero;
    for (int i = 0; i < 300; ++i) {
        std::string t = g.Valor(0);
        for (char& c : t)
            if (c == '\n') c = ' ';
        textos.push_back(t);
        fichero += t + "\n";
    }
    dir.Escribe("in.txt", fichero);
    int estado = 0;
    std::string salida =
        Ejecuta_Orden("python3 '" QUORV_TEST_DATA "/json_valores.py' '" + dir.Ruta("in.txt") + "'", &estado);
    ASSERT_EQ(estado, 0) << "python3 is needed to judge the reader";
    std::istringstream py(salida);
    for (size_t i = 0; i < textos.size(); ++i) {
        std::string esperado, linea;
        std::vector<std::string> lineas;
        while (std::getline(py, linea) && linea != "--") lineas.push_back(linea);
        CJSON j;
        ASSERT_TRUE(j.Parse(DString(textos[i].c_str()))) << textos[i];
        std::ostringstream o;
        o.precision(17);
        Hojas(j, "", o);
        std::istringstream nuestro(o.str());
        size_t k = 0;
        while (std::getline(nuestro, linea)) {
            ASSERT_LT(k, lineas.size()) << textos[i];
            const std::string& e = lineas[k++];
            size_t t1 = e.find('\t'), t2 = e.find('\t', t1 + 1);
            size_t m1 = linea.find('\t'), m2 = linea.find('\t', m1 + 1);
            ASSERT_EQ(linea.substr(0, m2), e.substr(0, t2)) << textos[i];
            if (e.substr(t1 + 1, t2 - t1 - 1) == "number") {
                double a = std::stod(e.substr(t2 + 1)), b = std::stod(linea.substr(m2 + 1));
                EXPECT_NEAR(a, b, std::fabs(a) * 1e-13) << textos[i];
            } else {
                EXPECT_EQ(linea.substr(m2 + 1), e.substr(t2 + 1)) << textos[i];
            }
        }
        EXPECT_EQ(k, lineas.size()) << textos[i];
    }
}
