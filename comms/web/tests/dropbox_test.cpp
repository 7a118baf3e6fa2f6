// The Dropbox client against a TLS fake of the service: token, metadata, transfers, the 403 retry,
// signatures recomputed with openssl, and no secret in any address or log.
#include <gtest/gtest.h>

#include <map>

#include "base/services/servicios.h"
#include "comms/web/dropbox.h"
#include "comms/web/tests/servidor_prueba.h"

namespace {

const char* kClave = "q3tz8nwr2vx0peg";
const char* kSecreto = "m4fs9ydk0ucj7tb";
// The "&" and the space must be percent-encoded in the login form, as p%26ss%20w0rd; sent raw, the
// "&" would split the field.
const char* kPassword = "p&ss w0rd";

// The OAuth parameters of an Authorization header, in their order.
std::vector<std::pair<std::string, std::string>> Parametros(const std::string& cabecera) {
    // A header without the "OAuth " prefix gives an empty list, which Verifica reports as
    // parameters out of order.
    std::vector<std::pair<std::string, std::string>> r;
    if (cabecera.rfind("OAuth ", 0) != 0) return r;
    size_t i = 6;
    while (i < cabecera.size()) {
        // A name runs up to =" and its value up to the next quote, so oauth_version="1.0" gives
        // the pair oauth_version and 1.0. When no =" is left, igual + 2 wraps round to 1, but the
        // check below then discards the result.
        size_t igual = cabecera.find("=\"", i);
        size_t cierre = cabecera.find('"', igual + 2);
        if (igual == std::string::npos || cierre == std::string::npos) break;
        r.emplace_back(cabecera.substr(i, igual - i), cabecera.substr(igual + 2, cierre - igual - 2));
        i = cierre + 1;
        while (i < cabecera.size() && (cabecera[i] == ',' || cabecera[i] == ' ')) ++i;
    }
    return r;
}

// The signature-base encoding, written again here so the test does not judge the code by itself.
std::string Codifica(const std::string& t) {
    std::string r;
    char b[4];
    // The unsigned type matters: a negative char is not a valid argument for isalnum, would fail
    // the 0x80 test and would print as more than two hex digits.
    for (unsigned char c : t) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c >= 0x80) {
            r += static_cast<char>(c);
        } else if (c == '?') {
            // Both the "?" after the method and the one that opens the query turn into the
            // separators of the base text.
            r += '&';
        } else {
            std::snprintf(b, sizeof b, "%%%02X", c);
            r += b;
        }
    }
    return r;
}

