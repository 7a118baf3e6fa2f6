// The HTTP client against loopback servers: plain, chunked and compressed answers, error pages,
// authentication, cancellation, the socket fallback, uploads, time-outs and the header readers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "comms/web/cliente_http.h"
#include "comms/web/respuesta_http.h"
#include "comms/web/socket_cliente.h"
#include "comms/web/tests/servidor_prueba.h"
#include "comms/web/web_inicio.h"
#include "graphics/pictures/dib_format.h"
#include "platform/http_curl.h"

namespace {

std::string Gzip(const std::string& d) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(d.size() + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(d.data()));
    z.avail_in = static_cast<uInt>(d.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Trocea(const std::string& d, size_t trozo) {
    std::string r;
    char h[32];
    for (size_t i = 0; i < d.size(); i += trozo) {
        std::string t = d.substr(i, trozo);
        std::snprintf(h, sizeof h, "%zx\r\n", t.size());
        r += h + t + "\r\n";
    }
    return r + "0\r\n\r\n";
}

std::string Texto_Largo(size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i) + " of the answer\n";
    s.resize(n);
    return s;
}

class Http : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        plat::Http_Fuerza_Error(0);
    }
    void TearDown() override {
        plat::Http_Fuerza_Error(0);
        Config_Memoria_Vacia();
    }
    TCarpetaTemporal dir;
};

}  // namespace

TEST_F(Http, TextAndFileAnswersWithLengthWithoutChunkedAndGzip) {
    const std::string cuerpo = Texto_Largo(200000);
    TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/len") c.Envia(Respuesta(200, cuerpo));
        if (p.destino == "/nolen") c.Envia(Respuesta(200, cuerpo, "", false));
        if (p.destino == "/chunked")
            c.Envia(Respuesta(200, Trocea(cuerpo, 7000), "Transfer-Encoding: chunked\r\n", false));
        if (p.destino == "/gzip") {
            // Compressed only for a client that announced it.
            bool acepta = p.Cabecera("Accept-Encoding").find("gzip") != std::string::npos;
            c.Envia(
                Respuesta(200, acepta ? Gzip(cuerpo) : "plain", acepta ? "Content-Encoding: gzip\r\n" : ""));
        }
    });
    for (const char* ruta : {"/len", "/nolen", "/chunked", "/gzip"}) {
        SCOPED_TRACE(ruta);
        TClienteHTTP cli("", "", nullptr);
        DString texto, error;
        ASSERT_TRUE(cli.Descarga_Texto((srv.Base() + ruta).c_str(), texto, &error, nullptr)) << error.c_str();
        EXPECT_EQ(std::string(texto.c_str()), cuerpo);
        std::string f = dir.Ruta(std::string("f") + (ruta + 1));
        ASSERT_TRUE(cli.Descarga_Fichero((srv.Base() + ruta).c_str(), f.c_str(), &error, nullptr))
            << error.c_str();
        EXPECT_EQ(dir.Lee(std::string("f") + (ruta + 1)), cuerpo);
    }
    EXPECT_EQ(srv.Peticiones()[0].Cabecera("User-Agent"), "QuorvGPS");
}

TEST_F(Http, NotFoundKeepsTheOldFileAndHandsThePageOver) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) {
        c.Envia(Respuesta(404, "<!DOCTYPE html><p>not here</p>", "Content-Type: text/html\r\n"));
    });
    dir.Escribe("t.bin", "old content");
    TClienteHTTP cli("", "", nullptr);
    DString error, tipo, copia;
    EXPECT_FALSE(cli.Descarga_Fichero((srv.Base() + "/x").c_str(), dir.Ruta("t.bin").c_str(), &error, nullptr,
                                      nullptr, &tipo, false, &copia));
    EXPECT_STREQ(error.c_str(), "Error HTTP Head: 404");
    EXPECT_STREQ(copia.c_str(), "<!DOCTYPE html><p>not here</p>");
    EXPECT_STREQ(tipo.c_str(), "text/html");
    EXPECT_EQ(dir.Lee("t.bin"), "old content");
    // Nothing else was left beside it.
    EXPECT_EQ(Ejecuta_Orden("ls '" + dir.Dir() + "'"), "t.bin\n");
}

