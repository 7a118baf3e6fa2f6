// The engine configuration end to end: start-up, data folders, unchanged files, file modes, threads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "settings/ajustes_inicio.h"
#include "settings/config/carpetas_usadas.h"
#include "settings/config/config.h"
#include "settings/tests/ajustes_prueba.h"

namespace {

// The card source is installed as a bare function with no object behind it, so its list lives in a
// static. It outlasts a test, and SetUp has to empty it.
std::vector<std::string>& Tarjetas() {
    static std::vector<std::string> t;
    return t;
}
void Tarjetas_Prueba(Vector<DString>& v) {
    for (const std::string& s : Tarjetas()) v.Anyade(DString(s.c_str()));
}

class Configuracion : public AjustesPrueba {
  protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        Tarjetas().clear();
        Set_Fuente_Tarjetas(Tarjetas_Prueba);
    }
    void TearDown() override {
        // Several tests end with the configuration still loaded, others have released it already,
        // so a second release in a row must be harmless. It goes before the card source and the
        // base fixture are taken down.
        Libera_Config();
        Set_Fuente_Tarjetas(nullptr);
        AjustesPrueba::TearDown();
    }
    // The fixture files and the folders they name.
    void Fixtures() {
        Instala_Fixture("gps.ini");
        Instala_Fixture("gps.default");
        // A fatal assertion leaves just this helper, so the calling test carries on after a
        // failure. mkdir also fails on a folder that exists, so call this once per test.
        for (const char* d : {"tmp", "data", "maps", "card"}) ASSERT_EQ(mkdir(Ruta(d).c_str(), 0755), 0);
    }
    // The pointer is good until Libera_Config. Tests that restart take the new one from here and
    // do not reuse the old.
    TConfig* Arranca() {
        Ajustes_Inicia();
        return Config();
    }
};

// Every registered setting reads its value and is given it again; the lists and ports are saved.
void Lee_Y_Reasigna(TConfig& c) {
    for (int i = 0; i < c.Num_Registrados(); ++i) {
        TvarConfig* v = c.Registrado(i);
        // A registered slot may be null.
        if (!v) continue;
        // Floats are given back as numbers through their own conversion and assignment; the other
        // kinds go out and back as text.
        if (auto* f = dynamic_cast<TfloatConfigRtng*>(v)) {
            *f = static_cast<float>(*f);
            continue;
        }
        DString t;
        v->GetValorStr(t);
        v->SetValorStr(t.c_str(), true);
    }
    // Putting the first entry in again must leave the list as it was, since the saved file is
    // later compared with the fixture. ItemVisible(0) keeps an empty list from being indexed.
    for (TConfigRecent* r : {&c.Recent_Cities, &c.Recent_Datums, &c.Recent.Recent})
        if (r->ItemVisible(0)) r->Nuevo_Archivo((*r)[0]);
    c.Puertos.Lee();
    c.Puertos.Guarda();
    c.Maps2.Guarda_Lista();
    c.Data.Guarda_Lista();
    c.Fotos.Lee_Lista(false);
    c.Fotos.Guarda_Lista();
    c.DistToNext_Poi_Types.Lee_Lista();
}

