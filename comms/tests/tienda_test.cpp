// The store client against a loopback store that deciphers every request's parameters and answers
// enciphered with a test key: the catalogue's lists and product texts, errors, the background
// download, product files with their archives, refused paths, and queries during catalogue swaps.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "comms/gps/error_pr.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/id_maquina.h"
#include "comms/online/tienda.h"
#include "comms/online/visor_online.h"
#include "comms/web/json.h"
#include "comms/web/tests/servidor_prueba.h"
#include "settings/config/config.h"
#include "settings/store/var_config.h"

namespace {

// Thirty-one characters long, and the length counts: ErrorsLeaveNoCatalogue stores "short" in its
// place and expects the store to refuse to work.
constexpr const char* kClave = "A test key, thirty-one chars ok";

// The repeated ids are deliberate. p1 stands twice in category 1, and p2 stands once inside Spain
// and once beside it, so the tests can tell which entry a lookup by id returns. Radars has neither
// categories nor products.
const char* const kCatalogo = R"([
 {"id":"1","name":"Maps","image":"m.png",
  "categories":[{"id":"11","name":"Spain","image":"s.png","productos":[{"id":"p2","name":"Inner"}]}],
  "productos":[{"id":"p1","name":"First","description":"d1","tamanyo":5},
               {"id":"p1","name":"Later","description":"d2","image":"l.png"},
               {"id":"p2","name":"Outer","description":"o"}]},
 {"id":"2","name":"Radars"}
])";

// Works only after SetUp has stored the key in the settings. A failure is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::string Cifra(const std::string& t) {
    DString c, e;
    EXPECT_TRUE(InAppStore::Cifra(t.c_str(), c, e)) << e.c_str();
    return c.c_str();
}

class VisorFijo : public IVisorOnline {
  public:
    bool Rect_Visible(TRectCoord& r) override {
        TPuntoCoord a, b;
        // The points take longitude first, then latitude, so these corners must appear in the
        // query as lat1=40.25, lon1=-3.5, lat2=40.5 and lon2=-3.25.
        a.Grados_a_Coord(TPuntoGrados(-3.5, 40.25));
        b.Grados_a_Coord(TPuntoGrados(-3.25, 40.5));
        r.Set_Esquinas(a, b);
        return true;
    }
};