// A limited download ends at its size or its time, and the old file stays.
TEST_F(Http, LimitsOfSizeAndTimeEndADownload) {
    const std::string cuerpo = Texto_Largo(50000);
    TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/grande") {
            c.Envia(Respuesta(200, cuerpo));
        } else {
            // Headers, then a byte now and then: never a stall long enough for the data time-out.
            c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n");
            for (int i = 0; i < 100 && !c.Parado(); ++i) {
                c.Espera(100);
                if (!c.Envia("x")) break;
            }
        }
    });
    dir.Escribe("t.bin", "old content");
    struct Caso {
        const char* ruta;
        int64_t bytes;
        int32_t segundos;
        const char* error;
    } casos[] = {{"/grande", 10000, 0, "Error reading HTTP : answer too long"},
                 {"/lento", 0, 1, "Error reading HTTP : time limit reached"}};
    for (const Caso& k : casos) {
        TClienteHTTP cli("", "", nullptr);
        cli.maxBytes = k.bytes;
        cli.maxSegundos = k.segundos;
        DString error;
        EXPECT_FALSE(cli.Descarga_Fichero((srv.Base() + k.ruta).c_str(), dir.Ruta("t.bin").c_str(), &error, nullptr));
        EXPECT_STREQ(error.c_str(), k.error);
        EXPECT_EQ(dir.Lee("t.bin"), "old content");
    }
    // Within the limits the download is whole.
    TClienteHTTP cli("", "", nullptr);
    cli.maxBytes = static_cast<int64_t>(cuerpo.size());
    cli.maxSegundos = 30;
    DString error;
    ASSERT_TRUE(cli.Descarga_Fichero((srv.Base() + "/grande").c_str(), dir.Ruta("t.bin").c_str(), &error, nullptr))
        << error.c_str();
    EXPECT_EQ(dir.Lee("t.bin"), cuerpo);
}

TEST_F(Http, AuthenticationIsTriedThreeTimesAndWithoutLoginTheAnswerStands) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) {
        c.Envia(Respuesta(401, "denied", "WWW-Authenticate: Basic realm=\"q\"\r\n"));
    });
    {
        TClienteHTTP cli("user", "s3cret", nullptr);
        DString texto, error;
        EXPECT_FALSE(cli.Descarga_Texto((srv.Base() + "/a").c_str(), texto, &error, nullptr));
        EXPECT_STREQ(error.c_str(), "Error autentification 401");
    }
    auto p = srv.Peticiones();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].Cabecera("Authorization"), "");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(p[i].Cabecera("Authorization"), "Basic dXNlcjpzM2NyZXQ=");
    {
        TClienteHTTP cli("", "", nullptr);
        DString texto, error;
        EXPECT_FALSE(cli.Descarga_Texto((srv.Base() + "/a").c_str(), texto, &error, nullptr));
        EXPECT_STREQ(error.c_str(), "Error HTTP Head: 401");
        EXPECT_STREQ(texto.c_str(), "denied");
    }
    EXPECT_EQ(srv.Peticiones().size(), 5u);
}

TEST_F(Http, AcceptedCredentialsGiveTheAnswer) {
    TServidorPrueba srv([](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.Cabecera("Authorization") == "Basic dXNlcjpzM2NyZXQ=") {
            c.Envia(Respuesta(200, "welcome"));
        } else {
            c.Envia(Respuesta(401, "denied", "WWW-Authenticate: Basic realm=\"q\"\r\n"));
        }
    });
    TClienteHTTP cli("user", "s3cret", nullptr);
    DString texto, error;
    ASSERT_TRUE(cli.Descarga_Texto((srv.Base() + "/a").c_str(), texto, &error, nullptr)) << error.c_str();
    EXPECT_STREQ(texto.c_str(), "welcome");
}