// Passes if reading every setting and assigning the same value back leaves the file byte for byte
// equal to the fixture. The second half makes one real change, to show that the comparison can
// tell.
TEST_F(Configuracion, AStartThatChangesNothingRewritesNothing) {
    Fixtures();
    TConfig* c = Arranca();
    ASSERT_NE(c, nullptr);
    {
        // The kinds that the configuration does not hold yet, on its store.
        TcolorConfig col(true, "Kinds", "Colour", c, 0);
        TFontConfig fo(true, "Kinds", "Font", c);
        TTempsConfig d(true, "Kinds", "Date", c, TTemps());
        TDifTempsConfig s(true, "Kinds", "Span", c, TDifTemps());
        TstringConfigRtng tp(c->Vehicle_Type, c->OffRoadOnRoadMode, "Kinds", "TextProfile", c, "", false);
        TintConfig i(true, "Kinds", "Int", c, 0), h(true, "Kinds", "Hex", c, 0),
            od(true, "Kinds", "OnlyDefault", c, 0);
        TboolConfig b(true, "Kinds", "Bool", c, false);
        TfloatConfig f(true, "Kinds", "Float", c, 0);
        TstringConfig t(true, "Kinds", "Text", c, ""), sp(true, "Kinds", "Spaced", c, "");
        Lee_Y_Reasigna(*c);
        EXPECT_STREQ(c->DropBoxPass.cc_str(), "s3cret pass");
        EXPECT_EQ(c->DistToNext_Poi_Types.Num_Elem(), 2);
        EXPECT_FLOAT_EQ(static_cast<float>(c->CruiseSpeed), 22.22f);
        EXPECT_EQ(static_cast<int>(c->Time_To_Recenter), 5);
        // The comma belongs to the entry and must not split it in two.
        EXPECT_STREQ(c->Recent.Recent[0].c_str(), "a,b");
        // The constructor was given 0, so 77 can come only from the installed files.
        EXPECT_EQ(od.GetValor(), 77);
    }
    // The local settings were built on c, and the block around them has closed, so they are
    // destroyed before c is released.
    Libera_Config();
    EXPECT_EQ(Contenido(Ruta("gps.ini")), Fixture("gps.ini"));
    // A write leaves a .BAK beside the file, as the file mode test shows. Its absence means that
    // nothing was written, not even identical bytes.
    EXPECT_FALSE(plat::Existe(Ruta("gps.ini.BAK").c_str()));

    // One changed value changes only its line.
    c = Arranca();
    c->OffRoadOnRoadMode = 0;
    Lee_Y_Reasigna(*c);
    // No Flush is called: the release itself has to write the pending change.
    Libera_Config();
    const std::vector<std::string> antes = Lineas(Fixture("gps.ini")),
                                   despues = Lineas(Contenido(Ruta("gps.ini")));
    // The loop below indexes both lists with one counter, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(antes.size(), despues.size());
    int distintas = 0;
    for (size_t i = 0; i < antes.size(); ++i) {
        if (antes[i] == despues[i]) continue;
        ++distintas;
        EXPECT_EQ(antes[i], "OffRoadOnRoadMode=1");
        EXPECT_EQ(despues[i], "OffRoadOnRoadMode=0");
    }
    EXPECT_EQ(distintas, 1);
}

TEST_F(Configuracion, TheSecretStaysEnciphered) {
    Fixtures();
    TConfig* c = Arranca();
    c->DropBoxPass = "clear words";
    DString v;
    // Reading by section and key gives the clear text too, although the file must not hold it.
    ASSERT_TRUE(ServiciosConfig().Lee_Valor("General", "DropBoxPass", v));
    EXPECT_STREQ(v.c_str(), "clear words");
    // Keys without a registered setting go to the store itself.
    ServiciosConfig().Escribe_Valor("Other", "Key", "v");
    ASSERT_TRUE(ServiciosConfig().Lee_Valor("Other", "Key", v));
    EXPECT_STREQ(v.c_str(), "v");
    Libera_Config();
    const std::string f = Contenido(Ruta("gps.ini"));
    EXPECT_EQ(f.find("clear words"), std::string::npos);
    EXPECT_EQ(Todo_El_Log().find("clear words"), std::string::npos);
    // A fresh start has just the file to go on, so this shows that the stored form can be turned
    // back.
    c = Arranca();
    EXPECT_STREQ(c->DropBoxPass.Valor().c_str(), "clear words");
}

