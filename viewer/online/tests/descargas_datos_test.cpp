// The data download lists against a loopback data server: the list shown for the choice, its
// errors, the pack's files in their folders, refused paths, error pages and a cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "base/monitors/monitor_proc.h"
#include "viewer/online/descargas_datos.h"
#include "viewer/online/tests/prueba_online.h"

namespace {

// Mixes CRLF and LF line ends, an empty line and a record without a size, all of which a valid
// list may hold. The sizes 16384 and 16385 sit on both sides of the step from bytes to Kb.
const char* kLista =
    "START=QuorvGPS ZelnorData\r\n"
    "1=ES|Spain|20000000\r\n"
    "\r\n"
    "2=SM|Small|16384\n"
    "3=KB|Medium|16385\r\n"
    "4=XX|No size\r\n"
    "END=QuorvGPS ZelnorData\r\n";

class Descargas : public PruebaOnline {
  protected:
    void SetUp() override {
        PruebaOnline::SetUp();
        // Maps2 holds several folders separated by ";". Downloaded maps are expected in the first
        // one, so the order here decides where the tests look for them.
        Config_EscribeString("Directorios", "Maps2", (dir.Ruta("maps") + ";" + dir.Ruta("otros")).c_str());
        Config_EscribeString("Directorios", "Data", dir.Ruta("data").c_str());
        ASSERT_EQ(::mkdir(dir.Ruta("radars").c_str(), 0755), 0);
        Config_EscribeString("Directorios", "SpeedCams", dir.Ruta("radars").c_str());
        // The space is deliberate input for the request: it must arrive escaped, as devid=dev%201.
        Config_EscribeString("Internet", "Data_Device_Id", "dev 1");
        Config_EscribeString("Internet", "Data_Product_Id", "net.example.app");
        Config_EscribeInt("General", "num_idioma", 3);
    }
    // The server: the list, the packs by key, the files by path; the host points at it.
    void Servidor(std::map<std::string, std::string> packs, std::string lista = kLista) {
        // The running server goes first, because its handler reads paquetes through this and the
        // next line replaces that map.
        srv.reset();
        paquetes = std::move(packs);
        // The list is captured by value since the handler outlives this call. The packs are read
        // through this at each request, so a test can add one after the server has started.
        Arranca([this, lista](const TPeticionPrueba& p) {
            const std::string ruta = Ruta_De(p);
            if (ruta == "/zelnordata/") {
                std::smatch m;
                std::regex_search(p.destino, m, std::regex("tipo=([^&]*)"));
                if (m[1] == "LISTA") return Respuesta(200, lista);
                auto i = paquetes.find(m[1]);
                // An unknown key is answered with status 200 and an ERROR= text, so only the body
                // tells the failure.
                return Respuesta(200, i == paquetes.end() ? "ERROR=Unknown pack" : i->second);
            }
            // An error page under status 200: the downloader has to recognise it by its text,
            // unlike the plain 500 of the next path.
            if (ruta == "/f/missing") return Respuesta(200, "Error 404 (Not Found)");
            if (ruta == "/f/cut") return Respuesta(500, "no");
            return Respuesta(200, "content of " + ruta);
        });
        // Written last, because Base() needs the server that Arranca has just made.
        Config_EscribeString("Internet", "Data_Host", srv->Base().c_str());
    }
    std::map<std::string, std::string> paquetes;
    std::string Pack(const std::vector<std::string>& registros) {
        std::string t = "START=QuorvGPS ZelnorData\n";
        for (const auto& r : registros) t += r + "\n";
        return t + "END=QuorvGPS ZelnorData\n";
    }
    // Builds one pack record, number=folder|address|name. F("/documents/Maps/", "a.map") gives
    // "1=/documents/Maps/|<base>/f/a.map|a.map". It reads srv, so a server must be running before
    // the call.
    std::string F(const std::string& ruta, const std::string& nombre, int n = 1) {
        return std::to_string(n) + "=" + ruta + "|" + srv->Base() + "/f/" + nombre + "|" + nombre;
    }
};

TEST_F(Descargas, TheListOffersTheNamesWithTheirSizesAndKeepsTheAnswer) {
    Servidor({});
    TVisorPrueba visor(host, nullptr);
    TDescargasDatos d(visor);
    ASSERT_TRUE(d.Lista_Descargas());
    // 20000000 / 1048576 is 19.07 and shows as 19 Mb; 16384 still shows in bytes, while 16385 /
    // 1024 shows as 16 Kb. The record without a size shows its name alone.
    EXPECT_EQ(opciones, (std::vector<std::string>{"Spain (19 Mb)", "Small (16384 bytes)", "Medium (16 Kb)",
                                                  "No size"}));
    EXPECT_EQ(pregunta, "QuorvGPS Zelnor|Choose the data to download:|-1");
    EXPECT_EQ(host.Pendiente().codigo, kDialogoListaDatos);
    // The raw answer is kept, line ends and empty line included, because the later choice is
    // looked up in this same text.
    EXPECT_STREQ(host.Pendiente().texto.c_str(), kLista);
    ASSERT_EQ(srv->Peticiones().size(), 1u);
    const std::string q = srv->Peticiones()[0].destino;
    // The language and the identifiers come from the settings written in SetUp. The closing 18
    // hexadecimal digits are checked by form only.
    EXPECT_TRUE(
        std::regex_match(q, std::regex("/zelnordata/\\?version=238&Device_product=Zelnor_iphone&lang=3"
                                       "&tipo=LISTA&devid=dev%201&iphoneproduct=net\\.example\\.app"
                                       "&[0-9A-F]{18}")))
        << q;
    EXPECT_TRUE(cajas.empty());
    EXPECT_NE(Registro().find("Download data"), std::string::npos);
    // An answer of another page downloads nothing.
    host.EndProperties(nullptr, 1);
    EXPECT_EQ(srv->Peticiones().size(), 1u);
    EXPECT_TRUE(cajas.empty());
}

TEST_F(Descargas, ABadListShowsItsNumberedErrorAndAsksNothing) {
    struct Caso {
        const char* respuesta;
        const char* mensaje;
    };
    // The first two lists both lack their END line, yet the number differs with the records read:
    // 6 after two, 4 after one. The third shows the server's own words without a number.
    const Caso casos[] = {
        {"START=QuorvGPS ZelnorData\n1=A|a\n2=B|b\n", "Error 6 in the data list of the server"},
        {"START=QuorvGPS ZelnorData\n1=A|a\n", "Error 4 in the data list of the server"},
        {"ERROR=The server is closed today", "The server is closed today"},
    };
    for (const Caso& c : casos) {
        cajas.clear();
        opciones.clear();
        Servidor({}, c.respuesta);
        TVisorPrueba visor(host, nullptr);
        TDescargasDatos d(visor);
        EXPECT_FALSE(d.Lista_Descargas());
        ASSERT_EQ(cajas.size(), 1u) << c.respuesta;
        EXPECT_EQ(cajas[0].texto, c.mensaje);
        EXPECT_EQ(cajas[0].titulo, "QuorvGPS Zelnor");
        EXPECT_EQ(cajas[0].estilo, 16);
        EXPECT_TRUE(opciones.empty());
        EXPECT_EQ(host.Pendiente().codigo, 0);
    }
    // The log is cleared in SetUp and not between cases, so the first case's entry is still there
    // after the loop. It joins the message and the whole answer with ">>>".
    EXPECT_NE(
        Registro().find("Error 6 in the data list of the server>>>START=QuorvGPS ZelnorData\n1=A|a\n2=B|b\n"),
        std::string::npos);
}

TEST_F(Descargas, WithoutAChoiceDialogTheListIsOnlyChecked) {
    Servidor({});
    // A host of its own, since the fixture's host already has a choice callback. The list is still
    // fetched and checked, but nothing is left pending.
    TCallbacksHost solo;
    TVisorPrueba visor(solo, nullptr);
    TDescargasDatos d(visor);
    EXPECT_TRUE(d.Lista_Descargas());
    EXPECT_EQ(solo.Pendiente().codigo, 0);
    EXPECT_EQ(srv->Peticiones().size(), 1u);
}

TEST_F(Descargas, TheChosenPackGoesIntoTheFoldersOfItsPathsAndTheMapsAreScanned) {
    Servidor({});
    // Records 1, 2, 3, 9 and 10 end up on disk. Record 4 climbs out of its folder, 5 and 6 have
    // names that are not plain file names, 7 names an unknown folder and 8 lacks a field.
    const std::string pack = Pack({
        F("/documents/Maps/", "a.map"),
        F("/documents/Radars/France/", "cams.wpt", 2),
        F("/documents/Data/", "notes.txt", 3),
        F("/documents/Data/../../", "evil.txt", 4),
        F("/documents/Data/", "..", 5),
        "6=/documents/Data/|" + srv->Base() + "/f/x|sub/x.txt",
        F("/documents/Other/", "skip.txt", 7),
        "8=/documents/Data/|only three",
        F("/documents/Maps/Deep/er/", "b.map", 9),
        F("/documents/Data//documents/Maps/", "y.txt", 10),
    });
    // Added after Servidor because the records hold the server's address, known only once it runs.
    paquetes["ES"] = pack;
    TVisorPrueba visor(host, nullptr);
    TDescargasDatos d(visor);
    ASSERT_TRUE(d.Lista_Descargas());
    // Choice 0 counts from zero and means the first record, 1=ES, so the pack asked for is ES.
    host.EndAskRadio(1, 0);
    EXPECT_EQ(dir.Lee("maps/a.map"), "content of /f/a.map");
    EXPECT_EQ(dir.Lee("radars/France/cams.wpt"), "content of /f/cams.wpt");
    EXPECT_EQ(dir.Lee("data/notes.txt"), "content of /f/notes.txt");
    EXPECT_EQ(dir.Lee("maps/Deep/er/b.map"), "content of /f/b.map");
    // A separator after the prefix starts no folder of its own: the file stays under the data.
    EXPECT_EQ(dir.Lee("data/documents/Maps/y.txt"), "content of /f/y.txt");
    EXPECT_FALSE(dir.Existe("maps/y.txt"));
    // Were the rest of the path, "/documents/Maps/", taken as absolute, the file would land here,
    // outside the temporary folder.
    EXPECT_FALSE(std::filesystem::exists("/documents/Maps/y.txt"));
    EXPECT_FALSE(dir.Existe("evil.txt"));
    EXPECT_FALSE(dir.Existe("data/sub"));
    EXPECT_FALSE(dir.Existe("data/skip.txt"));
    // Refusal has to come before the download: these records must not even reach the server.
    for (const auto& p : srv->Peticiones()) {
        EXPECT_EQ(p.destino.find("evil"), std::string::npos);
        EXPECT_EQ(p.destino.find("skip"), std::string::npos);
    }
    EXPECT_NE(Registro().find("Refused pack file outside its folder: /documents/Data/../../ evil.txt"),
              std::string::npos);
    // A record of three fields only sets the error text: every attempted file came, so no box.
    EXPECT_TRUE(cajas.empty());
    // One scan serves the whole pack, although it brought two maps.
    EXPECT_EQ(visor.escaneos, 1);
    // Request 0 was the list, so the pack's request is number 1.
    const std::string q = srv->Peticiones()[1].destino;
    EXPECT_NE(q.find("&tipo=ES&"), std::string::npos) << q;
}

TEST_F(Descargas, AChoiceThatDoesNotMatchItsLineAndBadPacksShowTheirErrors) {
    Servidor({{"ES", "START=QuorvGPS ZelnorData\n1=/documents/Maps/|u|a\n2=/documents/Maps/|v|b\n"},
              {"SM", "x\n"}});
    TVisorPrueba visor(host, nullptr);
    TDescargasDatos d(visor);
    // Choice 1 is the second record, which should carry the number 2 but carries 3. The mismatch
    // stops before a pack is requested, so no scan follows.
    d.Elige_Lista_Datos(1, "START=QuorvGPS ZelnorData\n1=ES|Spain\n3=SM|Small\nEND=QuorvGPS ZelnorData\n");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "Error 7 in the data list of the server");
    EXPECT_EQ(visor.escaneos, 0);
    // Here the choice matches 1=ES, and the error comes from the pack, whose text ends without its
    // END line.
    d.Elige_Lista_Datos(0, kLista);
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[1].texto, "Error 2 in the data list of the server");
    EXPECT_TRUE(d.Descarga_Paquete_Datos("ZZ") == false);
    EXPECT_EQ(cajas.back().texto, "Unknown pack");
    EXPECT_FALSE(d.Descarga_Paquete_Datos("SM"));
    EXPECT_EQ(cajas.back().texto, "Error 1 in the data list of the server");
    // The three pack attempts after the mismatch each scanned once, although all of them failed:
    // the scan follows the attempt, not its success.
    EXPECT_EQ(visor.escaneos, 3);
}