// The tests and the server's handler share this object: the handler reads catalogo_ and appends to
// consultas_, and the tests set the first and read the second.
class Tienda : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        TStringNomFitx::Set_this_Path_de_AppData(carpeta_.Dir().c_str());
        // The settings file lives in the test's application-data folder.
        TConfig* c = Crea_Config();
        c->Init();
        // Set before the store key is written, since that value goes through TCryptStringConfig,
        // which is given this same configuration.
        c->Clave_Cifrado = "the key of these settings, test only";
        TCryptStringConfig clave(true, kSeccionTienda, kClaveTienda, c, "");
        clave.SetValorStr(kClave, true);
        // These two folders stand behind the /documents/Maps and /documents/Data destinations, so
        // /documents/Maps/Spain/a.txt ends up as mapas/Spain/a.txt in the temporary folder.
        c->Maps2.texto = carpeta_.Ruta("mapas").c_str();
        c->Maps2.Lee_Lista(true);
        c->Data.texto = carpeta_.Ruta("datos").c_str();
        c->Data.Lee_Lista(true);
        servidor_ = std::make_unique<TServidorPrueba>(
            [this](const TPeticionPrueba& p, TConexionPrueba& con) { con.Envia(Atiende(p)); });
        // Written last because the address is known only once the server exists.
        Config_EscribeString("Internet", "Web_Host", servidor_->Base().c_str());
    }
    void TearDown() override {
        // The catalogue is static state of InAppStore and outlives each client, so it is dropped
        // here; otherwise the next test in the process would start with one.
        InAppStore::DeleteGlobals();
        // The handler captures this and uses mtx_ and consultas_, which are declared after
        // servidor_ and so destroyed before it. Stopping the server here keeps it from running
        // against dead members.
        servidor_.reset();
        Libera_Config();
        Config_Memoria_Vacia();
    }
    // Product files are served as they are from the zip folder: "/files/pack.zip" loses its first
    // 7 characters and becomes "zip/pack.zip". Anything else must be a store query with a par
    // parameter that deciphers; the reply is 404 without one and 400 when it cannot be read.
    std::string Atiende(const TPeticionPrueba& p) {
        if (p.destino.rfind("/files/", 0) == 0)
            return Respuesta(200, carpeta_.Lee("zip/" + p.destino.substr(7)));
        const size_t par = p.destino.find("par=");
        if (p.destino.rfind("/inappstore/?", 0) != 0 || par == std::string::npos) return Respuesta(404, "");
        DString plano;
        // Everything after "par=" is taken as enciphered text, so par has to be the last parameter
        // of the request.
        if (!InAppStore::Descifra(p.destino.substr(par + 4).c_str(), plano)) return Respuesta(400, "");
        const std::string q = plano.c_str();
        {
            std::lock_guard<std::mutex> l(mtx_);
            // Recorded before the reply is chosen, so queries answered with an error are kept too,
            // in order of arrival.
            consultas_.push_back(q);
        }
        if (q.rfind("tipo=PRODUCTLIST", 0) == 0) return Respuesta(200, Cifra(catalogo_));
        if (q.rfind("tipo=CHECKPRODUCTUPDATE&productId=p1", 0) == 0) return Respuesta(200, Cifra("p1v2"));
        // The store's errors travel as enciphered text starting with "ERROR=" under status 200,
        // not as an HTTP failure.
        return Respuesta(200, Cifra("ERROR=Unknown request"));
    }
    std::vector<std::string> Consultas() {
        std::lock_guard<std::mutex> l(mtx_);
        return consultas_;
    }
    // Gives each entry as kind:id:title, where the expected lists have kind 2 for categories and 1
    // for products. The cast needs a list holding nothing but TListElement objects.
    static std::vector<std::string> Titulos(VectorP<TElementoGPS>& l) {
        std::vector<std::string> t;
        for (int i = 0; i < l.Num_Elem(); ++i) {
            auto* e = static_cast<TListElement*>(l.Elem(i + l.Base()));
            t.push_back(std::to_string(e->kind) + ":" + e->Id().c_str() + ":" + e->title.c_str());
        }
        return t;
    }
    // A zip made by python3's zipfile with the members (name, content).
    void Zip(const std::string& nombre, const std::vector<std::pair<std::string, std::string>>& miembros) {
        std::string py = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n";
        for (const auto& m : miembros) py += "z.writestr('" + m.first + "','" + m.second + "')\n";
        py += "z.close()\n";
        carpeta_.Escribe("zip.py", py);
        Ejecuta_Orden("mkdir -p '" + carpeta_.Ruta("zip") + "'");
        int estado = -1;
        Ejecuta_Orden("python3 '" + carpeta_.Ruta("zip.py") + "' '" + carpeta_.Ruta("zip/" + nombre) + "'",
                      &estado);
        ASSERT_EQ(estado, 0) << "python3 must be installed";
    }
    TCarpetaTemporal carpeta_;
    std::unique_ptr<TServidorPrueba> servidor_;
    // The handler reads this without the lock, so change it only while no request is under way.
    std::string catalogo_ = kCatalogo;
    std::mutex mtx_;
    std::vector<std::string> consultas_;
};

