// The remote-data downloader against a scripted web server on loopback and a TLS fake of Dropbox:
// the provider list with Dropbox added, results and their details, downloads into the data and map
// folders, refused names and addresses, and a Dropbox folder listing with its folders first.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/proveedores.h"
#include "comms/online/visor_online.h"
#include "comms/web/tests/servidor_prueba.h"
#include "settings/config/config.h"

namespace {

// The entry without a name is to be left out. The id "a b&c" holds characters that must be encoded
// in an address.
const char* const kProveedores = R"({"DownloadDataProviders":{"Providers":[
  {"Name":"Trails","Id":"trails","Image":"t.png"},
  {"Id":"nameless"},
  {"Name":"Maps & more","Id":"a b&c"}]}})";

// Builds the result list around the server's address, known only once it runs. r1 and r5 can be
// downloaded, r2 and r3 have file names that leave the folder, r4 is no web address, and the entry
// with an empty id is to be dropped.
std::string Resultados(const std::string& base) {
    return R"({"DownloadDataRestults":{"Results":[
  {"Id":"r1","Name":"Pyrenees","Url":")" +
           base + R"(/files/a.map","File":"a.map","FileType":"Map"},
  {"Id":"r2","Name":"Climb","Url":")" +
           base + R"(/files/x.gpx","File":"../x.gpx"},
  {"Id":"r3","Name":"Root","Url":")" +
           base + R"(/files/x.gpx","File":"/etc/x"},
  {"Id":"r4","Name":"Local","Url":"file:///etc/passwd","File":"p.gpx"},
  {"Id":"r5","Name":"Walk","Description":"A walk","Url":")" +
           base + R"(/files/w.gpx?k=1","File":"w.gpx","FileType":"Track",
   "Details":[{"Name":"Length","Value":"12 km"},{"Name":"Climb","Value":850}]},
  {"Id":"","Name":"no id"}]}})";
}

// Runs each test on a temporary folder with its own map and data folders, and on a local web
// server whose provider answer the test may replace.
class Proveedores : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        TStringNomFitx::Set_this_Path_de_AppData(dir_.Dir().c_str());
        TConfig* c = Crea_Config();
        c->Init();
        c->Maps2.texto = dir_.Ruta("mapas").c_str();
        // The folder list is read from the text just set, so the order of these two lines matters.
        c->Maps2.Lee_Lista(true);
        c->Data.texto = dir_.Ruta("datos").c_str();
        c->Data.Lee_Lista(true);
        Ejecuta_Orden("mkdir -p '" + dir_.Ruta("mapas") + "' '" + dir_.Ruta("datos") + "'");
        // The handler runs when a request comes, by which time web_ is set, and it reads
        // proveedores_ anew each time, so a test can change the answer after SetUp.
        web_ = std::make_unique<TServidorPrueba>([this](const TPeticionPrueba& p, TConexionPrueba& con) {
            // The query is cut off so that the path alone chooses the answer.
            const std::string ruta = p.destino.substr(0, p.destino.find('?'));
            if (ruta == "/downloaddata/providers.php")
                con.Envia(Respuesta(200, proveedores_));
            else if (ruta == "/downloaddata/data.php")
                con.Envia(Respuesta(200, Resultados(web_->Base())));
            else if (ruta.rfind("/files/", 0) == 0)
                con.Envia(Respuesta(200, "content of " + ruta));
            else
                con.Envia(Respuesta(404, ""));
        });
        // Written after the server has started, because its address includes the port it was
        // given.
        Config_EscribeString("Internet", "Web_Host", web_->Base().c_str());
    }
    void TearDown() override {
        // The server goes first, since its handler uses members of this fixture.
        web_.reset();
        Libera_Config();
        Config_Memoria_Vacia();
    }
    // Turns each row into "kind:id:title", so that content and order are compared in one step.
    // Indexes start at the list's own base.
    static std::vector<std::string> Filas(VectorP<TElementoGPS>& l) {
        std::vector<std::string> t;
        for (int i = 0; i < l.Num_Elem(); ++i) {
            auto* e = static_cast<TListElement*>(l.Elem(i + l.Base()));
            t.push_back(std::to_string(e->kind) + ":" + e->Id().c_str() + ":" + e->title.c_str());
        }
        return t;
    }
    TCarpetaTemporal dir_;
    std::string proveedores_ = kProveedores;
    std::unique_ptr<TServidorPrueba> web_;
};