TEST_F(Http, ADigestChallengeIsAnsweredWithDigest) {
    TServidorPrueba srv([](const TPeticionPrueba& p, TConexionPrueba& c) {
        std::string a = p.Cabecera("Authorization");
        if (a.rfind("Digest username=\"user\"", 0) == 0 && a.find("nonce=\"n0nce\"") != std::string::npos &&
            a.find("response=\"") != std::string::npos) {
            c.Envia(Respuesta(200, "digest ok"));
        } else {
            c.Envia(Respuesta(401, "denied",
                              "WWW-Authenticate: Digest realm=\"q\", nonce=\"n0nce\", qop=\"auth\"\r\n"));
        }
    });
    TClienteHTTP cli("user", "s3cret", nullptr);
    DString texto, error;
    ASSERT_TRUE(cli.Descarga_Texto((srv.Base() + "/d").c_str(), texto, &error, nullptr)) << error.c_str();
    EXPECT_STREQ(texto.c_str(), "digest ok");
    for (auto& p : srv.Peticiones()) EXPECT_EQ(p.Cabecera("Authorization").find("s3cret"), std::string::npos);
}

TEST_F(Http, CancelEndsTheDownloadWithoutAFile) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) {
        c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        for (int i = 0; i < 1000 && !c.Parado(); ++i) {
            if (!c.Envia(std::string(100, 'x'))) break;
            c.Espera(20);
        }
    });
    TMonitorProc monitor;
    std::thread cancela([&] {
        while (monitor.n_hecho.load() < 300) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        monitor.Cancelar();
    });
    TClienteHTTP cli("", "", nullptr);
    DString error;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        cli.Descarga_Fichero((srv.Base() + "/slow").c_str(), dir.Ruta("c.bin").c_str(), &error, &monitor));
    cancela.join();
    EXPECT_STREQ(error.c_str(), "Operation Canceled");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(Ejecuta_Orden("ls '" + dir.Dir() + "'"), "");
    // The progress text came from the language file's download line with the size known.
    EXPECT_EQ(monitor.n_total.load(), 100000);
}

