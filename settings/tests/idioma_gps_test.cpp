// The engine's definition over a two-language file of all 26 sections: variants, references,
// labels, macros, the mask, language changes (also while other threads fetch texts) and the
// process's definition behind Texto_Idioma.
#include <atomic>
#include <thread>

#include "settings/lang/anota_texto_idioma.h"
#include "settings/lang/idioma_gps.h"
#include "settings/lang/textos_traducidos.h"
#include "settings/tests/idioma_prueba.h"

namespace {

// Runs TIdiomaDefGPS over a two-language file that SetUp writes anew for each test. Init2 loads
// one language and leaves a cache file in the same folder, which a later load can use in place of
// the language file, so tests that need a full read delete it first. Most tests own their
// definition as a local object; the last one goes through the process-wide one and has to release
// it at the end.
class IdiomaGPS_ : public IdiomaPrueba {
  protected:
    void SetUp() override {
        // The base creates the folder that Ruta() points into, so it must run before the file is
        // written.
        IdiomaPrueba::SetUp();
        Escribe_UTF16(Ruta("idioma.def"), Fixture("dos_idiomas.txt"));
    }
    std::string Def() const { return Ruta("idioma.def"); }
};

TEST_F(IdiomaGPS_, DosIdiomas) {
    for (int idioma = 0; idioma < 2; ++idioma) {
        // Without this the second pass would find the cache of the first. Each pass has to read
        // the language file and write the cache examined at the end of the loop.
        std::remove(Cache().c_str());
        TIdiomaDefGPS d(Def().c_str());
        DString e;
        ASSERT_TRUE(d.Init2(idioma, e)) << e.c_str();
        const bool de = idioma == 1;
        EXPECT_EQ(d.Numero_Secciones(), 26);
        EXPECT_EQ(d.seccion_E[1], TIdiomaDefGPS::kProducto);
        EXPECT_EQ(d.seccion_E[0], de ? "Null" : "Zero");
        EXPECT_EQ(d.seccion_E[2], de ? "Vier" : "Four");  // sub-language 4 comes first
        // A section returns the text with its references still in it. They are replaced on request
        // by Sustituye_Id_Idioma below.
        EXPECT_EQ(d.seccion_E[3], de ? "Verweis {E4} und {E5}" : "Ref {E4} and {E5}");
        EXPECT_EQ(d.seccion_E[7], de ? "tracks und ein track" : "tracks and one track");
        EXPECT_EQ(d.seccion_E[8], de ? "Etikett" : "label with an equals sign");
        EXPECT_EQ(d.seccion_E[9], de ? "Semi;kolon" : "semi;colon");
        EXPECT_EQ(d.seccion_E[10], de ? "erste\rzweite" : "first\rsecond");
        // A line without a German text falls back to the first language.
        EXPECT_EQ(d.seccion_E[11], "only English");
        EXPECT_EQ(d.seccion_E[20], de ? "H\xC3\xB6he" : "Altitude");
        EXPECT_STREQ(d.seccion_E.Texto20(), d.seccion_E[20].c_str());
        EXPECT_EQ(d.seccion_B.Cancelar(), de ? "&Abbrechen" : "&Cancel");
        EXPECT_EQ(d.seccion_B.SelectUnselect(), de ? "Ausw\xC3\xA4hlen" : "Select/Unselect");
        EXPECT_EQ(d.seccion_L[26], de ? "Wegpunkte 26" : "Balizas 26");
        EXPECT_EQ(d.Busca_Seccion("Comunicaciones"), &d.seccion_M);
        EXPECT_EQ(d.seccion_M.Letra(), 'M');
        // Every text is UTF-8 although German names code page 1252.
        EXPECT_EQ(d.seccion_A.Codepage(), 65001);
        EXPECT_EQ(d.Nombre_Idioma(1), "Deutsch");
        EXPECT_EQ(d.seccion_A.Codigo(), de ? "deu" : "eng");
        EXPECT_EQ(d.IsRightToLeft(), de);
        // Language 1 brings a keyboard of its own, and language 0 gets the built-in one. Wrapping
        // both in u16string compares their characters, not their addresses.
        EXPECT_EQ(
            std::u16string(d.GetKeyboard()),
            de ? std::u16string(u"#789|@QWERTZ") : std::u16string(TIdiomaDef::GetStaticCountryKeyboard()));
        DString t(d.seccion_E[3]);
        d.Sustituye_Id_Idioma(t);
        EXPECT_EQ(t, de ? "Verweis y und f\xC3\xBCnf" : "Ref x and five");
        t = d.seccion_E[13];
        d.Sustituye_Id_Idioma(t);
        // A reference to a missing line stays as written and does not stop the replacement of
        // those after it.
        EXPECT_EQ(t, de ? "fehlt {E99} dann {E5}" : "missing {E99} then {E5}");
        t = d.seccion_E[12];
        d.Sustituye_Id_Idioma(t);
        EXPECT_EQ(t, de ? "Sprache 1" : "language 0");
        t = d.seccion_E[6];
        d.Sustituye_Id_Idioma(t);
        EXPECT_EQ(t.strstr("{E6}") > 0, true);
        // The cache records the forced UTF-8 with flag bit 0.
        std::string c = Contenido(Cache());
        // Fatal, because the header bytes below are read at fixed offsets.
        ASSERT_GT(c.size(), 40u);
        // E9 FD 00 00 is 0xFDE9, that is 65001, with the low byte first. Bytes 12 to 15 hold the
        // language number in the same order.
        EXPECT_EQ(c.substr(24, 4), std::string("\xE9\xFD\0\0", 4));
        EXPECT_EQ(c.substr(12, 4), std::string(1, static_cast<char>(idioma)) + std::string(3, '\0'));
        // A 16-bit length, low byte first. The casts keep bytes above 127 from turning negative.
        // The data start at 34, and the flags are the second byte after them: with a length of 3,
        // byte 38.
        int largo = static_cast<unsigned char>(c[32]) | (static_cast<unsigned char>(c[33]) << 8);
        EXPECT_EQ(static_cast<unsigned char>(c[34 + largo + 1]) & 1, 1);
    }
}

TEST_F(IdiomaGPS_, MascaraYCodigos) {
    // The mask has one character for each language, by index. The 0 in front blanks the name of
    // language 0, yet Init2 can still load that language.
    Config_EscribeString("General", "ActivatedLanguages",
                         "0"
                         "11111111111111111111");
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e)) << e.c_str();
    EXPECT_EQ(d.Nombre_Idioma(0), "");
    EXPECT_EQ(d.Nombre_Idioma(1), "Deutsch");
    EXPECT_STREQ(d.NomCurtIdioma2(0), "en");
    EXPECT_STREQ(d.NomCurtIdioma2(12), "tk");
    EXPECT_STREQ(d.NomCurtIdioma2(16), "hu");
    // Numbers outside the table of codes give "en". -1 stands for the configured num_idioma, which
    // is not set yet at this point.
    EXPECT_STREQ(d.NomCurtIdioma2(17), "en");
    EXPECT_STREQ(d.NomCurtIdioma2(99), "en");
    EXPECT_STREQ(d.NomCurtIdioma2(-1), "en");
    // The codes follow a numbering of their own, not that of the file: 4 gives "de" here, although
    // Deutsch is language 1 in the file.
    Config_EscribeInt("General", "num_idioma", 4);
    EXPECT_STREQ(d.NomCurtIdioma2(-1), "de");
    // The not-found and write-error formats of the file class come from lines 50 and 51.
    TFicheroKVX f;
    DString error;
    EXPECT_FALSE(f.Abre(Ruta("none.txt").c_str(), ABRE_LECTURA, &error));
    EXPECT_EQ(std::string(error.c_str()).rfind("Not found: " + Ruta("none.txt"), 0), 0u) << error.c_str();
}