TEST_F(Tienda, TheCatalogueListsCategoriesThenProducts) {
    VisorFijo visor;
    InAppStore tienda(&visor);
    DString error;
    ASSERT_TRUE(tienda.DownloadProductList(error, true, false)) << error.c_str();
    VectorP<TElementoGPS> l(10, 10, true);
    ASSERT_TRUE(tienda.GetProductList("0", l, error));
    EXPECT_EQ(Titulos(l), (std::vector<std::string>{"2:1:Maps", "2:2:Radars"}));
    EXPECT_EQ(l.Elem(0)->TieneHijos(), 1);
    ASSERT_TRUE(tienda.GetProductList("1", l, error));
    // A category lists its direct children only and keeps duplicates: both p1 entries show, while
    // Spain's "Inner" does not.
    EXPECT_EQ(Titulos(l), (std::vector<std::string>{"2:11:Spain", "1:p1:First", "1:p1:Later", "1:p2:Outer"}));
    EXPECT_FALSE(tienda.GetProductList("99", l, error));
    EXPECT_STREQ(error.c_str(), "Category not found");
    // The failed query must also clear the four entries left by the previous one.
    EXPECT_EQ(l.Num_Elem(), 0);

    DString texto, nombre, t2("keep"), t3, descripcion, imagen;
    ASSERT_TRUE(tienda.GetProductInfo("p1", texto, nombre, t2, t3, descripcion, imagen, error));
    // Of two products with the same id the last in the tree wins, here "Later" over "First". The
    // text is the name and the description, each ended by CR LF.
    EXPECT_STREQ(texto.c_str(), "Later\r\nd2\r\n");
    EXPECT_STREQ(imagen.c_str(), "l.png");
    EXPECT_STREQ(t2.c_str(), "keep");
    nombre = "";
    ASSERT_TRUE(tienda.GetProductInfo("p2", texto, nombre, t2, t3, descripcion, imagen, error));
    // Spain's product comes earlier in the tree than the category's own, so "Outer" replaces
    // "Inner".
    EXPECT_STREQ(nombre.c_str(), "Outer");
    nombre = "same";
    // An unknown id still returns true and leaves the name untouched; only the error text tells.
    // An empty id returns false.
    EXPECT_TRUE(tienda.GetProductInfo("p9", texto, nombre, t2, t3, descripcion, imagen, error));
    EXPECT_STREQ(error.c_str(), "Product not found");
    EXPECT_STREQ(nombre.c_str(), "same");
    EXPECT_FALSE(tienda.GetProductInfo("", texto, nombre, t2, t3, descripcion, imagen, error));

    DString id("p1");
    // The id is both input and output: it goes in as p1 and comes back as the server's answer.
    EXPECT_TRUE(tienda.CheckUpgradeProduct(id, error));
    EXPECT_STREQ(id.c_str(), "p1v2");

    // Every parameter went enciphered: the rectangle and zone with the viewer, the device id.
    const std::vector<std::string> q = Consultas();
    // Just the download and the upgrade check reached the server; the list and product queries
    // were answered from the catalogue in memory.
    ASSERT_EQ(q.size(), 2u);
    DString dev;
    Id_Maquina(dev);
    EXPECT_NE(
        q[0].find("&version=238&Device_product=Zelnor_iphone&lang=-1&devid=" + std::string(dev.c_str())),
        std::string::npos)
        << q[0];
    EXPECT_NE(q[0].find("&lat1=40.250000&lon1=-3.500000&lat2=40.500000&lon2=-3.250000&zone=1&"),
              std::string::npos)
        << q[0];
    EXPECT_NE(q[1].find("&zone=0&"), std::string::npos) << q[1];
    for (const TPeticionPrueba& p : servidor_->Peticiones())
        EXPECT_EQ(p.destino.find("tipo="), std::string::npos);

    std::vector<DString> ids;
    CJSON arbol;
    ASSERT_TRUE(arbol.Parse(DString(kCatalogo)));
    ASSERT_TRUE(InAppStore::GetProductList(ids, &arbol));
    // This overload flattens the whole tree and keeps repeated ids: one product in Spain plus
    // three in Maps.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_STREQ(ids[3].c_str(), "p2");
}

TEST_F(Tienda, ErrorsLeaveNoCatalogue) {
    InAppStore tienda(nullptr);
    DString error;
    catalogo_ = "ERROR=The store is closed";
    EXPECT_FALSE(tienda.DownloadProductList(error, false, false));
    EXPECT_STREQ(error.c_str(), "The store is closed");
    EXPECT_FALSE(InAppStore::Hay_Catalogo());
    catalogo_ = "[{\"id\":";
    // Cleared so that the next check cannot pass on the message of the previous failure.
    error = "";
    EXPECT_FALSE(tienda.DownloadProductList(error, false, false));
    EXPECT_STREQ(error.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str());
    // Without the viewer's rectangle there is no zone either.
    for (const std::string& q : Consultas()) EXPECT_EQ(q.find("zone="), std::string::npos) << q;

    // Without the key (or with one of another length) the store is off and asks nothing.
    const size_t antes = servidor_->Peticiones().size();
    TCryptStringConfig clave(true, kSeccionTienda, kClaveTienda, Config(), "");
    clave.SetValorStr("short", true);
    EXPECT_FALSE(tienda.DownloadProductList(error, false, false));
    EXPECT_STREQ(error.c_str(), "Error: the store key is not set");
    // An unchanged count shows that the key is checked before any connection is made.
    EXPECT_EQ(servidor_->Peticiones().size(), antes);
}