TEST_F(Http, CannotConnectFallsBackToTheSocketAndStaysThere) {
    TServidorPrueba srv([](const TPeticionPrueba& p, TConexionPrueba& c) {
        c.Envia(Respuesta(200, "via " + p.Cabecera("User-Agent")));
    });
    plat::Http_Fuerza_Error(plat::HTTP_ERROR_NO_CONECTA);
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    ASSERT_TRUE(cli.Descarga_Texto((srv.Base() + "/s").c_str(), texto, &error, nullptr)) << error.c_str();
    EXPECT_TRUE(cli.socketMode);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(std::string(texto.c_str()).rfind("via Mozilla/4.0", 0), 0u);
    // The library works again, but the client keeps to the socket.
    plat::Http_Fuerza_Error(0);
    ASSERT_TRUE(cli.Descarga_Fichero((srv.Base() + "/s2").c_str(), dir.Ruta("s2").c_str(), &error, nullptr));
    EXPECT_EQ(dir.Lee("s2").rfind("via Mozilla/4.0", 0), 0u);
    auto p = srv.Peticiones();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].destino, "/s2");
    EXPECT_EQ(p[1].Cabecera("Host"), "127.0.0.1:" + std::to_string(srv.Puerto()));

    plat::Http_Fuerza_Error(plat::HTTP_ERROR_NO_CONECTA);
    TClienteHTTP segura("", "", nullptr);
    EXPECT_FALSE(segura.Descarga_Texto("https://127.0.0.1:1/x", texto, &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12029 Verify your PC Internet connection.");
    EXPECT_FALSE(segura.socketMode);
}

TEST_F(Http, MultipartBodyIsByteExact) {
    TServidorPrueba srv(
        [](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(200, "stored")); });
    dir.Escribe("empty.gpx", "");
    TClienteHTTP cli("", "", nullptr);
    DString respuesta, error;
    ASSERT_TRUE(cli.Post_Multipart((srv.Base() + "/up").c_str(), dir.Ruta("empty.gpx").c_str(),
                                   "user=ana & flag", "file", respuesta, &error, nullptr))
        << error.c_str();
    EXPECT_STREQ(respuesta.c_str(), "stored");
    auto p = srv.Peticiones();
    ASSERT_EQ(p.size(), 1u);
    const std::string b = "MULTI-PARTS-FORM-DATA-BOUNDARY-PAOSODI";
    std::string esperado = "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nana\r\n" +
                           "--" + b + "\r\nContent-Disposition: form-data; name=\"flag\"\r\n\r\n\r\n" + "--" +
                           b +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"empty.gpx\"\r\n" +
                           "Content-Type: application/octet-stream\r\n\r\n" + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(p[0].metodo, "POST");
    EXPECT_EQ(p[0].cuerpo, esperado);
    EXPECT_EQ(p[0].Cabecera("Content-Length"), std::to_string(esperado.size()));
    EXPECT_EQ(p[0].Cabecera("Content-Type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(p[0].Cabecera("Accept-Charset"), "ISO-8859-1,utf-8;q=0.7,*;q=0.7");

    // A file with content goes between head and foot as it is.
    dir.Escribe("d.bin", std::string("a\0b\r\n", 5));
    ASSERT_TRUE(cli.Post_Multipart((srv.Base() + "/up").c_str(), dir.Ruta("d.bin").c_str(), "", "f",
                                   respuesta, &error, nullptr));
    EXPECT_NE(srv.Peticiones()[1].cuerpo.find(std::string("\r\n\r\na\0b\r\n\r\n--", 13)), std::string::npos);

    // Names that would break the part heads are refused before anything goes out.
    EXPECT_FALSE(cli.Post_Multipart((srv.Base() + "/up").c_str(), dir.Ruta("d.bin").c_str(), "a\"b=1", "f",
                                    respuesta, &error, nullptr));
    EXPECT_FALSE(cli.Post_Multipart((srv.Base() + "/up").c_str(), dir.Ruta("d.bin").c_str(), "", "f\r\nX: y",
                                    respuesta, &error, nullptr));
    EXPECT_EQ(srv.Peticiones().size(), 2u);
}

TEST_F(Http, UploadFailures) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(500, "boom")); });
    dir.Escribe("d.bin", "data");
    TDownloadData pet;
    pet.url = (srv.Base() + "/up").c_str();
    pet.descarga = 0;
    pet.fichero = dir.Ruta("d.bin").c_str();
    pet.campo_fichero = "file";
    DString error;
    EXPECT_FALSE(Ejecuta_Peticion_HTTP(pet, &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error HTTP Head: 500");
    pet.fichero = dir.Ruta("missing.bin").c_str();
    error = "";
    EXPECT_FALSE(Ejecuta_Peticion_HTTP(pet, &error, nullptr));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(Http, FormPostCarriesTheFieldsInTheBody) {
    TServidorPrueba srv(
        [](const TPeticionPrueba& p, TConexionPrueba& c) { c.Envia(Respuesta(200, "got " + p.cuerpo)); });
    TClienteHTTP cli("", "", nullptr);
    DString respuesta, error;
    ASSERT_TRUE(cli.Post_Formulario((srv.Base() + "/login").c_str(), "user=a&password=p%26w", respuesta,
                                    &error, nullptr));
    EXPECT_STREQ(respuesta.c_str(), "got user=a&password=p%26w");
    auto p = srv.Peticiones();
    EXPECT_EQ(p[0].destino, "/login");
    EXPECT_EQ(p[0].Cabecera("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(Http, SocketPath) {
    TServidorPrueba srv([](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/nolen") {
            c.Envia("HTTP/1.1 200 OK\r\n\r\nfirst ");
            c.Espera(50);
            c.Envia("second");
        } else if (p.destino == "/chunked") {
            c.Envia(
                Respuesta(200, Trocea(Texto_Largo(100000), 999), "Transfer-Encoding: chunked\r\n", false));
        } else if (p.destino == "/huge") {
            std::string h = "HTTP/1.1 200 OK\r\n";
            while (h.size() < 70000) h += "X-Filler: " + std::string(100, 'f') + "\r\n";
            c.Envia(h + "\r\nbody");
        } else if (p.destino == "/missing") {
            c.Envia(Respuesta(404, "no such page"));
        } else if (p.destino == "/garbage") {
            c.Envia("SSH-2.0-OpenSSH\r\n\r\n");
        } else if (p.destino == "/short") {
            c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nonly this");
        }
    });
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    ASSERT_TRUE(cli.Get_Socket((srv.Base() + "/nolen").c_str(), false, texto, nullptr, &error))
        << error.c_str();
    EXPECT_STREQ(texto.c_str(), "first second");
    ASSERT_TRUE(
        cli.Get_Socket((srv.Base() + "/chunked").c_str(), true, texto, dir.Ruta("c.txt").c_str(), &error));
    EXPECT_EQ(dir.Lee("c.txt"), Texto_Largo(100000));
    EXPECT_EQ(srv.Peticiones()[0].Cabecera("Connection"), "Keep-Alive");

    dir.Escribe("old.txt", "old");
    struct {
        const char* ruta;
        const char* error;
    } casos[] = {
        {"/huge", "Error receiving http header: too long"},
        {"/missing", "Error HTTP Head: 404"},
        {"/garbage", "Error receiving http header: not an HTTP answer"},
        {"/short", "Error receiving http body: connection closed early"},
    };
    for (auto& k : casos) {
        SCOPED_TRACE(k.ruta);
        EXPECT_FALSE(
            cli.Get_Socket((srv.Base() + k.ruta).c_str(), true, texto, dir.Ruta("old.txt").c_str(), &error));
        EXPECT_STREQ(error.c_str(), k.error);
        EXPECT_EQ(dir.Lee("old.txt"), "old");
    }
    EXPECT_FALSE(cli.Get_Socket("https://127.0.0.1/x", false, texto, nullptr, &error));
    // Through a proxy the whole address goes in the request line.
    TClienteHTTP por_proxy("", "", nullptr);
    por_proxy.useProxy = true;
    por_proxy.proxyHost = "127.0.0.1";
    por_proxy.proxyPort = std::to_string(srv.Puerto()).c_str();
    EXPECT_FALSE(por_proxy.Get_Socket("http://maps.example/missing", false, texto, nullptr, &error));
    auto pp = srv.Peticiones().back();
    EXPECT_EQ(pp.destino, "http://maps.example/missing");
    EXPECT_EQ(pp.Cabecera("Proxy-Connection"), "Keep-Alive");
    EXPECT_EQ(pp.Cabecera("Host"), "maps.example");
    EXPECT_FALSE(cli.Get_Socket((srv.Base() + "/a b").c_str(), false, texto, nullptr, &error));
}

TEST_F(Http, SchemesOtherThanHttpAreRefused) {
    dir.Escribe("secret.txt", "local");
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    for (std::string u :
         {"file://" + dir.Ruta("secret.txt"), std::string("ftp://127.0.0.1/x"), std::string("gopher://x")}) {
        EXPECT_FALSE(cli.Descarga_Texto(u.c_str(), texto, &error, nullptr));
        EXPECT_STREQ(error.c_str(), "Error opening URL 12006");
        EXPECT_TRUE(texto.IsEmpty());
    }
}

TEST_F(Http, AStalledServerTimesOutAndAnEarlyCloseFails) {
    Config_EscribeInt("Internet", "Timeout_Datos", 1);
    TServidorPrueba srv([](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/stall") c.Espera(10000);
        if (p.destino == "/stallbody") {
            c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
            c.Espera(10000);
        }
        if (p.destino == "/close") c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
    });
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(cli.Descarga_Texto((srv.Base() + "/stall").c_str(), texto, &error, nullptr));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error opening URL 12002 TimeOUT Error  tout=", 0), 0u)
        << error.c_str();
    EXPECT_FALSE(
        cli.Descarga_Fichero((srv.Base() + "/stallbody").c_str(), dir.Ruta("sb").c_str(), &error, nullptr));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error reading HTTP 12002", 0), 0u) << error.c_str();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(8));
    EXPECT_FALSE(
        cli.Descarga_Fichero((srv.Base() + "/close").c_str(), dir.Ruta("cl").c_str(), &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12030");
    EXPECT_EQ(Ejecuta_Orden("ls '" + dir.Dir() + "'"), "");
    // Nothing listens on a closed port.
    int puerto = srv.Puerto();
    {
        TServidorPrueba otro([](const TPeticionPrueba&, TConexionPrueba&) {});
        puerto = otro.Puerto();
    }
    EXPECT_FALSE(cli.Descarga_Texto(("http://127.0.0.1:" + std::to_string(puerto) + "/").c_str(), texto,
                                    &error, nullptr));
}

TEST_F(Http, AHugeHeaderIsRefused) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) {
        std::string h = "HTTP/1.1 200 OK\r\n";
        while (h.size() < 300000 && !c.Parado()) h += "X-Filler: " + std::string(1000, 'f') + "\r\n";
        c.Envia(h + "Content-Length: 4\r\n\r\nbody");
    });
    dir.Escribe("t", "old");
    TClienteHTTP cli("", "", nullptr);
    DString error;
    EXPECT_FALSE(cli.Descarga_Fichero((srv.Base() + "/h").c_str(), dir.Ruta("t").c_str(), &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12152");
    EXPECT_EQ(dir.Lee("t"), "old");
}

TEST_F(Http, EmptySuccessfulAnswerIsNoResponse) {
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(200, "")); });
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    EXPECT_FALSE(cli.Descarga_Texto((srv.Base() + "/").c_str(), texto, &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : no response");
}

TEST_F(Http, LogsShowOnlySchemeHostAndPath) {
    static std::string registro;
    registro.clear();
    SetRegistraComun([](const char* t, bool) { registro += t + std::string("\n"); });
    TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(404, "")); });
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    std::string url =
        "http://joe:pw1@127.0.0.1:" + std::to_string(srv.Puerto()) + "/p/a.txt?session=XYZZY#frag";
    EXPECT_FALSE(cli.Descarga_Texto(url.c_str(), texto, &error, nullptr));
    SetRegistraComun(nullptr);
    EXPECT_NE(
        registro.find("http://127.0.0.1:" + std::to_string(srv.Puerto()) + "/p/a.txt: Error HTTP Head: 404"),
        std::string::npos)
        << registro;
    EXPECT_EQ(registro.find("XYZZY"), std::string::npos);
    EXPECT_EQ(registro.find("pw1"), std::string::npos);
    EXPECT_STREQ(TClienteHTTP::URL_Para_Registro("https://h.example/a?b=c").c_str(), "https://h.example/a");
}

