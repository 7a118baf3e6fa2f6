// Track sharing against a loopback sharing service with a recording desktop handler, and the
// Dropbox transfer against a TLS fake of the service: the multipart upload, the publish address,
// the type and file checks, the login handed to the user interface and no password in the log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "comms/online/proveedores.h"
#include "comms/web/dropbox.h"
#include "platform/escritorio.h"
#include "tracks/vol_gps.h"
#include "viewer/online/comparte_track.h"
#include "viewer/online/tests/prueba_online.h"

namespace {

// Puts a shell script named xdg-open first on the PATH, so opening a web page writes the address
// to a file that the tests can read. The upload goes to a loopback server whose result the falla
// flag switches.
class Comparte : public PruebaOnline {
  protected:
    void SetUp() override {
        PruebaOnline::SetUp();
        ASSERT_EQ(::mkdir(dir.Ruta("bin").c_str(), 0755), 0);
        // The recording handler writes the address it was given.
        dir.Escribe("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + dir.Ruta("abierto.tmp") +
                                        "'\nmv '" + dir.Ruta("abierto.tmp") + "' '" + dir.Ruta("abierto") +
                                        "'\n");
        ASSERT_EQ(::chmod(dir.Ruta("bin/xdg-open").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        // getenv may return null, which must not reach the string; the value is kept for TearDown
        // to restore.
        path_ = path ? path : "";
        setenv("PATH", (dir.Ruta("bin") + ":" + path_).c_str(), 1);
        Arranca([this](const TPeticionPrueba& p) {
            // The flag is read at each request, so a test can turn failure on between two uploads.
            if (Ruta_De(p) == "/sharetrack/track_uploader.php") return Respuesta(falla ? 500 : 200, "OK");
            return Respuesta(404, "");
        });
        Config_EscribeString("Internet", "Data_Host", srv->Base().c_str());
        Config_EscribeInt("General", "num_idioma", 1);
        host.SetCallBackEjecutaComanda(
            [](void* c, TComandasQuorvGPS n, const char* t) {
                static_cast<Comparte*>(c)->comandas.push_back(std::to_string(n) + " " + t);
            },
            this);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        PruebaOnline::TearDown();
    }
    // Renames the one shared track and creates its file, so the returned reference is the same
    // object each time and a second call changes what the first one named.
    TVolGPS& Track(const std::string& nombre) {
        track.nombre = TStringNomFitx(dir.Ruta(nombre).c_str());
        dir.Escribe(nombre, "<gpx></gpx>");
        return track;
    }
    // What the handler was given, waited for a while; empty when it was not started.
    std::string Abierto() {
        // The handler is a separate process that finishes in its own time, so the file is polled
        // for up to five seconds, 500 times 10 ms.
        for (int i = 0; i < 500; ++i) {
            if (dir.Existe("abierto")) return dir.Lee("abierto");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
    std::string path_;
    TVolGPS track;
    bool falla = false;
    std::vector<std::string> comandas;
};

TEST_F(Comparte, TheTrackIsPostedAndItsPublishPageOpened) {
    TVisorPrueba visor(host, nullptr);
    TComparteTrack c(visor);
    Track("walk.gpx").Descripcion =
        "R\xC3\xADo & monta\xC3\xB1"
        "a";
    c.Comparte_Track(&track, "");
    ASSERT_TRUE(cajas.empty()) << cajas[0].texto;
    const std::vector<TPeticionPrueba> peticiones = srv->Peticiones();
    ASSERT_EQ(peticiones.size(), 1u);
    const TPeticionPrueba& p = peticiones[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_NE(p.Cabecera("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(p.cuerpo.find("name=\"nom_fitxer\"; filename=\"walk.gpx\""), std::string::npos) << p.cuerpo;
    EXPECT_NE(p.cuerpo.find("<gpx></gpx>"), std::string::npos);
    // The description must arrive as a single value: the blank becomes %20 and "&" becomes %26,
    // which would otherwise begin a new parameter.
    EXPECT_EQ(Abierto(), srv->Base() +
                             "/sharetrack/publishtrack.php?fname=walk.gpx&name=walk.gpx"
                             "&description=R%C3%ADo%20%26%20monta%C3%B1a&lang=1&provider=gpx-view");
}

TEST_F(Comparte, TheFormatsAndProviderOfTheCommandText) {
    TVisorPrueba visor(host, nullptr);
    TComparteTrack c(visor);
    // The command's own list replaces the default types: a trk file is refused here although the
    // default provider takes it.
    c.Comparte_Track(&Track("walk.trk"), "/formats=gpx /provider=myprov");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "The myprov service takes only these file types: gpx");
    c.Comparte_Track(&Track("walk.gpx"), "/formats=gpx /provider=myprov");
    EXPECT_EQ(cajas.size(), 1u);
    const std::string abierto = Abierto();
    EXPECT_NE(abierto.find("&provider=myprov"), std::string::npos) << abierto;
    // The command's text travels as the form's fields.
    ASSERT_EQ(srv->Peticiones().size(), 1u);
    EXPECT_NE(srv->Peticiones()[0].cuerpo.find("/formats"), std::string::npos);
}

TEST_F(Comparte, AWrongTypeAMissingFileOrAFailedUploadPublishNothing) {
    TVisorPrueba visor(host, nullptr);
    TComparteTrack c(visor);
    c.Comparte_Track(&Track("walk.plt"), nullptr);
    // The name is set directly because Track would create the file that has to be missing.
    track.nombre = TStringNomFitx(dir.Ruta("gone.gpx").c_str());
    c.Comparte_Track(&track, nullptr);
    falla = true;
    c.Comparte_Track(&Track("walk.gpx"), nullptr);
    TVolGPS* ninguno = nullptr;
    c.Comparte_Track(ninguno, nullptr);
    // Three boxes for four calls: the null element ends quietly.
    ASSERT_EQ(cajas.size(), 3u);
    EXPECT_EQ(cajas[0].texto, "The gpx-view service takes only these file types: gpx, trk");
    EXPECT_EQ(cajas[1].texto, "Error: gone.gpx File not found");
    EXPECT_EQ(cajas[2].texto, "Error uploading the file.");
    for (const TCaja& k : cajas) {
        EXPECT_EQ(k.titulo, "QuorvGPS Zelnor");
        EXPECT_EQ(k.estilo, 16);
    }
    // Gives a handler started by mistake time to write its file before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(dir.Existe("abierto"));
}

// Covers other schemes, a leading dash that a command could take for an option, a blank inside the
// address and an address without a host.
TEST(AbreURL, OnlyWebAddressesAreHandedToTheDesktop) {
    for (const char* u :
         {"file:///etc/passwd", "javascript:x", "-x http://a", "http://a b", "http://", "ftp://a"})
        EXPECT_FALSE(plat::Abre_URL(u)) << u;
}

// One TLS server plays both the login and the content host. The login succeeds only for the
// password "right pw", sent form-encoded, and the upload succeeds unless subida_falla is set.
class Dropbox : public PruebaOnline {
  protected:
    void SetUp() override {
        PruebaOnline::SetUp();
        ASSERT_TRUE(cert.ok);
        srv = std::make_unique<TServidorPrueba>(
            [this](const TPeticionPrueba& p, TConexionPrueba& c) {
                const std::string ruta = Ruta_De(p);
                if (ruta == "/0/token") {
                    const bool bien = p.cuerpo.find("password=right%20pw") != std::string::npos;
                    c.Envia(
                        bien ? Respuesta(200, "{\"token\": \"TOK\", \"secret\": \"SEC\"}",
                                         "Content-Type: application/json\r\n")
                             : Respuesta(401, "{\"error\": \"no\"}", "Content-Type: application/json\r\n"));
                    return;
                }
                if (ruta == "/0/files/dropbox/") {
                    c.Envia(
                        subida_falla
                            ? Respuesta(507, "{\"error\": \"full\"}", "Content-Type: application/json\r\n")
                            : Respuesta(200, "{\"path\": \"/x\"}", "Content-Type: application/json\r\n"));
                    return;
                }
                c.Envia(Respuesta(404, ""));
            },
            cert.servidor, cert.clave);
        const std::string h = "127.0.0.1:" + std::to_string(srv->Puerto());
        Config_EscribeString("Dropbox", "Host_API", h.c_str());
        Config_EscribeString("Dropbox", "Host_Contenido", h.c_str());
        // The client checks the server's certificate against this authority, so the connection
        // depends on it.
        Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
        Config_EscribeString("General", "DropBoxUser", "ana@example.com");
        // The stored password starts out wrong, so a test has to change it or pass a typed one to
        // get in.
        Config_EscribeString("General", "DropBoxPass", "wrong pw");
        host.SetCallBackEjecutaComanda(
            [](void* c, TComandasQuorvGPS n, const char* t) {
                static_cast<Dropbox*>(c)->comandas.push_back(std::to_string(n) + " " + t);
            },
            this);
        dir.Escribe("track.gpx", "<gpx/>");
        elemento.nombre = TStringNomFitx(dir.Ruta("track.gpx").c_str());
    }
    std::unique_ptr<TComparteTrack> Nuevo(TVisorOnline& v) {
        auto c = std::make_unique<TComparteTrack>(v);
        c->Crea_Cliente_Dropbox = [](DString*) {
            return new TClienteDropbox("q3tz8nwr2vx0peg", "m4fs9ydk0ucj7tb");
        };
        return c;
    }
    int Pedidas(const std::string& ruta) {
        int n = 0;
        for (const auto& p : srv->Peticiones()) n += Ruta_De(p) == ruta ? 1 : 0;
        return n;
    }
    // Built from the temporary folder of the base class, which exists by then because bases are
    // constructed before members.
    TCertificadosPrueba cert{dir};
    TElementoGPS elemento{TOG_Baliza, nullptr};
    std::vector<std::string> comandas;
    bool subida_falla = false;
};

TEST_F(Dropbox, AFailedLoginAsksTheLoginPageAndTheNextTransferConnectsAfresh) {
    TVisorPrueba visor(host, nullptr);
    auto c = Nuevo(visor);
    const std::string f = dir.Ruta("track.gpx");
    c->Envia_Dropbox(&elemento, "");
    ASSERT_EQ(comandas.size(), 1u);
    // The path ends at "!@" and not at a blank, so a folder name with blanks survives the round
    // trip through the login page.
    EXPECT_EQ(comandas[0], "545 /service=Dropbox /command=2619 /fitx=" + f + "!@");
    EXPECT_FALSE(c->Conectado_Dropbox());
    EXPECT_TRUE(cajas.empty());
    // The login page runs the transfer again with the password the user typed.
    c->Envia_Dropbox(nullptr, ("/fitx=" + f + "!@ /pwd=wrong").c_str());
    ASSERT_EQ(comandas.size(), 2u);
    // The extra message appears when the refused password came with the command; the first
    // attempt, with the stored one, carries none.
    EXPECT_EQ(comandas[1], "545 /service=Dropbox /command=2619 /fitx=" + f + "!@ /msg={H548}!@");
    Config_EscribeString("General", "DropBoxPass", "right pw");
    c->Envia_Dropbox(nullptr, ("/fitx=" + f + "!@").c_str());
    EXPECT_TRUE(c->Conectado_Dropbox());
    // Three logins: the stored wrong password, the typed wrong one and the corrected stored one.
    // Only the last led to an upload.
    EXPECT_EQ(Pedidas("/0/token"), 3);
    EXPECT_EQ(Pedidas("/0/files/dropbox/"), 1);
    // Connected: the next transfer logs in no more.
    c->Envia_Dropbox(&elemento, "");
    EXPECT_EQ(Pedidas("/0/token"), 3);
    EXPECT_EQ(Pedidas("/0/files/dropbox/"), 2);
    EXPECT_EQ(comandas.size(), 2u);
    EXPECT_TRUE(cajas.empty());
    // The search uses the part before the blank, so it finds the password in plain or encoded
    // form.
    EXPECT_EQ(Registro().find("right"), std::string::npos) << Registro();
    EXPECT_EQ(Registro().find("wrong"), std::string::npos) << Registro();
    EXPECT_EQ(Registro().find("pwd="), std::string::npos) << Registro();
}

TEST_F(Dropbox, NothingHappensWithoutAFileAndAFailedUploadShowsTheClientsError) {
    TVisorPrueba visor(host, nullptr);
    auto c = Nuevo(visor);
    c->Envia_Dropbox(nullptr, "/pwd=right");
    // An empty path between "/fitx=" and "!@" counts as no file, and the command ends before any
    // login.
    c->Envia_Dropbox(nullptr, "/fitx=!@ /pwd=right");
    EXPECT_TRUE(srv->Peticiones().empty());
    EXPECT_TRUE(comandas.empty());
    subida_falla = true;
    Config_EscribeString("General", "DropBoxPass", "right pw");
    c->Envia_Dropbox(nullptr, ("/fitx=" + dir.Ruta("track.gpx") + "!@").c_str());
    // The login worked, so a failed upload shows a box and does not bring up the login page.
    EXPECT_TRUE(comandas.empty());
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas.back().estilo, 0);
    // The client's own text of the failure.
    EXPECT_EQ(cajas.back().texto, "full");
    EXPECT_EQ(cajas.back().titulo, "QuorvGPS Zelnor");
}

TEST_F(Dropbox, ThePasswordTheLoginPageSendsArrivesWithItsBlank) {
    TVisorPrueba visor(host, nullptr);
    auto c = Nuevo(visor);
    // The stored password is wrong: only the typed one, blank and all, logs in.
    const std::string f = dir.Ruta("track.gpx");
    // "/pwd=" ends at the first blank, so the password is encoded before it joins the command;
    // sent as it is, "right pw" would be cut to "right" and refused.
    const std::string pwd = Codifica_Pwd(DString("right pw")).c_str();
    c->Envia_Dropbox(nullptr, ("/pwd=" + pwd + " /fitx=" + f + "!@").c_str());
    EXPECT_TRUE(c->Conectado_Dropbox());
    EXPECT_TRUE(comandas.empty());
    EXPECT_EQ(Registro().find("right"), std::string::npos) << Registro();
}

}  // namespace
