// The language definition on a small set of sections: parse errors, variants, references, the
// activation mask, missing lines and the cache.
#include <sys/stat.h>
#include <utime.h>

#include "settings/lang/idioma_def.h"
#include "settings/tests/idioma_prueba.h"

namespace {

// Sections A, B and two plain ones, the engine's sub-languages, UTF-8 texts.
class TIdiomaDefPrueba : public TIdiomaDef {
  public:
    explicit TIdiomaDefPrueba(const std::string& f) : TIdiomaDef(f.c_str()) {}
    bool Init2(int idioma, DString& error, int primario, int secundario) override {
        TIdiomaDef::Init2(idioma, error, primario, secundario);
        if (!Loaded()) {
            secciones_Anyade(seccion_A);
            secciones_Anyade(uno);
            secciones_Anyade(dos);
        }
        seccion_A.codepage_forzada = 65001;
        return Lee_Publica(error, true);
    }
    TIdiomaSeccion uno{"Uno", 'B'};
    TIdiomaSeccion dos{"Dos", 'C'};
};

const char* kBase =
    "[Idiomas]\r\n\"English|eng|65001\"\r\n\"Second|sec\"\r\nFINIDIOMA\r\n"
    "[Uno]\r\nnumero=3\r\n\"zero\"\r\n\"cero\"\r\nFINIDIOMA\r\nL1\r\n\"one {C0}\"\r\n\"uno "
    "{C0}\"\r\nFINIDIOMA\r\n"
    "\"two\"\r\nFINIDIOMA\r\n"
    "[Dos]\r\nnumero=1\r\n\"dos zero\"\r\n\"dos cero\"\r\nFINIDIOMA\r\n";

class IdiomaDef : public IdiomaPrueba {
  protected:
    std::string Fichero(const std::string& texto) {
        Escribe_UTF16(Ruta("idioma.def"), texto);
        return Ruta("idioma.def");
    }
    // Reads the text as the language file; the error text, or "" on success.
    std::string Error_De(const std::string& texto) {
        TIdiomaDefPrueba d(Fichero(texto));
        DString e;
        bool ok = d.Init2(0, e, 4, 1);
        std::remove(Cache().c_str());
        return ok ? std::string() : std::string(e.c_str());
    }
    static std::string Cambia(std::string t, const std::string& de, const std::string& a) {
        size_t p = t.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        return p == std::string::npos ? t : t.replace(p, de.size(), a);
    }
};

TEST_F(IdiomaDef, LeeSeccionesYColumnas) {
    TIdiomaDefPrueba d(Fichero(kBase));
    DString e;
    ASSERT_TRUE(d.Init2(1, e, 4, 1)) << e.c_str();
    EXPECT_EQ(d.Numero_Idiomas(), 2);
    EXPECT_EQ(d.Nombre_Idioma(1), "Second");
    EXPECT_EQ(d.seccion_A.Codigo(), "sec");
    EXPECT_EQ(d.uno[0], "cero");
    EXPECT_EQ(d.uno[1], "uno {C0}");
    EXPECT_EQ(d.uno[2], "two");  // one column only: the first one serves every language
    EXPECT_EQ(d.dos[0], "dos cero");
    EXPECT_EQ(d.uno.Letra(), 'B');
    EXPECT_EQ(d.Seccion_Letra('C'), &d.dos);
}

TEST_F(IdiomaDef, ErroresPalabraPorPalabra) {
    struct Caso {
        std::string de, a, error;
    } casos[] = {
        {"[Uno]", "[Otro]", "Error, en IDIOMA, linea 'Otro' Deberia ser [Uno]"},
        {"[Uno]", "Uno", "Error, en IDIOMA, linea 'Uno' Deberia ser [Uno]"},
        {"[Dos]", "[Dos] tail]", ""},  // cut at its first "]": the right title
        {"numero=3", "count=3", "Error, en IDIOMA, linea 'count=3' Deberia ser 'numero='"},
        {"numero=3", "numero=", "Error en IDIOMA.DEF, numero= VACIO! "},
        {"L1\r\n", "=L1\r\n", "Error, en IDIOMA, linea '' NO deberia tener un = "},
        {"\"Second|sec\"", "\"Second\"", "Error en IDIOMA.DEF, seccion inicial de Idiomas, falta |"},
        {"[Dos]", "[Uno]", "Error, en IDIOMA, linea 'Uno' Deberia ser [Dos]"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Error_De(Cambia(kBase, c.de, c.a)), c.error) << c.a;
    EXPECT_EQ(Error_De(Cambia(kBase, "L1\r\n", "LA=BEL\r\n")), "");
    // A count beyond what the file can hold is refused before any line is made.
    EXPECT_NE(Error_De(Cambia(kBase, "numero=1", "numero=30000")).find("more lines than the file holds"),
              std::string::npos);
}

TEST_F(IdiomaDef, CambioSinAnyadirLineas) {
    TIdiomaDefPrueba d(Fichero(kBase));
    DString e;
    ASSERT_TRUE(d.Init2(0, e, 4, 1));
    // A section that grows on a reading that may not add lines fails, and the texts stay.
    Fichero(Cambia(kBase, "numero=1\r\n\"dos zero\"\r\n\"dos cero\"\r\nFINIDIOMA\r\n",
                   "numero=2\r\n\"a\"\r\nFINIDIOMA\r\n\"b\"\r\nFINIDIOMA\r\n"));
    std::remove(Cache().c_str());
    EXPECT_FALSE(d.Cambia_Idioma(1));
    EXPECT_EQ(d.Idioma(), 0);
    EXPECT_EQ(d.dos[0], "dos zero");
}

TEST_F(IdiomaDef, VariantesDeSubIdioma) {
    struct Caso {
        const char* texto;
        int p, s;
        const char* resultado;
    } casos[] = {
        {"<4/four><1/one><//default>", 4, 1, "four"},     {"<4/four><1/one><//default>", 2, 1, "one"},
        {"<4/four><1/one><//default>", 2, -1, "default"}, {"<///def> <4/four>", 4, 1, "/def four"},
        {"a <b> c <4/x", 4, 1, "a <b> c <4/x"},           {"<4/>end", 4, -1, "end"},
    };
    for (const Caso& c : casos) {
        TIdiomaLinea l(c.texto);
        l.Sustituye_SubIdioma(c.p, c.s);
        EXPECT_STREQ(l.cc_str(), c.resultado) << c.texto << " " << c.p << " " << c.s;
    }
}

TEST_F(IdiomaDef, Referencias) {
    TIdiomaDefPrueba d(Fichero(Cambia(kBase, "\"two\"", "\"x{B2}y\"")));
    DString e;
    ASSERT_TRUE(d.Init2(0, e, 4, 1));
    struct Caso {
        const char* texto;
        const char* resultado;
    } casos[] = {
        {"{#}", "0"},
        {"{B0} and {C0}", "zero and dos zero"},
        {"{B1}", "one dos zero"},    // references inside a replacement too
        {"{C9} {B0}", "{C9} {B0}"},  // a missing line stops the replacement
        {"{B0} {Z1} {B0}", "zero {Z1} {B0}"},
        {"no braces", "no braces"},
        {"{B0", "{B0"},
    };
    for (const Caso& c : casos) {
        DString t(c.texto);
        d.Sustituye_Id_Idioma(t);
        EXPECT_STREQ(t.c_str(), c.resultado) << c.texto;
    }
    // A text that refers to itself expands a bounded number of times and returns.
    DString t("{B2}");
    d.Sustituye_Id_Idioma(t);
    EXPECT_EQ(std::string(t.c_str()).rfind("xx", 0), 0u);
    EXPECT_LE(t.strlen(), TIdiomaDef::kMaxSustituciones * 2 + 4);

    EXPECT_STREQ(d.Sustituye_Id_Idioma_Fast("see {C0} and {B0}"), "dos zero");
    EXPECT_EQ(d.Sustituye_Id_Idioma_Fast("} {C0}"), nullptr);
    EXPECT_EQ(d.Sustituye_Id_Idioma_Fast("{C7}"), nullptr);
    EXPECT_EQ(d.Sustituye_Id_Idioma_Fast("{#}"), nullptr);
}

TEST_F(IdiomaDef, MascaraYLineaQueFalta) {
    std::string cuatro =
        Cambia(kBase, "\"Second|sec\"", "\"Second|sec\"\r\n\"Third|thi\"\r\n\"Fourth|fou\"\r\n\"Fifth|fif\"");
    TIdiomaDefPrueba d(Fichero(cuatro));
    DString e;
    ASSERT_TRUE(d.Init2(0, e, 4, 1));
    d.seccion_A.Activa_Idiomas("");
    EXPECT_EQ(d.Nombre_Idioma(2), "Third");
    d.seccion_A.Activa_Idiomas("1101");
    EXPECT_EQ(d.Nombre_Idioma(0), "English");
    EXPECT_EQ(d.Nombre_Idioma(1), "Second");
    EXPECT_EQ(d.Nombre_Idioma(2), "");
    EXPECT_EQ(d.Nombre_Idioma(3), "Fourth");
    EXPECT_EQ(d.Nombre_Idioma(4), "");

    EXPECT_EQ(d.dos[7], "_???_");
    EXPECT_EQ(d.uno[-1], "_???_");
    EXPECT_TRUE(Log_Contiene("Error in IDIOMA.DEF. C7"));
    EXPECT_TRUE(Log_Contiene("Error in IDIOMA.DEF. B-1"));
    // Only the first error of a run is shown.
    EXPECT_EQ(Cajas_Mostradas(), std::vector<std::string>{"Idioma: Error in IDIOMA.DEF. C7"});
    d.uno.Modifica_Linea(5, "x");
    EXPECT_TRUE(Log_Contiene("Error in IDIOMA.DEF. B5"));
    d.uno.Modifica_Linea(0, "changed");
    EXPECT_EQ(d.uno[0], "changed");
}

TEST_F(IdiomaDef, CacheEscritaReusadaYRehecha) {
    std::string f = Fichero(kBase);
    {
        TIdiomaDefPrueba d(f);
        DString e;
        ASSERT_TRUE(d.Init2(0, e, 4, 1));
        EXPECT_FALSE(Log_Contiene("FAST LEIDO OK!!"));
    }
    std::string cache = Contenido(Cache());
    ASSERT_GT(cache.size(), 32u);
    EXPECT_EQ(cache.substr(0, 4), std::string("\xFE\0\0\0", 4));
    EXPECT_EQ(cache.substr(24, 4), std::string("\xE9\xFD\0\0", 4));  // 65001
    auto Lee = [&](int idioma) {
        Vacia_Log();
        TIdiomaDefPrueba d(f);
        DString e;
        EXPECT_TRUE(d.Init2(idioma, e, 4, 1)) << e.c_str();
        return std::string(d.uno[0].c_str()) + (Log_Contiene("FAST LEIDO OK!! ") ? " fast" : " file");
    };
    EXPECT_EQ(Lee(0), "zero fast");
    // Another language is not in this cache: the file is read and the cache rewritten.
    EXPECT_EQ(Lee(1), "cero file");
    EXPECT_EQ(Lee(1), "cero fast");
    // A change of size, and a same-size edit of another time, make the cache stale.
    struct stat st;
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    Fichero(Cambia(kBase, "\"cero\"", "\"nada\""));
    struct utimbuf igual = {st.st_atime, st.st_mtime};
    ASSERT_EQ(utime(f.c_str(), &igual), 0);
    EXPECT_EQ(Lee(1), "cero fast");  // same size and time: the edit cannot be told
    struct utimbuf otra = {st.st_atime, st.st_mtime - 100};
    ASSERT_EQ(utime(f.c_str(), &otra), 0);
    EXPECT_EQ(Lee(1), "nada file");
    Fichero(Cambia(kBase, "\"cero\"", "\"ceros\""));
    EXPECT_EQ(Lee(1), "ceros file");
    // Without the language file a cache of another language is still taken.
    std::remove(f.c_str());
    EXPECT_EQ(Lee(0), "ceros fast");
}

TEST_F(IdiomaDef, CacheCorruptaSeIgnora) {
    std::string f = Fichero(kBase);
    {
        TIdiomaDefPrueba d(f);
        DString e;
        ASSERT_TRUE(d.Init2(0, e, 4, 1));
    }
    const std::string buena = Contenido(Cache());
    std::vector<std::string> malas = {
        buena.substr(0, buena.size() - 3),      // cut
        buena.substr(0, 20),                    // cut in the header
        std::string("\xFD") + buena.substr(1),  // marker
        buena.substr(0, buena.size() - 9) + "2.718281" + std::string(1, '\0'),
        "",
    };
    std::string largo = buena;
    largo[32] = '\xFF';  // a keyboard text longer than the file
    largo[33] = '\x7F';
    malas.push_back(largo);
    for (size_t i = 0; i < malas.size(); ++i) {
        Escribe(Cache(), malas[i]);
        Vacia_Log();
        TIdiomaDefPrueba d(f);
        DString e;
        EXPECT_TRUE(d.Init2(0, e, 4, 1)) << i;
        EXPECT_FALSE(Log_Contiene("FAST LEIDO OK!!")) << i;
        EXPECT_EQ(d.uno[0], "zero");
        EXPECT_EQ(Contenido(Cache()), buena) << "rebuilt " << i;
    }
}

TEST_F(IdiomaDef, CacheDeOtroCodepageForzado) {
    std::string f = Fichero(kBase);
    {
        TIdiomaDefPrueba d(f);
        DString e;
        ASSERT_TRUE(d.Init2(0, e, 4, 1));
    }
    std::remove(f.c_str());
    // The cache records 65001 as forced; a definition that forces another code page refuses it and
    // then finds no language file.
    class TOtro : public TIdiomaDefPrueba {
      public:
        using TIdiomaDefPrueba::TIdiomaDefPrueba;
        bool Lee(DString& error, bool anyade) override {
            seccion_A.codepage_forzada = 1252;
            return TIdiomaDef::Lee(error, anyade);
        }
    } d(f);
    DString e;
    EXPECT_FALSE(d.Init2(0, e, 4, 1));
    EXPECT_EQ(std::string(e.c_str()), "File idioma.def not found!" + f);
}

}  // namespace