TEST_F(Http, ErrorPageFiles) {
    dir.Escribe("two", "ab");
    dir.Escribe("page.html", "<!DOCTYPE html>" + std::string(2000, ' '));
    dir.Escribe("e404", "Error 404: gone");
    dir.Escribe("big", "<!DOCTYPE html>" + std::string(3000, ' '));
    EXPECT_FALSE(TClienteHTTP::Es_Fichero_Error(dir.Ruta("two").c_str()));
    EXPECT_TRUE(TClienteHTTP::Es_Fichero_Error(dir.Ruta("page.html").c_str()));
    EXPECT_TRUE(TClienteHTTP::Es_Fichero_Error(dir.Ruta("e404").c_str()));
    EXPECT_FALSE(TClienteHTTP::Es_Fichero_Error(dir.Ruta("big").c_str()));
    EXPECT_TRUE(TClienteHTTP::Es_Fichero_Error(dir.Ruta("none").c_str()));
}

TEST(HttpCabeceras, Readers) {
    const char* h =
        "HTTP/1.1 206 Partial\r\nContent-Type:  image/png \r\ncontent-length: 1234\r\n"
        "Content-Disposition: attachment; filename=\"map 1.kmz\"\r\n\r\n";
    EXPECT_EQ(TClienteHTTP::Lee_Codigo_Estado(h), 206);
    EXPECT_STREQ(TClienteHTTP::Lee_Tipo_Contenido(h).c_str(), "image/png");
    EXPECT_STREQ(TClienteHTTP::Lee_Nombre_Fichero(h).c_str(), "map 1.kmz");
    EXPECT_EQ(TClienteHTTP::Lee_Longitud_Contenido(h), 1234);
    EXPECT_EQ(TClienteHTTP::Lee_Longitud_Contenido("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n"), -1);
    EXPECT_EQ(TClienteHTTP::Lee_Longitud_Contenido("HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n"), -1);
    EXPECT_EQ(TClienteHTTP::Lee_Longitud_Contenido("HTTP/1.1 200 OK\r\n"), -1);
    EXPECT_EQ(TClienteHTTP::Lee_Codigo_Estado("garbage"), 0);
    EXPECT_TRUE(TClienteHTTP::Lee_Nombre_Fichero("HTTP/1.1 200 OK\r\n").IsEmpty());
}