// Runs the client against a local TLS server. The server's handler checks the signature of each
// request and stores what is wrong in fallos; Sin_Secretos, called at the end of a test, turns
// those entries into failures. The log is gathered in registro meanwhile.
class Dropbox : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        ASSERT_TRUE(cert.ok);
        // The log is static and so outlives each fixture; without this, text from an earlier test
        // would be searched too.
        registro.clear();
        // The lambda captures nothing, which is why registro has to be a static member.
        SetRegistraComun([](const char* t, bool) { registro += std::string(t) + "\n"; });
    }
    void TearDown() override {
        SetRegistraComun(nullptr);
        Config_Memoria_Vacia();
    }

    // Checks the request's signature as the service would; empty when right, else why not.
    std::string Verifica(const TPeticionPrueba& p, int puerto) {
        auto ps = Parametros(p.Cabecera("Authorization"));
        std::string consulta, firma, token;
        std::vector<std::string> nombres;
        for (auto& [k, v] : ps) {
            // The signature cannot be part of the text it signs, so it is set aside; the other
            // parameters are joined in the order of the header.
            if (k == "oauth_signature") {
                firma = v;
                continue;
            }
            nombres.push_back(k);
            if (k == "oauth_token") token = v;
            consulta += (consulta.empty() ? "" : "&") + k + "=" + v;
        }
        // The names are in alphabetical order, and the signed text is built in that same order.
        // Without a token there is no oauth_signature_method either.
        std::vector<std::string> orden = {"oauth_consumer_key", "oauth_nonce", "oauth_signature_method",
                                          "oauth_timestamp",    "oauth_token", "oauth_version"};
        if (token.empty()) orden = {"oauth_consumer_key", "oauth_nonce", "oauth_timestamp", "oauth_version"};
        if (nombres != orden) return "parameters out of order";
        // Before there is a token, as in the login request, the request must carry no signature,
        // and there is nothing more to check.
        if (token.empty()) return firma.empty() ? "" : "signed without a token";
        // Rebuilds the address the client signed. A path without a query gets "?", while one such
        // as /0/files/dropbox/?file=up%20load.gpx already has it and gets "&" before the OAuth
        // parameters.
        std::string url = "https://127.0.0.1:" + std::to_string(puerto) + p.destino;
        url += p.destino.find('?') == std::string::npos ? "?" : "&";
        std::string base = Codifica(p.metodo + "?" + url + consulta);
        // The base text goes through a file, so only the key needs quoting for the shell. The key
        // is the application secret, "&" and the token secret.
        dir.Escribe("base", base);
        std::string o = Ejecuta_Orden(std::string("openssl dgst -sha1 -hmac '") + kSecreto + "&" +
                                      secreto_token + "' -binary '" + dir.Ruta("base") + "' | base64");
        while (!o.empty() && o.back() == '\n') o.pop_back();
        std::string codificada;
        // Of the base64 characters only "+" and "=" are encoded and "/" stays, so "ab+/=" becomes
        // "ab%2B/%3D", the form expected in the header.
        for (char c : o) codificada += c == '+' ? "%2B" : c == '=' ? "%3D" : std::string(1, c);
        return codificada == firma ? "" : "bad signature " + firma + " expected " + codificada;
    }

    // Starts the server with the given routes and then points the settings at it, so it must run
    // before the client's first request.
    void Arranca(std::function<std::string(const TPeticionPrueba&)> ruta) {
        srv = std::make_unique<TServidorPrueba>(
            [this, ruta](const TPeticionPrueba& p, TConexionPrueba& c) {
                // The port is read when a request arrives, since it is known only after the server
                // has been built. The client learns the address from the settings written further
                // down, once srv_puerto is set.
                std::string v = Verifica(p, srv_puerto);
                {
                    // The lock covers only the list and is released before ruta runs. A bad
                    // signature does not change the answer; it shows up later as a failure.
                    std::lock_guard<std::mutex> g(m);
                    if (!v.empty()) fallos.push_back(p.destino + ": " + v);
                }
                c.Envia(ruta(p));
            },
            cert.servidor, cert.clave);
        srv_puerto = srv->Puerto();
        std::string host = "127.0.0.1:" + std::to_string(srv_puerto);
        Config_EscribeString("Dropbox", "Host_API", host.c_str());
        Config_EscribeString("Dropbox", "Host_Contenido", host.c_str());
        // The client has to accept the test's own certificate, so its authority is set as the CA
        // bundle.
        Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    }

    // Call it last, when the requests are done: it searches the addresses and the log gathered so
    // far for the password, the token and the token secret, and then reports the signature faults.
    void Sin_Secretos() {
        for (auto& p : srv->Peticiones()) {
            EXPECT_EQ(p.destino.find("p%26ss"), std::string::npos) << p.destino;
            EXPECT_EQ(p.destino.find("password"), std::string::npos) << p.destino;
            EXPECT_EQ(p.destino.find("TOK"), std::string::npos) << p.destino;
            EXPECT_EQ(p.destino.find("oauth"), std::string::npos) << p.destino;
        }
        EXPECT_EQ(registro.find("p%26ss"), std::string::npos) << registro;
        EXPECT_EQ(registro.find(kPassword), std::string::npos) << registro;
        EXPECT_EQ(registro.find("TOK"), std::string::npos) << registro;
        EXPECT_EQ(registro.find("SEC"), std::string::npos) << registro;
        std::lock_guard<std::mutex> g(m);
        for (auto& f : fallos) ADD_FAILURE() << f;
    }

    static std::string registro;
    TCarpetaTemporal dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    TCertificadosPrueba cert{dir};
    std::unique_ptr<TServidorPrueba> srv;
    int srv_puerto = 0;
    // Must equal the "secret" in the server's token answer, because Verifica signs with it.
    std::string secreto_token = "SEC";
    std::mutex m;
    std::vector<std::string> fallos;
};
std::string Dropbox::registro;

std::string Json(int estado, const std::string& j) {
    return Respuesta(estado, j, "Content-Type: application/json\r\n");
}

}  // namespace

