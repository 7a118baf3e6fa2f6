/*
 * Checks the settings classes against a store opened on a fixture ini file with a defaults file
 * beside it. A setting registers itself under section and key, reads its stored text at first use
 * and writes through the store when a different value is assigned. The tests follow that path from
 * both ends: through the setting's typed value, and through the raw text that Guardado fetches or
 * the file's content after Flush. Registered settings point to their store, so they are declared
 * after it or scoped to die before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ini/ini_manager.h"
#include "settings/store/configuracion.h"
#include "settings/store/var_config.h"
#include "settings/tests/ajustes_prueba.h"

namespace {

class Ajustes : public AjustesPrueba {
  protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        Instala_Fixture("gps.ini");
        Instala_Fixture("gps.default");
        // Both files are installed before Init. Until Init has run every read of a store fails, as
        // sin_iniciar shows further down.
        store_ = std::make_unique<TConfiguracion>("gps.ini", TConfiguracion::kModoIni);
        store_->Init();
    }
    void TearDown() override {
        // The store goes before the base class clears up the surroundings it was opened in. The
        // settings of a test are locals of its body, so they are already gone here.
        store_.reset();
        AjustesPrueba::TearDown();
    }
    // The stored text of a key as the store holds it now.
    std::string Guardado(const char* seccion, const char* clave) {
        DString v;
        return store_->GetPrivateProfileString2(v, seccion, clave) ? v.c_str() : "<none>";
    }
    std::unique_ptr<TConfiguracion> store_;
};

TEST_F(Ajustes, EveryKindReadsAndWritesItsStoredText) {
    struct Caso {
        const char* clave;
        // Held through the base class, so that one loop can drive every kind by its text functions
        // alone.
        std::unique_ptr<TvarConfig> ajuste;
        const char* leido;     // GetValorStr after the lazy read
        const char* asignado;  // SetValorStr with write
        const char* guardado;  // the stored text afterwards
    };
    TConfiguracion* c = store_.get();
    // The rows differ where a kind has its own text rules. "0X1F" is stored as "0", because a
    // capital X is no hexadecimal prefix and the number ends there. A float reads with eight
    // decimals and is stored with ten. A line feed in a text is stored as the single byte 0xFF.
    // OnlyDefault finds its 77 in the defaults file, and Missing falls back to the 42 given to its
    // constructor.
    Caso casos[] = {
        {"Int", std::make_unique<TintConfig>(true, "Kinds", "Int", c, 0), "-12", "7", "7"},
        {"Hex", std::make_unique<TintConfig>(true, "Kinds", "Hex", c, 0), "31", "0X1F", "0"},
        {"Colour", std::make_unique<TcolorConfig>(true, "Kinds", "Colour", c, 0), "255", "0x00FF0000",
         "0x00FF0000"},
        {"Bool", std::make_unique<TboolConfig>(true, "Kinds", "Bool", c, false), "1", "0", "0"},
        {"Float", std::make_unique<TfloatConfig>(true, "Kinds", "Float", c, 0.0f), "0.50000000", "2.25",
         "2.2500000000"},
        {"Text", std::make_unique<TstringConfig>(true, "Kinds", "Text", c, ""), "a\r\nb", "x\ny", "x\xFFy"},
        {"Font", std::make_unique<TFontConfig>(true, "Kinds", "Font", c), "\"Arial\" 16 700 0 0 0 0 0",
         "\"Verdana\" 12 400 1 0 0 34 0", "\"Verdana\" 12 400 1 0 0 34 0"},
        {"Date", std::make_unique<TTempsConfig>(true, "Kinds", "Date", c, TTemps(2000, 1, 1, 0, 0, 0)),
         "24-DEC-2007 08:05:03", "01-JAN-2010 10:00:00", "01-JAN-2010 10:00:00"},
        {"Span", std::make_unique<TDifTempsConfig>(true, "Kinds", "Span", c, TDifTemps(0)), "-01:02:03",
         "2:00:00", "2:00:00"},
        {"OnlyDefault", std::make_unique<TintConfig>(true, "Kinds", "OnlyDefault", c, 0), "77", "78", "78"},
        {"Missing", std::make_unique<TintConfig>(true, "Kinds", "Missing", c, 42), "42", "43", "43"},
    };
    for (Caso& k : casos) {
        SCOPED_TRACE(k.clave);
        DString v;
        // This must be the first access to the setting: it shows that asking for the text is
        // enough to trigger the lazy read, which Readed then confirms.
        k.ajuste->GetValorStr(v);
        EXPECT_STREQ(v.c_str(), k.leido);
        EXPECT_TRUE(k.ajuste->Readed());
        // With true the new value goes to the store at once, so Guardado sees it without a Flush.
        k.ajuste->SetValorStr(k.asignado, true);
        EXPECT_EQ(Guardado("Kinds", k.clave), k.guardado);
    }
    // Reading back what was written: the same values.
    TintConfig i(true, "Kinds", "Int", c, 0);
    // A second setting on the same key has nothing in memory yet, so the 7 can only come from the
    // store. Its own default is 0.
    EXPECT_EQ(i.GetValor(), 7);
    TstringConfig t(true, "Kinds", "Text", c, "");
    // The byte 0xFF that was stored comes back as a line feed.
    EXPECT_STREQ(t.cc_str(), "x\ny");
    TTempsConfig d(true, "Kinds", "Date", c, TTemps());
    TTemps fecha = d;
    EXPECT_EQ(fecha.anyo, 2010);
    EXPECT_EQ(fecha.hora, 10);
    TDifTempsConfig s(true, "Kinds", "Span", c, TDifTemps(5));
    // "2:00:00" is 2 * 3600 = 7200 seconds; the default of 5 would show up if the stored text were
    // not read.
    EXPECT_DOUBLE_EQ(static_cast<TDifTemps>(s).segundos, 7200.0);
}

// Each assignment has to read the stored value before comparing. Int has default 0 and stored text
// "-12": compared with the default, -12 would look new and be written. The final comparison is of
// the whole file, so even a rewrite of an equal value in another text form, such as a float with
// ten decimals, would fail the test.
TEST_F(Ajustes, AssigningTheHeldValueWritesNothing) {
    TConfiguracion* c = store_.get();
    TintConfig i(true, "Kinds", "Int", c, 0);
    TcolorConfig col(true, "Kinds", "Colour", c, 255);
    TboolConfig b(true, "Kinds", "Bool", c, false);
    TfloatConfig f(true, "Kinds", "Float", c, 0);
    TstringConfig t(true, "Kinds", "Text", c, "");
    TFontConfig fo(true, "Kinds", "Font", c);
    TTempsConfig d(true, "Kinds", "Date", c, TTemps());
    TDifTempsConfig s(true, "Kinds", "Span", c, TDifTemps());
    TintConfig solo_defecto(true, "Kinds", "OnlyDefault", c, 0);
    i = -12;
    col = 255;
    col.ResetValor();  // the default equals the stored value
    b = true;
    f = 0.5f;
    t = "a\r\nb";
    fo = fo.f();
    fo.SetFontSize(16);
    d = static_cast<TTemps>(d);
    s = static_cast<TDifTemps>(s);
    solo_defecto = 77;  // found only in the defaults: never copied
    // Changes reach the file at Flush; comparing earlier could miss a pending write.
    store_->Flush();
    EXPECT_EQ(Contenido(Ruta("gps.ini")), Fixture("gps.ini"));
}

TEST_F(Ajustes, ValuesAndTheirEdges) {
    TConfiguracion* c = store_.get();
    // The lazy read comes first: assigning the default writes it when the stored value differs.
    TboolConfig b(true, "Kinds", "Bool", c, false);
    b = false;
    EXPECT_EQ(Guardado("Kinds", "Bool"), "0");
    TintConfig n(true, "Kinds", "Counter", c, 0);
    // Written after n was constructed but before its first use. The increment then reads 7 and
    // gives 8, so construction alone does not fetch the value.
    store_->WritePrivateProfileString2("Kinds", "Counter", "7");
    EXPECT_EQ(++n, 8);
    EXPECT_EQ(Guardado("Kinds", "Counter"), "8");
    EXPECT_EQ(--n, 7);
    // Colours: an assignment in hexadecimal, a reset in decimal.
    TcolorConfig col(true, "Kinds", "Col2", c, 255);
    col = TColorIG(0u + 0x000000FF);
    EXPECT_EQ(Guardado("Kinds", "Col2"), "<none>");  // the value it already had
    col = 0x00FF00FF;
    EXPECT_EQ(Guardado("Kinds", "Col2"), "0x00FF00FF");
    // The default 255 is stored as "255", although the assignment before it left the form
    // "0x00FF00FF". Both forms must stay readable.
    col.ResetValor();
    EXPECT_EQ(Guardado("Kinds", "Col2"), "255");
    // The colour held is 0x000000FF, so red is the low byte.
    EXPECT_EQ(col.AsTColorIG().Red(), 255);
    // Floats: eight truncated decimals as text, the exact default on reset.
    TfloatConfig f(true, "Kinds", "F2", c, 0.1f);
    f = 0.5f;
    EXPECT_EQ(Guardado("Kinds", "F2"), "0.5000000000");
    DString ft;
    f.GetValorStr(ft);
    EXPECT_STREQ(ft.c_str(), "0.50000000");
    f.ResetValor();
    EXPECT_EQ(f.GetValor(), 0.1f);
    EXPECT_FLOAT_EQ(f.Inverse(), 10.0f);
    f = 0.0f;
    // The inverse of zero is defined as 0, so callers get no infinity.
    EXPECT_EQ(f.Inverse(), 0.0f);
    EXPECT_STREQ(f.Str_Inf().c_str(), "F2 = 0.0");
    // "0X" is not hexadecimal.
    TintConfig x(false, "Kinds", "X", c, 0);
    x.SetValorStr("0X1F", false);
    EXPECT_EQ(x.GetValor(), 0);
    // Fonts: "@" is Arial 20; a text cut short leaves the rest 0; read first through GetValorStr.
    TFontConfig arroba(true, "Kinds", "NoFont", c);
    EXPECT_EQ(arroba.GetFontSize(), 20);
    EXPECT_EQ(std::u16string(arroba.f().lfFaceName), u"Arial");
    TFontConfig corto(true, "Kinds", "Short", c);
    // The three parts given are name, size and weight; the italic flag and what follows it are
    // absent and become 0.
    corto.SetValorStr("\"Tahoma\" 9 700", true);
    EXPECT_EQ(corto.f().lfWeight, 700);
    EXPECT_EQ(corto.f().lfItalic, 0);
    TFontConfig fuente(true, "Kinds", "Font", c);
    DString texto_fuente;
    // The text is asked for first on purpose: the read it triggers must also fill the font
    // structure that the next checks look at.
    fuente.GetValorStr(texto_fuente);
    EXPECT_EQ(fuente.GetFontSize(), 16);
    EXPECT_EQ(fuente.f().lfWeight, 700);
    // Dates: no stored text, or "@", gives the constructor's date.
    TTempsConfig sin(true, "Kinds", "NoDate", c, TTemps(2002, 3, 23, 12, 45, 32));
    EXPECT_EQ(static_cast<TTemps>(sin).anyo, 2002);
    // Here the key exists and holds "@", unlike NoDate, yet the result is the constructor's date
    // in both cases.
    store_->WritePrivateProfileString2("Kinds", "AtDate", "@");
    TTempsConfig arroba_fecha(true, "Kinds", "AtDate", c, TTemps(2002, 3, 23, 12, 45, 32));
    EXPECT_EQ(static_cast<TTemps>(arroba_fecha).mes, 3);
    // Memory-only settings never touch the store.
    TintConfig memoria(7);
    memoria = 8;
    // The first argument false leaves the setting unregistered. It keeps its default "z" although
    // the key has a stored "-12", assigning "w" leaves that text alone, and Busca does not find
    // it.
    TstringConfig sin_registro(false, "Kinds", "Int", c, "z");
    EXPECT_STREQ(sin_registro.cc_str(), "z");
    sin_registro = "w";
    EXPECT_EQ(Guardado("Kinds", "Int"), "-12");
    EXPECT_EQ(c->Busca("Kinds", "Int"), nullptr);
    // Trim writes the trimmed text.
    TstringConfig espacios(true, "Kinds", "Spaced", c, "");
    EXPECT_STREQ(espacios.cc_str(), "kept");
    TstringConfig tabs(true, "Kinds", "Tabs", c, "");
    tabs = " \tin\t ";
    // Trim removes tabs as well as spaces and stores the result itself; no further assignment is
    // needed.
    tabs.Trim();
    EXPECT_EQ(Guardado("Kinds", "Tabs"), "in");
}

TEST_F(Ajustes, TheStoreByNameAndItsModes) {
    TConfiguracion* c = store_.get();
    TintConfig primero(true, "Kinds", "Int", c, 1);
    // Two settings may share a name. Their defaults differ, 1 and 2, so that the reset by name
    // below can tell which of them answered: the stored "1" is that of primero.
    TintConfig segundo(true, "Kinds", "Int", c, 2);
    DString v;
    ASSERT_TRUE(c->GetValorStr("Kinds", "Int", v));
    EXPECT_STREQ(v.c_str(), "-12");
    EXPECT_EQ(c->Busca("Kinds", "Int"), &primero);    // the first registered answers
    EXPECT_FALSE(c->GetValorStr("kinds", "Int", v));  // case-sensitive
    // No registered setting has this exact name, so the call reports failure and Kinds/Int keeps
    // its text.
    EXPECT_FALSE(c->SetValorStr("Kinds", "int", "3"));
    EXPECT_TRUE(c->SetValorStr("Kinds", "Int", "3"));
    EXPECT_EQ(Guardado("Kinds", "Int"), "3");
    EXPECT_TRUE(c->SetValorDefault("Kinds", "Int"));
    EXPECT_EQ(Guardado("Kinds", "Int"), "1");
    {
        TboolConfig temporal(true, "Kinds", "Bool", c, false);
        EXPECT_EQ(c->Busca("Kinds", "Bool"), &temporal);
    }
    // Registration lasts as long as the object: the destructor takes the setting out of the store,
    // so Busca never returns the address of the dead temporal.
    EXPECT_EQ(c->Busca("Kinds", "Bool"), nullptr);
    {
        // When the first of a name goes, the next registered answers; a memory-only one named so
        // answers once no registered one does, and not after the store forgets it.
        auto antes = std::make_unique<TintConfig>(true, "Kinds", "Twice", c, 1);
        auto despues = std::make_unique<TintConfig>(true, "Kinds", "Twice", c, 2);
        TintConfig en_memoria(false, "Kinds", "Twice", c, 3);
        c->Nombra_Memoria(&en_memoria);
        EXPECT_EQ(c->Busca("Kinds", "Twice"), antes.get());
        antes.reset();
        EXPECT_EQ(c->Busca("Kinds", "Twice"), despues.get());
        despues.reset();
        EXPECT_EQ(c->Busca("Kinds", "Twice"), &en_memoria);
        c->Olvida_Memoria();
        EXPECT_EQ(c->Busca("Kinds", "Twice"), nullptr);
    }

    // Never initialised: every read fails and a setting keeps its default; writes are dropped.
    TConfiguracion sin_iniciar("gps.ini", TConfiguracion::kModoIni);
    TintConfig d(true, "Kinds", "Int", &sin_iniciar, 5);
    EXPECT_EQ(d.GetValor(), 5);
    // The assignment must be harmless without a started store; the failed read after it shows that
    // nothing was kept there.
    d = 6;
    EXPECT_FALSE(sin_iniciar.GetPrivateProfileString2(v, "Kinds", "Int"));
    TConfiguracion otro_modo("gps.ini", 7);
    // Init alone does not make a store readable: with mode 7 the read still fails.
    otro_modo.Init();
    EXPECT_FALSE(otro_modo.GetPrivateProfileString2(v, "Kinds", "Int"));

    // Registry mode: a missing key fails; the first write creates the section's key.
    TConfiguracion reg("", TConfiguracion::kModoRegistro);
    reg.Init();
    EXPECT_FALSE(reg.GetPrivateProfileString2(v, "General", "Path_EXE"));
    TstringConfig ruta(true, "General", "Path_EXE", &reg, "");
    ruta = "/opt/quorv/\xC3\xA9";
    EXPECT_TRUE(plat::Registro_Existe_Clave("HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS\\General"));
    // Naming the file again makes the registry load it, so the next read checks what was saved on
    // disk, including the two bytes of the UTF-8 letter, and not what was still in memory.
    plat::Registro_Set_Fichero(Ruta("registry.dat").c_str());  // read again from the file
    ASSERT_TRUE(reg.GetPrivateProfileString2(v, "General", "Path_EXE"));
    EXPECT_STREQ(v.c_str(), "/opt/quorv/\xC3\xA9");
    // Mode 0600 lets only the file's owner read and write it.
    EXPECT_EQ(Modo(Ruta("registry.dat")), 0600u);
    EXPECT_EQ(Contenido(Ruta("gps.ini")).find("Path_EXE"), std::string::npos);
}

TEST_F(Ajustes, RestoringTheDefaults) {
    TConfiguracion* c = store_.get();
    TintConfig i(true, "Kinds", "Int", c, 4);
    TstringConfig t(true, "Kinds", "Text", c, "dflt");
    EXPECT_EQ(i.GetValor(), -12);
    // Settings that were already read must change at once: i goes from -12 to its constructor's 4
    // without being created again.
    c->SetByDefault(DString(""));
    EXPECT_EQ(i.GetValor(), 4);
    EXPECT_STREQ(t.cc_str(), "dflt");
    c->Flush();
    // An empty settings file (the mark of a new text file aside).
    std::string vacio = Contenido(Ruta("gps.ini"));
    EXPECT_TRUE(vacio.empty() || vacio == "\xEF\xBB\xBF") << vacio;

    Escribe(Ruta("otro.ini"), "[Kinds]\r\nInt=99\r\n");
    c->SetByDefault(DString(Ruta("otro.ini").c_str()));
    // The running setting and the file differ from here on: i stays at 4, while Flush puts the
    // Int=99 of the replacement on disk.
    EXPECT_EQ(i.GetValor(), 4);  // the replacement takes effect at the next start
    c->Flush();
    EXPECT_NE(Contenido(Ruta("gps.ini")).find("Int=99"), std::string::npos);
}

TEST_F(Ajustes, EncipheredSettings) {
    TConfiguracion* c = store_.get();
    {
        TCryptStringConfig p(true, "General", "DropBoxPass", c, "");
        EXPECT_STREQ(p.cc_str(), "s3cret pass");
        DString v;
        // Access by name goes through the setting and gives the plain text, while Guardado gives
        // the enciphered text that is in the store.
        ASSERT_TRUE(c->GetValorStr("General", "DropBoxPass", v));
        EXPECT_STREQ(v.c_str(), "s3cret pass");
        // The plain text it holds keeps the stored form.
        p = "s3cret pass";
        EXPECT_EQ(Guardado("General", "DropBoxPass"), std::string(p.Almacenado().c_str()));
        // The same 64 digits as before the assignment. Enciphering again would have produced other
        // digits, so the equal value was recognised and not written.
        EXPECT_EQ(Guardado("General", "DropBoxPass"),
                  "25D3E87196C81A0AAEAACD9493A7078F2CA90069B8E6594157142804B89FC966");
        p = "new one";
        const std::string a = Guardado("General", "DropBoxPass");
        EXPECT_GE(a.size(), 64u);
        EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        // Another value is needed in between: assigning the held text writes nothing, so a second
        // "new one" straight away would leave the old digits in place.
        p = "another";
        p = "new one";
        EXPECT_NE(Guardado("General", "DropBoxPass"), a);  // a fresh random block each time
        EXPECT_STREQ(p.cc_str(), "new one");
        // Not hexadecimal: reads as empty.
        c->WritePrivateProfileString2("General", "Bad", "not hex");
        TCryptStringConfig malo(true, "General", "Bad", c, "");
        EXPECT_STREQ(malo.cc_str(), "");
    }
    c->Flush();
    const std::string fichero = Contenido(Ruta("gps.ini"));
    EXPECT_EQ(fichero.find("new one"), std::string::npos);
    EXPECT_EQ(fichero.find("s3cret"), std::string::npos);

    // Another key: empty, nothing lost.
    store_.reset();
    Escribe(Ruta("gps.ini"), Fixture("gps.ini") + "[General]\r\n");
    TIniManager m;
    m.Abre(Ruta("gps.ini").c_str());
    m.Escribe_Valor("General", "Clave_Cifrado", "Another key entirely, not ours.");
    // The changed key must be on disk before the next store opens the same file.
    ASSERT_TRUE(m.Flush());
    TConfiguracion otra("gps.ini", TConfiguracion::kModoIni);
    otra.Init();
    TCryptStringConfig p(true, "General", "DropBoxPass", &otra, "");
    EXPECT_STREQ(p.cc_str(), "");
    // The value that could not be deciphered reads as empty, so assigning an empty text is no
    // change. That keeps the stored digits intact for a later run with the right key.
    p = "";
    DString almacenado;
    otra.GetPrivateProfileString2(almacenado, "General", "DropBoxPass");
    EXPECT_STREQ(almacenado.c_str(), "25D3E87196C81A0AAEAACD9493A7078F2CA90069B8E6594157142804B89FC966");

    // No key at all: the value holds for the run, nothing is written, the log says so once.
    TConfiguracion sin_clave("sin.ini", TConfiguracion::kModoIni);
    Escribe(Ruta("sin.default"), "");
    sin_clave.Init();
    TCryptStringConfig s(true, "General", "Secret", &sin_clave, "");
    s = "plain words";
    // A second assignment gives the store a second occasion to complain; the log must still hold
    // one message.
    s = "more plain words";
    EXPECT_STREQ(s.cc_str(), "more plain words");
    DString nada;
    EXPECT_FALSE(sin_clave.GetPrivateProfileString2(nada, "General", "Secret"));
    const std::string log = Todo_El_Log();
    // "more plain words" contains "plain words", so this one search covers both values assigned
    // above.
    EXPECT_EQ(log.find("plain words"), std::string::npos);
    size_t primera = log.find("Settings: no key");
    ASSERT_NE(primera, std::string::npos);
    EXPECT_EQ(log.find("Settings: no key", primera + 1), std::string::npos);
}

}  // namespace

// The values assigned differ from the defaults, so the reset has something to undo. The checks
// read the typed values, not the text: the year returns from 2010 to 2000 and the span from 7200
// to 5 seconds.
TEST_F(Ajustes, ResettingADateOrSpanBringsBackItsDefaultValue) {
    TConfiguracion* c = store_.get();
    TTempsConfig d(true, "Kinds", "ResetDate", c, TTemps(2000, 1, 1, 0, 0, 0));
    TDifTempsConfig s(true, "Kinds", "ResetSpan", c, TDifTemps(5));
    d = TTemps(2010, 6, 7, 10, 0, 0);
    s = TDifTemps(7200);
    d.ResetValor();
    s.ResetValor();
    EXPECT_EQ(static_cast<TTemps>(d).anyo, 2000);
    EXPECT_DOUBLE_EQ(static_cast<TDifTemps>(s).segundos, 5.0);
}