TEST(HttpConexion, TwoClientsTakeTheConnectionOnce) {
    static int establecidas = 0, liberadas = 0;
    establecidas = liberadas = 0;
    GestorConexion().Enlaza(
        [](intptr_t* c, int) {
            ++establecidas;
            *c = 7;
            return 0;
        },
        [](intptr_t c, int cache) {
            EXPECT_EQ(c, 7);
            EXPECT_EQ(cache, 1);
            ++liberadas;
            return 0;
        });
    {
        auto a = std::make_unique<TClienteHTTP>("", "", nullptr);
        TClienteHTTP b("", "", nullptr);
        DString error;
        ASSERT_TRUE(a->Abre_Internet(&error));
        ASSERT_TRUE(b.Abre_Internet(&error));
        EXPECT_EQ(establecidas, 1);
        EXPECT_EQ(GestorConexion().Referencias(), 2);
        a.reset();
        EXPECT_EQ(liberadas, 0);
    }
    EXPECT_EQ(liberadas, 1);
    GestorConexion().Enlaza([](intptr_t*, int) { return 5; }, [](intptr_t, int) { return 0; });
    TClienteHTTP c("", "", nullptr);
    DString error;
    EXPECT_FALSE(c.Abre_Internet(&error));
    EXPECT_STREQ(error.c_str(), "Error In Establish Connection");
    GestorConexion().Enlaza(nullptr, nullptr);
    // Without a manager requests go out at once.
    TClienteHTTP d("", "", nullptr);
    EXPECT_TRUE(d.Abre_Internet(&error));
}