TEST_F(Configuracion, SettingsFilesAreTheOwnersOnly) {
    // Created afresh.
    TConfig* c = Arranca();
    EXPECT_EQ(Modo(Ruta("gps.ini")), 0600u);
    // Each Flush in this test follows a changed value (1, 0, 1), because an unchanged
    // configuration is not written.
    c->OffRoadOnRoadMode = 1;
    c->Flush();
    EXPECT_EQ(Modo(Ruta("gps.ini")), 0600u);
    EXPECT_EQ(Modo(Ruta("gps.ini.BAK")), 0600u);
    Libera_Config();
    // Saved over older, wider files.
    ASSERT_EQ(chmod(Ruta("gps.ini").c_str(), 0644), 0);
    ASSERT_EQ(chmod(Ruta("gps.ini.BAK").c_str(), 0644), 0);
    c = Arranca();
    c->OffRoadOnRoadMode = 0;
    c->Flush();
    EXPECT_EQ(Modo(Ruta("gps.ini")), 0600u);
    EXPECT_EQ(Modo(Ruta("gps.ini.BAK")), 0600u);
    Libera_Config();
    ASSERT_EQ(chmod(Ruta("gps.ini").c_str(), 0644), 0);
    // With no old backup, the new one is made beside a 0644 settings file and must not take over
    // that mode.
    ASSERT_EQ(unlink(Ruta("gps.ini.BAK").c_str()), 0);
    c = Arranca();
    c->OffRoadOnRoadMode = 1;
    c->Flush();
    EXPECT_EQ(Modo(Ruta("gps.ini")), 0600u);
    EXPECT_EQ(Modo(Ruta("gps.ini.BAK")), 0600u);
    // The ten-second write-out runs on the clock.
    c->OffRoadOnRoadMode = 0;
    // The file still has the 1 from the last Flush; the 0 waits in memory.
    EXPECT_EQ(Contenido(Ruta("gps.ini")).find("OffRoadOnRoadMode=0"), std::string::npos);
    // The clock counts milliseconds: 10001 is one past the limit. The assignment that follows is
    // what gets the earlier change written.
    prueba_ajustes::Tick() += 10001;
    c->UseProfiles = 0;
    EXPECT_NE(Contenido(Ruta("gps.ini")).find("OffRoadOnRoadMode=0"), std::string::npos);
}

TEST_F(Configuracion, FirstStartMakesTheDataFolders) {
    for (const char* d : {"media", "media/SD", "media/iPAQ File Store", "media/USB2"})
        ASSERT_EQ(mkdir(Ruta(d).c_str(), 0755), 0);
    Tarjetas() = {Ruta("media/SD"), Ruta("media/iPAQ File Store"), Ruta("media/USB2")};
    Escribe(Ruta("gps.default"), "[GPRS]\r\nBroadcast_Host=share.example.org\r\n");
    TConfig* c = Arranca();
    // Three cards are offered and two are taken: the File Store folder is left out, and the others
    // follow the newly made map folder.
    EXPECT_EQ(std::string(c->Maps2.texto.cc_str()),
              Ruta("ZelnorData/Maps") + ";" + Ruta("media/SD") + ";" + Ruta("media/USB2"));
    EXPECT_STREQ(c->Dir_Mapas(0).c_str(), Ruta("ZelnorData/Maps").c_str());
    EXPECT_STREQ(c->Dir_Datos(0).c_str(), Ruta("ZelnorData/Data/").c_str());
    EXPECT_EQ(c->Data.Num_Carpetas(), 1);
    EXPECT_EQ(std::string(c->Recorded_Tracks3.cc_str()), Ruta("ZelnorData/Data/Tracklog/"));
    EXPECT_EQ(std::string(c->Temporal.cc_str()), Ruta("temp/"));
    EXPECT_EQ(std::string(c->CacheWebMaps.cc_str()), Ruta("temp/cache/"));
    for (const char* d :
         {"ZelnorData/Maps", "ZelnorData/Data", "ZelnorData/Data/Tracklog", "temp", "temp/cache"})
        EXPECT_TRUE(plat::Es_Carpeta(Ruta(d).c_str())) << d;
    EXPECT_EQ(std::string(c->Dir_IconsPlay.c_str()), Ruta("symbols/IconsPlay"));
    EXPECT_STREQ(c->Broadcast_Host.c_str(), "share.example.org");
    // The defaults file names just Broadcast_Host, so the web host must have taken its value from
    // there.
    EXPECT_STREQ(c->Broadcast_Host_Web.c_str(), "share.example.org");
    EXPECT_EQ(c->Puertos.Num_Entradas(), 1);

    // A card already named inside a map folder is not added again.
    EXPECT_FALSE(c->Anyade_Tarjetas());

    // Inicializa runs once: a value set since is not reset.
    c->Precision_Display = 2;
    c->Inicializa();
    EXPECT_EQ(c->Precision_Display.GetValor(), 2);

    // Macros at the start of a path only.
    DString r("$(QuorvGPSMaps)/Europe");
    c->Sustituye_Macros(r);
    EXPECT_EQ(std::string(r.c_str()), Ruta("ZelnorData/Maps/Europe"));
    DString w("$(QuorvGPSWpts)/a.wpt");
    // The data folder ends in a slash and the text goes on with another, yet the result has a
    // single one.
    c->Sustituye_Macros(w);
    EXPECT_EQ(std::string(w.c_str()), Ruta("ZelnorData/Data/a.wpt"));
    DString medio("/x/$(QuorvGPSMaps)/y");
    c->Sustituye_Macros(medio);
    EXPECT_STREQ(medio.c_str(), "/x/$(QuorvGPSMaps)/y");
    DString sin("$(QuorvGPSData)/z");  // no application-data folder: unexpanded
    c->Sustituye_Macros(sin);
    EXPECT_STREQ(sin.c_str(), "$(QuorvGPSData)/z");

    // The folders in use, as the start-up summary prints them: macros expanded.
    c->Maps2.texto = "$(QuorvGPS)/maps;/other/maps";
    // Setting texto changes the joined text alone; the folder list has to be read from it again.
    c->Maps2.Lee_Lista(true);
    EXPECT_EQ(std::string(Carpetas_Usadas(*c, c->Maps2).c_str()), Ruta("maps") + ";/other/maps");
    EXPECT_EQ(std::string(Carpetas_Usadas(*c, c->Data).c_str()), Ruta("ZelnorData/Data/"));

    // A temporary folder that vanished falls back to its default at the next start.
    c->Temporal = Ruta("gone/").c_str();
    // The folder "gone/" was never created. The release saves its name, and the next start finds
    // it missing.
    Libera_Config();
    c = Arranca();
    EXPECT_EQ(std::string(c->Temporal.cc_str()), Ruta("temp/"));

    // Restoring the defaults: every setting back, the folders again.
    c->OffRoadOnRoadMode = 1;
    c->Restaura_Defecto(DString(""));
    EXPECT_EQ(c->OffRoadOnRoadMode.GetValor(), 0);
    EXPECT_STREQ(c->Dir_Datos(0).c_str(), Ruta("ZelnorData/Data/").c_str());
    // Maps2 held two folders just before. Three means that the default map folder and both
    // accepted cards are back.
    EXPECT_EQ(c->Maps2.Num_Carpetas(), 3);
}

