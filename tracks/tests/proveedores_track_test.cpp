// The track providers' menu entries from the list's text, and the list's download from a TLS
// server on loopback that the test starts, the data-server host setting pointed there.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "comms/web/tests/servidor_prueba.h"
#include "settings/menus/vector_comandas.h"
#include "tracks/proveedores_track.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Feeds provider lists to the menu builder as text, then has the real download fetch one from a
// local TLS server, and compares the resulting menus as flat strings. The fixture points the
// application-data path at the test's own folder, so the "ptp.dat" that the download writes is the
// one the menu reads back.
class ProveedoresTrack : public TracksPrueba {
  protected:
    void SetUp() override {
        TracksPrueba::SetUp();
        TStringNomFitx::Set_this_Path_de_AppData(Ruta("").c_str());
    }
    // The providers are released first, while the settings and the track subsystems that the base
    // class tears down still stand. The download test has released them once already, so a second
    // release must do no harm.
    void TearDown() override {
        TProveedoresTrack::Libera();
        TracksPrueba::TearDown();
    }
    // The menu as "command[name](parameter)" items; a pop-up shows its list in braces.
    static std::string Menu(const TVectorComandas& m) {
        std::string s;
        // An item with command 780, name "Runs" and parameter "/provider=r" gives
        // "780[Runs](/provider=r)". Empty parts leave no brackets, and the separator appears only
        // between items.
        for (int i = 0; i < m.Numero(); ++i) {
            const TItemComanda* it = m[i];
            if (!s.empty()) s += ";";
            s += std::to_string(it->comanda);
            if (!it->nombre.IsEmpty()) s += std::string("[") + it->nombre.c_str() + "]";
            if (!it->parametro.IsEmpty()) s += std::string("(") + it->parametro.c_str() + ")";
            if (it->sub) s += "{" + Menu(*it->sub) + "}";
        }
        return s;
    }
};

TEST_F(ProveedoresTrack, MenuEntriesFromTheList) {
    // Each row holds the list's text, whether a pop-up is wanted, the expected return value and
    // the expected menu. The pop-up's title "DuvidAZI 96" is the section and line that the test's
    // language service returns as text.
    struct {
        const char* json;
        bool submenu;
        bool listado;
        std::string menu;
    } casos[] = {
        {"", true, false, "780"},
        {"{\"TrackProviders\":{\"Providers\":[{\"Name\":\"Trails\",\"Id\":\"tr1\",\"Formats\":[\"gpx\",\"kml\"]}]}}",
         true, true, "0[DuvidAZI 96]{2619;780[Trails](/provider=tr1 /formats=gpx|kml|)}"},
        {"{\"trackproviders\":{\"providers\":[{\"name\":\"Runs\",\"id\":\"r\"}]}}", false, true,
         "2619;780[Runs](/provider=r /formats=)"},
        // Empty names and identifiers, and identifiers that would break the parameter, are skipped.
        {"{\"TrackProviders\":{\"Providers\":[{\"Name\":\"\",\"Id\":\"a\"},{\"Name\":\"B\",\"Id\":\"\"},"
         "{\"Name\":\"C\",\"Id\":\"c d\"},{\"Name\":\"D\",\"Id\":\"../d\"},{\"Name\":\"E\",\"Id\":\"e/f\"}]}}",
         false, true, "2619"},
        // A format that is no plain name is left out; control characters leave the name.
        {"{\"TrackProviders\":{\"Providers\":[{\"Name\":\"X\\u0001Y\",\"Id\":\"x\",\"Formats\":[\"gpx|kml\",7,"
         "\"tcx\"]}]}}",
         false, true, "2619;780[XY](/provider=x /formats=tcx|)"},
        {"{\"TrackProviders\":{\"Providers\":[{\"Name\":\"A\",\"Id\":\"a\"", true, false, "780"},
        {"{\"TrackProviders\":{\"Providers\":{}}}", true, false, "780"},
        {"[1,2,3]", true, false, "780"},
        {"{\"TrackProviders\":{\"Providers\":[]}}", false, false, "780"},
    };
    // Unreadable or empty lists return false and leave the plain 780. A list whose entries are all
    // refused still returns true, with 2619 alone. The vector is new for each row because entries
    // are added to it.
    for (const auto& c : casos) {
        TVectorComandas m;
        EXPECT_EQ(TProveedoresTrack::Anyade_Menu_Proveedores_Texto(DString(c.json), m, c.submenu), c.listado)
            << c.json;
        EXPECT_EQ(Menu(m), c.menu) << c.json;
    }
    // Without "ptp.dat" the plain command.
    TVectorComandas m;
    EXPECT_FALSE(TProveedoresTrack::Anyade_Menu_Proveedores(m, true));
    EXPECT_EQ(Menu(m), "780");
}

TEST_F(ProveedoresTrack, DownloadFromTheDataServer) {
    TCarpetaTemporal certificados;
    TCertificadosPrueba cert{certificados};
    ASSERT_TRUE(cert.ok) << "the openssl tool makes the test certificates";
    // The server's handler captures the mutex, the requests and the list by reference. They are
    // declared before the server so that they outlive it.
    std::mutex m;
    std::vector<std::string> pedidos;
    const std::string lista =
        "{\"TrackProviders\":{\"Providers\":[{\"Name\":\"Trails\",\"Id\":\"tr1\",\"Formats\":[\"gpx\"]}]}}";
    TServidorPrueba srv(
        [&](const TPeticionPrueba& p, TConexionPrueba& c) {
            {
                std::lock_guard<std::mutex> g(m);
                pedidos.push_back(p.destino);
            }
            c.Envia(Respuesta(200, lista));
        },
        cert.servidor, cert.clave);
    // The test authority's certificate goes into the settings before any request, for the server's
    // certificate to be accepted.
    Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    Config_EscribeInt("General", "num_idioma", 3);

    // No host, no request.
    TProveedoresTrack::Actualiza_Proveedores();
    const std::string base = srv.Base(true);
    Config_EscribeString("Internet", "Data_Server_Host", base.substr(std::string("https://").size()).c_str());
    TProveedoresTrack::Actualiza_Proveedores();

    const std::string f = Ruta("ptp.dat");
    // Waits up to 200 x 50 ms = 10 s for the file. Running out of time is not reported here; the
    // checks below then fail.
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(f);
        if (in.good()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    TProveedoresTrack::Libera();
    {
        std::lock_guard<std::mutex> g(m);
        // One request in all shows that the call without a host sent none. The assertion also
        // guards the index on the next check.
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0], "/sharetrack/providers.php?version=238&lang=3");
    }
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), lista);
    TVectorComandas menu;
    EXPECT_TRUE(TProveedoresTrack::Anyade_Menu_Proveedores(menu, false));
    EXPECT_EQ(Menu(menu), "2619;780[Trails](/provider=tr1 /formats=gpx|)");
}

}  // namespace