TEST_F(Descargas, AnErrorPageOrAFailedFileFailsThePackWithoutRemovingTheOthers) {
    Servidor({});
    // The good file comes last, so it arrives only if the two failures before it do not end the
    // loop.
    const std::string pack = Pack({F("/documents/Data/", "missing"), F("/documents/Data/", "cut", 2),
                                   F("/documents/Data/", "good.txt", 3)});
    paquetes["P"] = pack;
    DString error;
    EXPECT_FALSE(Descarga_Ficheros_Paquete("P", error, nullptr));
    // The text begins with the failure of the first file even though a later one failed too.
    EXPECT_EQ(std::string(error.c_str()).find("Error 404 "), 0u) << error.c_str();
    EXPECT_EQ(dir.Lee("data/good.txt"), "content of /f/good.txt");
    EXPECT_FALSE(dir.Existe("data/cut"));
    EXPECT_NE(Registro().find("Error downloading demo file: " + srv->Base() + "/f/missing => Error 404\n"),
              std::string::npos);
}

TEST_F(Descargas, ACancelStopsAfterTheCurrentFile) {
    TMonitorProc monitor;
    // The pack request returns before the cancel, so the monitor is cancelled while the first file
    // is being answered.
    Arranca([&](const TPeticionPrueba& p) {
        const std::string ruta = Ruta_De(p);
        if (ruta == "/zelnordata/")
            return Respuesta(200, Pack({"1=/documents/Data/|" + srv->Base() + "/f/1|1.txt",
                                        "2=/documents/Data/|" + srv->Base() + "/f/2|2.txt"}));
        monitor.Cancelar();
        return Respuesta(200, "file " + ruta);
    });
    Config_EscribeString("Internet", "Data_Host", srv->Base().c_str());
    DString error;
    EXPECT_FALSE(Descarga_Ficheros_Paquete("P", error, &monitor));
    EXPECT_STREQ(error.c_str(), "Operation cancelled by the user");
    // The pack and its first file; the second file is never requested.
    EXPECT_EQ(srv->Peticiones().size(), 2u);
    EXPECT_FALSE(dir.Existe("data/2.txt"));
}