TEST_F(Proveedores, AFailedListLeavesOnlyDropbox) {
    // An answer starting with "ERROR=" counts as a failure, and the rest of it is the text for the
    // user.
    proveedores_ = "ERROR=Service down for maintenance";
    DownloadRemoteData d;
    VectorP<TElementoGPS> l(10, 10, true);
    DString error;
    EXPECT_FALSE(d.GetDataProviders(l, error));
    EXPECT_STREQ(error.c_str(), "Service down for maintenance");
    // The second call succeeds without asking the server again, as the single request counted
    // below shows.
    ASSERT_TRUE(d.GetDataProviders(l, error));
    EXPECT_EQ(Filas(l), (std::vector<std::string>{"0:Dropbox:Dropbox"}));
    EXPECT_EQ(web_->Peticiones().size(), 1u);
}

TEST_F(Proveedores, ResultsDetailsAndDownloads) {
    DownloadRemoteData d;
    VectorP<TElementoGPS> l(10, 10, true);
    DString error;
    ASSERT_TRUE(d.GetDataProviders(l, error)) << error.c_str();
    EXPECT_EQ(Filas(l),
              (std::vector<std::string>{"0:trails:Trails", "0:a b&c:Maps & more", "0:Dropbox:Dropbox"}));
    // Starts as true, so the check below proves that the call cleared it.
    bool flag = true;
    ASSERT_TRUE(d.GetDataFromProvider("a b&c", "x&y", l, flag, error, "")) << error.c_str();
    EXPECT_FALSE(flag);
    // Six results are sent and the one with an empty id is left out.
    EXPECT_EQ(l.Num_Elem(), 5);
    // An id that is not in the provider list is refused without a request: the server has seen two
    // in all.
    EXPECT_FALSE(d.GetDataFromProvider("unknown", "", l, flag, error, ""));
    const std::vector<TPeticionPrueba> v = web_->Peticiones();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].destino, "/downloaddata/providers.php?version=238&Device_product=Zelnor&lang=-1");
    // The space becomes %20 and "&" becomes %26, so neither can split the query. The detail id is
    // sent with a space in front, hence "%20x%26y" for "x&y".
    EXPECT_EQ(
        v[1].destino,
        "/downloaddata/"
        "data.php?providerId=a%20b%26c&providerDetailId=%20x%26y&version=238&Device_product=Zelnor&lang=-1");

    DString titulo, texto;
    ASSERT_TRUE(d.GetDataDetails("a b&c", "r5", titulo, texto, error));
    EXPECT_STREQ(titulo.c_str(), "Walk");
    // The description comes first, then one "name:value" line per detail. The climb is a JSON
    // number, not a string, and must still appear.
    EXPECT_STREQ(texto.c_str(), "A walk\r\nLength:12 km\r\nClimb:850");

    ASSERT_TRUE(d.DownloadFile("a b&c", "r1", error)) << error.c_str();
    // The file type "Map" sends it to the map folder; the track further down goes to the data
    // folder.
    EXPECT_EQ(dir_.Lee("mapas/a.map"), "content of /files/a.map");
    ASSERT_TRUE(d.DownloadFile("a b&c", "r5", error)) << error.c_str();
    EXPECT_EQ(dir_.Lee("datos/w.gpx"), "content of /files/w.gpx");
    // This address already has a query, so the common parameters are joined with "&" and not with
    // a second "?".
    EXPECT_EQ(web_->Peticiones().back().destino,
              "/files/w.gpx?k=1&version=238&Device_product=Zelnor&lang=-1");

    const size_t antes = web_->Peticiones().size();
    // In turn: a name that climbs to the parent folder, an absolute path, an address that is not
    // on the web, and an id that was never listed.
    for (const char* r : {"r2", "r3", "r4", "r9"}) {
        // Emptied each time, so that every refusal has to give its own text.
        error = "";
        EXPECT_FALSE(d.DownloadFile("a b&c", r, error)) << r;
        EXPECT_FALSE(error.IsEmpty()) << r;
    }
    // The count has not moved, so each refusal came before any request was sent.
    EXPECT_EQ(web_->Peticiones().size(), antes);
    // "../x.gpx" taken from the data folder would have ended up here.
    EXPECT_FALSE(dir_.Existe("x.gpx"));
}

TEST(NombresRemotos, OnlyBareNamesAndWebAddresses) {
    // Dots at the start are allowed as long as the whole name is not "." or "..".
    for (const char* n : {"a.gpx", "Map 1.kmz", "..a"}) EXPECT_TRUE(Es_Nombre_Simple(n)) << n;
    // Both kinds of slash, a colon and a control character rule a name out, whatever the platform
    // uses as separator.
    for (const char* n : {"", ".", "..", "../x.gpx", "/etc/x", "a\\b", "c:x", "a\tb"})
        EXPECT_FALSE(Es_Nombre_Simple(n)) << n;
    // The scheme is compared without regard to case.
    EXPECT_TRUE(Es_URL_Web("HTTPS://h/x"));
    EXPECT_FALSE(Es_URL_Web("file:///etc/passwd"));
    EXPECT_FALSE(Es_URL_Web("ftp://h/x"));
    // Each password is hidden up to the next space, not just the first one, and the options around
    // it stay readable.
    EXPECT_STREQ(Enmascara_Pwd("/service=Dropbox /pwd=s3cret /x=1 /pwd=two").c_str(),
                 "/service=Dropbox /pwd=*** /x=1 /pwd=***");
}