TEST_F(Configuracion, ThreadsReadAndAssignAtOnce) {
    Fixtures();
    TConfig* c = Arranca();
    // The threads merely raise this flag; the assertion on it waits until they have all been
    // joined.
    std::atomic<bool> mal{false};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 6; ++h) {
        // h is captured by value because the loop goes on changing it, while mal is shared by
        // reference and outlives the threads.
        hilos.emplace_back([c, h, &mal] {
            for (int i = 0; i < 300; ++i) {
                c->OffRoadOnRoadMode = (i + h) % 2;
                if (static_cast<float>(c->CruiseSpeed) <= 0) mal = true;
                DString t("text ");
                t << h << ' ' << i;
                c->POIs = t;
                DString leido = c->POIs.Valor();
                // Another thread may have assigned POIs in between, so just the common prefix is
                // compared. A half-written value would fail it.
                if (leido.strncmp("text ", 5) != 0) mal = true;
                if (i % 50 == 0) {
                    c->DropBoxPass = t;
                    if (c->DropBoxPass.Valor().strncmp("text ", 5) != 0) mal = true;
                }
                DString v;
                if (!ServiciosConfig().Lee_Valor("Directorios", "POIs", v)) mal = true;
                c->Recent_Cities.Nuevo_Archivo(t);
                if (i % 100 == 0) c->Flush();
                // Six threads of 300 rounds add 6 * 300 * 7 = 12600 ms, enough for the timed
                // write-out to fall due among the explicit flushes.
                prueba_ajustes::Tick() += 7;
            }
        });
    }
    for (std::thread& t : hilos) t.join();
    EXPECT_FALSE(mal.load());
    // The threads enter 1800 different texts, as h and i make each one unique, and the list keeps
    // ten.
    EXPECT_EQ(c->Recent_Cities.Numero(), 10);
}

}  // namespace