// Global because the recorder is a plain function pointer and can't carry a context.
std::vector<std::string> g_anotados;
void Anota(char letra, int linea) {
    // char + std::string joins the two: 'E' and 5 give "E5".
    g_anotados.push_back(letra + std::to_string(linea));
}

TEST_F(IdiomaGPS_, CadaTextoLeidoSeAnota) {
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e));
    g_anotados.clear();
    SetAnotaTextoIdioma(&Anota);
    // The results are ignored: reading through the index operator is what calls the recorder.
    d.seccion_E[5];
    d.seccion_L[26];
    d.seccion_E[900];  // a missing line is reported, not recorded
    // Removed before the last read, so E6 must be absent from the list.
    SetAnotaTextoIdioma(nullptr);
    d.seccion_E[6];
    EXPECT_EQ(g_anotados, (std::vector<std::string>{"E5", "L26"}));
}

TEST_F(IdiomaGPS_, TituloEquivocado) {
    std::string t = Fixture("dos_idiomas.txt");
    // 16 is the length of "[Comunicaciones]" with its brackets, so the whole title is replaced.
    t.replace(t.find("[Comunicaciones]"), 16, "[Comms]");
    Escribe_UTF16(Def(), t);
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    EXPECT_FALSE(d.Init2(0, e));
    EXPECT_STREQ(e.c_str(), "Error, en IDIOMA, linea 'Comms' Deberia ser [Comunicaciones]");
    EXPECT_TRUE(Log_Contiene("Deberia ser [Comunicaciones]"));
    EXPECT_EQ(d.seccion_E[1], "_???_");
}