TEST_F(Descargas, RequestsGoOverHttpsUnlessTheHostNamesItsScheme) {
    struct Caso {
        const char* host;
        bool password;
        const char* base;  // null: refused
    };
    // The same plain http address passes without a password and is refused with one. A bare host
    // gets https, and a trailing slash is dropped.
    const Caso casos[] = {
        {"data.example", false, "https://data.example"},
        {"https://data.example:8443/", false, "https://data.example:8443"},
        {"http://127.0.0.1:80", false, "http://127.0.0.1:80"},
        {"http://127.0.0.1:80", true, nullptr},
        {"data.example", true, "https://data.example"},
        {"", false, nullptr},
        {"data.example/?x=1", false, nullptr},
        {"user@data.example", false, nullptr},
    };
    for (const Caso& c : casos) {
        DString base, error;
        EXPECT_EQ(Base_Servidor(c.host, c.password, base, &error), c.base != nullptr) << c.host;
        if (c.base)
            EXPECT_STREQ(base.c_str(), c.base);
        else
            EXPECT_FALSE(error.IsEmpty());
    }
    DString url, error;
    // This test sets no Data_Host and SetUp starts from empty settings, so the address cannot be
    // built and the reason must be given.
    EXPECT_FALSE(URL_Datos("LISTA", url, &error));
    EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