TEST(Socket, ClientOperations) {
    TSocketCliente s;
    DString error;
    s.host = "no-such-host.invalid";
    s.port = 80;
    EXPECT_FALSE(s.Conecta(&error));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error: Host not found er=", 0), 0u);
    EXPECT_FALSE(s.Abierto());

    // A peer that closes without sending.
    {
        TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba&) {});
        TSocketCliente t;
        t.host = "127.0.0.1";
        t.port = srv.Puerto();
        ASSERT_TRUE(t.Conecta(&error));
        EXPECT_FALSE(t.Conecta(&error));
        EXPECT_STREQ(error.c_str(), "Socket Already oppened!");
        std::string req = "GET / HTTP/1.0\r\n\r\n";
        ASSERT_TRUE(t.Envia(req.data(), static_cast<int>(req.size()), &error));
        DString todo;
        int total = -1;
        EXPECT_FALSE(t.RecibeTodo(todo, total, &error));
        EXPECT_STREQ(error.c_str(), "socket error: buf=0");
        EXPECT_EQ(total, 0);
        // Sends to a peer that has gone fail and close the record.
        bool fallo = false;
        std::string bloque(65536, 'x');
        for (int i = 0; i < 200 && !fallo; ++i)
            fallo = !t.Envia(bloque.data(), static_cast<int>(bloque.size()), &error);
        EXPECT_TRUE(fallo);
        EXPECT_STREQ(error.c_str(), "Error send: SOCKET_ERROR");
        EXPECT_FALSE(t.Envia("x", 1, &error));
        EXPECT_STREQ(error.c_str(), "Socket Closed in send!");
    }
    // Every byte goes, and a receive with the finished flag reads nothing.
    {
        const std::string grande = Texto_Largo(3 * 1024 * 1024);
        TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
            c.Envia("len=" + std::to_string(p.cuerpo.size()));
        });
        TSocketCliente t;
        t.host = "127.0.0.1";
        t.port = srv.Puerto();
        ASSERT_TRUE(t.Conecta(&error));
        std::string req =
            "POST / HTTP/1.0\r\nContent-Length: " + std::to_string(grande.size()) + "\r\n\r\n" + grande;
        ASSERT_TRUE(t.Envia(req.data(), static_cast<int>(req.size()), &error));
        t.finished = true;
        DString b;
        int n = 100;
        ASSERT_TRUE(t.Recibe(b, n, &error));
        EXPECT_EQ(n, 0);
        t.finished = false;
        DString todo;
        int total = 0;
        ASSERT_TRUE(t.RecibeTodo(todo, total, &error));
        EXPECT_EQ(std::string(todo.c_str()), "len=" + std::to_string(grande.size()));
    }
    // The time-out bounds a receive from a silent peer.
    {
        TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) { c.Espera(5000); });
        TSocketCliente t;
        t.host = "127.0.0.1";
        t.port = srv.Puerto();
        t.timeout = 300;
        ASSERT_TRUE(t.Conecta(&error));
        t.Envia("GET / HTTP/1.0\r\n\r\n", 18, &error);
        DString b;
        int n = 100;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(t.Recibe(b, n, &error));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    }
    // More than 16 MiB is refused.
    {
        TServidorPrueba srv([](const TPeticionPrueba&, TConexionPrueba& c) {
            std::string b(1 << 20, 'z');
            for (int i = 0; i < 18 && c.Envia(b); ++i) {
            }
        });
        TSocketCliente t;
        t.host = "127.0.0.1";
        t.port = srv.Puerto();
        ASSERT_TRUE(t.Conecta(&error));
        t.Envia("GET / HTTP/1.0\r\n\r\n", 18, &error);
        DString todo;
        int total = 0;
        EXPECT_FALSE(t.RecibeTodo(todo, total, &error));
        t.Cierra();
    }
    TSocketCliente cerrado;
    DString b;
    int n = 1;
    EXPECT_FALSE(cerrado.Recibe(b, n, &error));
    EXPECT_STREQ(error.c_str(), "Socket Closed in recv!");
    int total = 0;
    EXPECT_FALSE(cerrado.RecibeTodo(b, total, &error));
    EXPECT_STREQ(error.c_str(), "Socket Closed in RecibeTodo!");
}

TEST(HttpImagen, ThePictureReaderLoadsAnHttpPicture) {
    // A 2 x 3 24-bit BMP.
    std::string bmp = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        bmp += static_cast<char>(v);
        bmp += static_cast<char>(v >> 8);
    };
    int fila = 8;
    u32(54 + fila * 3);
    u32(0);
    u32(54);
    u32(40);
    u32(2);
    u32(3);
    u16(1);
    u16(24);
    u32(0);
    u32(fila * 3);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int i = 0; i < 3; ++i) bmp += std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
    TServidorPrueba srv([&](const TPeticionPrueba&, TConexionPrueba& c) {
        c.Envia(Respuesta(200, bmp, "Content-Type: image/bmp\r\n"));
    });
    Web_Inicia();
    TDibIGformat dib;
    DString error;
    bool ok = dib.Lee((srv.Base() + "/pic.bmp").c_str(), &error);
    Web_Libera();
    ASSERT_TRUE(ok) << error.c_str();
    EXPECT_EQ(dib.Width(), 2);
    EXPECT_EQ(std::abs(dib.Height()), 3);
}