// A viewer that records the commands handed to the user interface.
class VisorPrueba : public IVisorOnline {
  public:
    // Keeps number and text in one string, in order of arrival.
    void Avisa_EjecutaComanda(int n, const char* t) override {
        comandas.push_back(std::to_string(n) + " " + t);
    }
    std::vector<std::string> comandas;
};

// Guards the log text, which the log function extends and the test reads at its end.
std::mutex g_mtx_log;
std::string g_log_proveedores;

TEST_F(Proveedores, DropboxFoldersComeFirstAndAFailedLoginAsksTheUser) {
    TCertificadosPrueba cert{dir_};
    ASSERT_TRUE(cert.ok);
    TServidorPrueba dropbox(
        [](const TPeticionPrueba& p, TConexionPrueba& c) {
            // The token request is refused, while the folder request below is answered.
            if (p.destino.rfind("/0/token", 0) == 0) {
                c.Envia(Respuesta(403, "{\"error\":\"bad\"}"));
            } else if (p.destino.rfind("/0/metadata/dropbox/Data", 0) == 0) {
                // Files and folders are mixed and not in alphabetical order, to show how they are
                // regrouped. The entry named ".." must not become a row.
                c.Envia(Respuesta(200, R"({"path":"/Data","is_dir":true,"contents":[
                    {"path":"/Data/b.gpx","is_dir":false,"bytes":5,"size":"5 bytes","mime_type":"application/gpx+xml"},
                    {"path":"/Data/Sub","is_dir":true},
                    {"path":"/Data/a.kmz","is_dir":false},
                    {"path":"/Data/..","is_dir":true},
                    {"path":"/Data/Z","is_dir":true}]})"));
            } else {
                c.Envia(Respuesta(404, ""));
            }
        },
        cert.servidor, cert.clave);
    const std::string host = "127.0.0.1:" + std::to_string(dropbox.Puerto());
    Config_EscribeString("Dropbox", "Host_API", host.c_str());
    Config_EscribeString("Dropbox", "Host_Contenido", host.c_str());
    // The local server uses a certificate made for the test, so the client is given the matching
    // authority to check it against.
    Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    SetRegistraComun([](const char* t, bool) {
        std::lock_guard<std::mutex> l(g_mtx_log);
        g_log_proveedores += std::string(t) + "\n";
    });

    VisorPrueba visor;
    DownloadRemoteData d;
    d.SetVisor(&visor);
    VectorP<TElementoGPS> l(10, 10, true);
    DString error;
    bool flag = true;
    // No application key: no client, and the user interface is asked for the service's login.
    EXPECT_FALSE(d.GetDataFromProvider("Dropbox", "/Data", l, flag, error, "/pwd=s3cret /other"));
    ASSERT_EQ(visor.comandas.size(), 1u);
    EXPECT_EQ(visor.comandas[0], "545 /service=Dropbox /UICommand=updateProviderData:#@# /msg={H548}!@");
    EXPECT_EQ(visor.Cliente_Dropbox(), nullptr);

    // A viewer that holds a client lists the folder: folders first, each group in its order.
    visor.Pon_Cliente_Dropbox(new TClienteDropbox("key", "secret"));
    // The call answers false here although it fills the list, so the rows are checked separately.
    EXPECT_FALSE(d.GetDataFromProvider("Dropbox", "/Data", l, flag, error, ""));
    // Kind 2 is a folder and 1 a file. Within each group the server's order is kept: "b.gpx" stays
    // before "a.kmz".
    EXPECT_EQ(Filas(l), (std::vector<std::string>{"2:/Data/Sub:Sub", "2:/Data/Z:Z", "1:/Data/b.gpx:b.gpx",
                                                  "1:/Data/a.kmz:a.kmz"}));
    // The log function is global, so it is taken out before the test ends; the lock is taken only
    // afterwards, for reading the text.
    SetRegistraComun(nullptr);
    std::lock_guard<std::mutex> g(g_mtx_log);
    EXPECT_EQ(g_log_proveedores.find("s3cret"), std::string::npos) << g_log_proveedores;
}

}  // namespace