TEST_F(IdiomaGPS_, CambioDeIdiomaReconstruyeLaCache) {
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e));
    // Held as a reference and a raw pointer, not as copies, so the checks after the change show
    // that the old texts still exist.
    const DString& antes = d.seccion_E[0];
    const char* texto20 = d.seccion_E.Texto20();
    EXPECT_TRUE(d.Cambia_Idioma(1, "11"));
    EXPECT_EQ(d.seccion_E[0], "Null");
    EXPECT_EQ(d.seccion_E[1], TIdiomaDefGPS::kProducto);
    EXPECT_STREQ(d.seccion_E.Texto20(), "H\xC3\xB6he");
    // What was fetched before the change is still there.
    EXPECT_EQ(antes, "Zero");
    EXPECT_STREQ(texto20, "Altitude");
    EXPECT_EQ(Contenido(Cache())[12], '\1');
    // Emptied so that the message looked for next has to come from the second change. That one
    // asks for the language already in the cache and takes the fast path.
    Vacia_Log();
    EXPECT_TRUE(d.Cambia_Idioma(1));
    EXPECT_TRUE(Log_Contiene("FAST LEIDO OK!!"));
    EXPECT_EQ(d.seccion_E[0], "Null");
    EXPECT_EQ(d.seccion_E[1], TIdiomaDefGPS::kProducto);
}

TEST_F(IdiomaGPS_, CambioMientrasOtrosHilosLeen) {
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e));
    std::atomic<bool> fin{false};
    std::atomic<int> malos{0};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        // The threads count faults in an atomic and leave the checking to the main thread. A text
        // may come from either language at any moment, but has to be complete.
        hilos.emplace_back([&] {
            while (!fin.load()) {
                const DString& t = d.seccion_E[0];
                std::string s = t.c_str();
                if (s != "Zero" && s != "Null") ++malos;
                DString r(d.seccion_E[3]);
                d.Sustituye_Id_Idioma(r);
                // strstr gives a position, so 0 or more means that the reference was left
                // unreplaced.
                if (r.strstr("{E4}") >= 0) ++malos;
                if (d.seccion_B[16].IsEmpty() || d.Nombre_Idioma(1) != "Deutsch") ++malos;
                if (std::string(d.seccion_E.Texto20()).empty()) ++malos;
            }
        });
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(d.Cambia_Idioma(i % 2));
        // At i = 0, 5, 10 and 15 the cache goes away, so the next change has to read the language
        // file while the threads go on fetching.
        if (i % 5 == 0) std::remove(Cache().c_str());
    }
    fin = true;
    // The threads use d and the counters by reference, so they must have ended before these go out
    // of scope.
    for (auto& h : hilos) h.join();
    EXPECT_EQ(malos.load(), 0);
    // The last change is i = 19, and 19 % 2 selects language 1.
    EXPECT_EQ(d.seccion_E[0], "Null");
}

TEST_F(IdiomaGPS_, DefinicionDelProceso) {
    // Set before the start, because the process's definition takes its language from this setting.
    Config_EscribeInt("General", "num_idioma", 1);
    EXPECT_EQ(Texto_Idioma("DuvidAZI", 81), "Operation cancelled by the user");  // the base's default
    DString e;
    ASSERT_TRUE(Inicia_Idioma_GPS(e, Def().c_str())) << e.c_str();
    ASSERT_NE(IdiomaGPS(), nullptr);
    EXPECT_EQ(Texto_Idioma("DuvidAZI", 0), "Null");
    EXPECT_EQ(Texto_Idioma(SECCION_DUVIDAZI, 1), TIdiomaDefGPS::kProducto);
    EXPECT_EQ(Texto_Idioma("Balizas", 26), "Wegpunkte 26");
    EXPECT_EQ(Texto_Idioma("DuvidAZI", 400), "_???_");
    EXPECT_EQ(Texto_Idioma("NoSection", 1), "_???_");
    EXPECT_TRUE(Log_Contiene("Error in IDIOMA.DEF. E400"));
    EXPECT_EQ(Linea_Idioma('E', 20), "H\xC3\xB6he");
    EXPECT_EQ(Linea_Idioma('?', 20), "_???_");

    DString titulo, otro;
    // Registering fills the text at once and keeps hold of the DString itself: Retraduce_Textos
    // later rewrites the same object in the new language.
    Registra_Texto_Traducido(titulo, "{E0}: {L3}");
    Registra_Texto_Traducido(otro, "{E5}");
    EXPECT_EQ(titulo, "Null: Wegpunkte 3");
    EXPECT_TRUE(IdiomaGPS()->Cambia_Idioma(0));
    Retraduce_Textos();
    EXPECT_EQ(titulo, "Zero: Balizas 3");
    EXPECT_EQ(otro, "five");
    // Both texts are local, so they must leave the register before they are destroyed.
    Quita_Texto_Traducido(titulo);
    Quita_Texto_Traducido(otro);
    EXPECT_EQ(Numero_Textos_Traducidos(), 0);

    Libera_Idioma_GPS();
    EXPECT_EQ(IdiomaGPS(), nullptr);
    EXPECT_EQ(Texto_Idioma("DuvidAZI", 81), "Operation cancelled by the user");
    // A file that cannot be read installs nothing (with the file absent a cache would be taken).
    std::remove(Cache().c_str());
    EXPECT_FALSE(Inicia_Idioma_GPS(e, Ruta("none.def").c_str()));
    EXPECT_EQ(std::string(e.c_str()), "File idioma.def not found!" + Ruta("none.def"));
    // A failed start leaves no definition behind, so the pointer stays null.
    EXPECT_EQ(IdiomaGPS(), nullptr);
}

}  // namespace