TEST_F(Dropbox, TokenMetadataDownloadAndUpload) {
    // Counts the requests for each address, which is how the test sees the retries. The handler
    // runs outside the test's thread, hence the mutex.
    std::map<std::string, int> vistas;
    std::mutex mv;
    Arranca([&](const TPeticionPrueba& p) -> std::string {
        {
            std::lock_guard<std::mutex> g(mv);
            ++vistas[p.destino];
        }
        if (p.destino == "/0/token") {
            // The body must match to the byte, which fixes the field order and the encoding: "@"
            // as %40, "&" as %26 and a space as %20.
            if (p.metodo != "POST" || p.cuerpo != "email=ana%40example.com&password=p%26ss%20w0rd")
                return Json(400, "{\"error\":\"bad login\"}");
            return Json(200, "{\"token\": \"TOK\", \"secret\": \"SEC\"}");
        }
        if (p.destino == "/0/metadata/dropbox/file.gpx")
            return Json(
                200,
                "{\"bytes\": 123, \"path\": \"/file.gpx\", \"is_dir\": false, \"thumb_exists\": true, "
                "\"size\": \"123 bytes\","
                " \"root\": \"dropbox\", \"modified\": \"Wed, 16 Dec 2026 10:00:00 +0000\", \"hash\": \"h1\","
                " \"icon\": \"page_white\", \"mime_type\": \"application/gpx+xml\"}");
        if (p.destino == "/0/metadata/dropbox/Empty")
            return Json(200, "{\"is_dir\": true, \"path\": \"/Empty\", \"contents\": []}");
        // A folder inside a folder, so the parser has to fill contents at two levels.
        if (p.destino == "/0/metadata/dropbox/My%20Maps")
            return Json(200,
                        "{\"is_dir\": true, \"path\": \"/My Maps\", \"contents\": [{\"path\": \"/My "
                        "Maps/a.kmz\", \"bytes\": 5},"
                        " {\"path\": \"/My Maps/sub\", \"is_dir\": true, \"contents\": [{\"path\": \"/My "
                        "Maps/sub/b.gpx\", \"bytes\": 7}]}]}");
        if (p.destino == "/0/metadata/dropbox/nothing") return Json(404, "{\"error\": \"Path not found\"}");
        if (p.destino == "/0/metadata/dropbox/flaky") {
            // The lock taken at the top of the handler was released with its block, so taking the
            // same mutex again does not deadlock.
            std::lock_guard<std::mutex> g(mv);
            // The visit was already counted above, so 1 means the first request: that one is
            // refused and the retry succeeds.
            if (vistas[p.destino] == 1) return Json(403, "{}");
            return Json(200, "{\"path\": \"/flaky\"}");
        }
        if (p.destino == "/0/metadata/dropbox/forbidden") return Json(403, "{}");
        if (p.destino == "/0/files/dropbox/My%20Maps/a.kmz") return Respuesta(200, "KMZ!!");
        // The file name travels twice, percent-encoded in the query and plain in the multipart
        // body, and the space in it tests both.
        if (p.destino == "/0/files/dropbox/?file=up%20load.gpx") {
            if (p.metodo != "POST" ||
                p.cuerpo.find(
                    "filename=\"up load.gpx\"\r\nContent-Type: application/octet-stream\r\n\r\n<gpx/>\r\n") ==
                    std::string::npos)
                return Json(400, "{\"error\": \"bad upload\"}");
            return Json(200, "{\"path\": \"/up load.gpx\", \"bytes\": 6}");
        }
        return Json(404, "{\"error\": \"unknown " + p.destino + "\"}");
    });

    TClienteDropbox d(kClave, kSecreto);
    DString error;
    // The token and secret obtained here sign the requests that follow, so this has to come first.
    ASSERT_TRUE(d.Obten_Token("ana@example.com", kPassword, &error)) << error.c_str();
    EXPECT_STREQ(d.Firma()->Token().c_str(), "TOK");

    TEntradaDropbox f;
    ASSERT_TRUE(d.Obten_Metadatos("/file.gpx", f, &error)) << error.c_str();
    EXPECT_EQ(f.bytes, 123);
    EXPECT_TRUE(f.thumbExists);
    EXPECT_FALSE(f.isDir);
    EXPECT_STREQ(f.path.c_str(), "/file.gpx");
    EXPECT_STREQ(f.size.c_str(), "123 bytes");
    EXPECT_STREQ(f.root.c_str(), "dropbox");
    EXPECT_STREQ(f.modified.c_str(), "Wed, 16 Dec 2026 10:00:00 +0000");
    EXPECT_STREQ(f.hash.c_str(), "h1");
    EXPECT_STREQ(f.icon.c_str(), "page_white");
    EXPECT_STREQ(f.mimeType.c_str(), "application/gpx+xml");
    EXPECT_EQ(f.contents, nullptr);

    TEntradaDropbox vacia;
    ASSERT_TRUE(d.Obten_Metadatos("/Empty", vacia, &error));
    EXPECT_TRUE(vacia.isDir);
    // An empty "contents" list leaves a null pointer, just like an entry without one. Code that
    // walks a folder must check the pointer before using it.
    EXPECT_EQ(vacia.contents, nullptr);

    TEntradaDropbox mapas;
    ASSERT_TRUE(d.Obten_Metadatos("/My Maps", mapas, &error)) << error.c_str();
    ASSERT_NE(mapas.contents, nullptr);
    ASSERT_EQ(mapas.contents->Num_Elem(), 2);
    EXPECT_STREQ((*mapas.contents)[0].path.c_str(), "/My Maps/a.kmz");
    EXPECT_EQ((*mapas.contents)[0].bytes, 5);
    ASSERT_NE((*mapas.contents)[1].contents, nullptr);
    EXPECT_STREQ((*(*mapas.contents)[1].contents)[0].path.c_str(), "/My Maps/sub/b.gpx");

    EXPECT_FALSE(d.Obten_Metadatos("/nothing", f, &error));
    // The message comes from the "error" field of the server's JSON, not from the 404 status.
    EXPECT_STREQ(error.c_str(), "Path not found");

    ASSERT_TRUE(d.Descarga_Fichero("/My Maps/a.kmz", dir.Ruta("a.kmz").c_str(), &error)) << error.c_str();
    EXPECT_EQ(dir.Lee("a.kmz"), "KMZ!!");

    dir.Escribe("up load.gpx", "<gpx/>");
    ASSERT_TRUE(d.Sube_Fichero(dir.Ruta("up load.gpx").c_str(), &error)) << error.c_str();
    dir.Escribe("empty.gpx", "");
    EXPECT_FALSE(d.Sube_Fichero(dir.Ruta("empty.gpx").c_str(), &error));
    // This text is in none of the server's answers, so it is the client itself that refuses an
    // empty file.
    EXPECT_STREQ(error.c_str(), "Empty file");

    // One more attempt after a 403, and no third.
    TEntradaDropbox x;
    ASSERT_TRUE(d.Obten_Metadatos("/flaky", x, &error)) << error.c_str();
    EXPECT_STREQ(x.path.c_str(), "/flaky");
    EXPECT_FALSE(d.Obten_Metadatos("/forbidden", x, &error));
    // The 403 answers carry an empty JSON object, so with no message to show the error falls back
    // to the HTTP status.
    EXPECT_STREQ(error.c_str(), "Error HTTP Head: 403");
    EXPECT_EQ(vistas["/0/metadata/dropbox/flaky"], 2);
    EXPECT_EQ(vistas["/0/metadata/dropbox/forbidden"], 2);
    Sin_Secretos();
}

TEST_F(Dropbox, TokenAnswerWithoutSecretAndUnsetHosts) {
    // The answer has a token but no secret. That must count as a failure, and the token must not
    // be kept, since requests could not be signed with it.
    Arranca([](const TPeticionPrueba&) { return Json(200, "{\"token\": \"TOK\"}"); });
    TClienteDropbox d(kClave, kSecreto);
    DString error;
    EXPECT_FALSE(d.Obten_Token("ana@example.com", kPassword, &error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(d.Firma()->Tiene_Token());
    Config_EscribeString("Dropbox", "Host_API", "");
    EXPECT_FALSE(d.Obten_Token("ana@example.com", kPassword, &error));
    EXPECT_STREQ(error.c_str(), "Error: the Dropbox host is not set");
    Config_EscribeString("Dropbox", "Host_API", "http://127.0.0.1");
    EXPECT_FALSE(d.Obten_Token("ana@example.com", kPassword, &error));
    EXPECT_EQ(srv->Peticiones().size(), 1u);
    Sin_Secretos();
}