TEST_F(Tienda, TheBackgroundDownloadAnswersAtOnceAndLeavesNoFile) {
    InAppStore tienda(nullptr);
    DString error;
    // False here means only that no catalogue is ready yet; the loop below then waits up to 500 x
    // 10 ms, 5 seconds, for the download to install one.
    EXPECT_FALSE(tienda.DownloadProductList(error, false, true));
    for (int i = 0; i < 500 && !InAppStore::Hay_Catalogo(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    VectorP<TElementoGPS> l(10, 10, true);
    EXPECT_TRUE(tienda.GetProductList("", l, error));
    EXPECT_EQ(l.Num_Elem(), 2);
    EXPECT_FALSE(carpeta_.Existe(kFicheroTienda));
    EXPECT_FALSE(carpeta_.Existe(std::string(kFicheroTienda) + ".part"));
}

TEST_F(Tienda, ProductFilesLandInTheirFolderAndArchivesUnpack) {
    Zip("pack.zip", {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    Zip("evil.zip", {{"ok.txt", "fine"}, {"../evil.txt", "bad"}});
    InAppStore tienda(nullptr);
    DString error;
    const std::string base = servidor_->Base();
    ASSERT_TRUE(tienda.DownloadProductFile((base + "/files/pack.zip").c_str(),
                                           "/documents/Maps/Spain/pack.zip", false, 2, error))
        << error.c_str();
    EXPECT_EQ(carpeta_.Lee("mapas/Spain/a.txt"), "alpha");
    EXPECT_EQ(carpeta_.Lee("mapas/Spain/sub/b.txt"), "beta");
    // The archive is removed once it has been unpacked.
    EXPECT_FALSE(carpeta_.Existe("mapas/Spain/pack.zip"));

    EXPECT_FALSE(tienda.DownloadProductFile((base + "/files/evil.zip").c_str(), "/documents/Data/evil.zip",
                                            false, 0, error));
    // Unpacked from datos, "../evil.txt" would land here, one level up. The refused archive itself
    // stays in datos.
    EXPECT_FALSE(carpeta_.Existe("evil.txt"));
    EXPECT_TRUE(carpeta_.Existe("datos/evil.zip"));

    const size_t antes = servidor_->Peticiones().size();
    // In turn: climbing out with "..", a root other than /documents, no file name, an empty
    // component, a colon, backslashes, and a folder under /documents that is not accepted.
    for (const char* ruta : {"/documents/Maps/../../x", "/etc/x", "/documents/Maps/", "/documents/Data/a//b",
                             "/documents/Data/c:x", "/documents/Data/a\\..\\b", "/documents/Radars/x.zip"}) {
        error = "";
        EXPECT_FALSE(tienda.DownloadProductFile((base + "/files/pack.zip").c_str(), ruta, false, 0, error))
            << ruta;
        EXPECT_FALSE(error.IsEmpty()) << ruta;
    }
    EXPECT_EQ(servidor_->Peticiones().size(), antes);
}

TEST_F(Tienda, QueriesDuringCatalogueSwapsSeeAWholeTree) {
    std::atomic<bool> fin{false};
    std::thread instala([&] {
        for (int i = 0; i < 300; ++i) {
            DString e;
            // Installs the plain JSON directly, with no server or cipher, so that the swaps come
            // as fast as possible.
            InAppStore::DownloadProductListDataReceived(true, DString(kCatalogo), e);
        }
        fin.store(true);
    });
    InAppStore tienda(nullptr);
    int vistos = 0;
    const auto consulta = [&] {
        VectorP<TElementoGPS> l(10, 10, true);
        DString e, texto, n, a, b, d, im;
        // Before the first swap there is no catalogue and the query may fail, so only successful
        // ones are counted; each must show all four entries of category 1.
        if (tienda.GetProductList("1", l, e)) {
            EXPECT_EQ(l.Num_Elem(), 4);
            ++vistos;
        }
        tienda.GetProductInfo("p1", texto, n, a, b, d, im, e);
    };
    while (!fin.load()) consulta();
    instala.join();
    // The last tree installed stays.
    consulta();
    // The query made after the join guarantees at least one hit, even if the loop never saw a
    // tree.
    EXPECT_GT(vistos, 0);
}

}  // namespace
