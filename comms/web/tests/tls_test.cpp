// HTTPS against a TLS server of the test's own, with an authority and certificates made for the run.
#include <gtest/gtest.h>

#include "base/services/servicios.h"
#include "comms/web/cliente_http.h"
#include "comms/web/tests/servidor_prueba.h"

// Checks which certificates and redirects the HTTP client accepts over TLS, using loopback servers
// that run in the same process. Each test writes the authority file into the CA_Bundle setting,
// downloads a text and compares the result or the exact error string. The fixture makes fresh
// certificates for each test and empties the in-memory configuration before and after, so no
// setting carries over to another test.
class Tls : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        // The certificates are made while the fixture is constructed, so their outcome is checked
        // here; a fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(cert.ok) << "the openssl tool is needed to make the test certificates";
    }
    void TearDown() override { Config_Memoria_Vacia(); }
    TCarpetaTemporal dir;
    // Must stay below dir: members are built in order of declaration, and this one writes into
    // that folder.
    TCertificadosPrueba cert{dir};
};

TEST_F(Tls, TheTestAuthoritySucceedsOthersFail) {
    // Echoes the path, so "/a" must come back as "secure /a" and proves the answer is from this
    // server.
    TServidorPrueba srv(
        [](const TPeticionPrueba& p, TConexionPrueba& c) { c.Envia(Respuesta(200, "secure " + p.destino)); },
        cert.servidor, cert.clave);
    // Its certificate has the same signer as the first server's but names another host, so only
    // the name check can refuse it.
    TServidorPrueba otro([](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(200, "wrong")); },
                         cert.otro_nombre, cert.clave_otro);
    DString texto, error;
    // Unknown authority: neither the system's nor another one trusts the test's.
    for (const std::string& ca : {std::string(), cert.otra_ca}) {
        Config_EscribeString("Internet", "CA_Bundle", ca.c_str());
        // A new client for each authority, so nothing held by the previous one can affect the
        // result.
        TClienteHTTP cli("", "", nullptr);
        EXPECT_FALSE(cli.Descarga_Texto((srv.Base(true) + "/a").c_str(), texto, &error, nullptr));
        // The number differs from the one expected below for a wrong name, so the test also tells
        // the two refusals apart.
        EXPECT_STREQ(error.c_str(), "Error opening URL 12045");
    }
    Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    TClienteHTTP cli("", "", nullptr);
    ASSERT_TRUE(cli.Descarga_Texto((srv.Base(true) + "/a").c_str(), texto, &error, nullptr)) << error.c_str();
    EXPECT_STREQ(texto.c_str(), "secure /a");
    // A certificate of the trusted authority for another name.
    EXPECT_FALSE(cli.Descarga_Texto((otro.Base(true) + "/a").c_str(), texto, &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12038");
    // The text still held "secure /a" from the success above; a failed download must clear it.
    EXPECT_TRUE(texto.IsEmpty());
}

TEST_F(Tls, RedirectsStayOnHttpsAndAreBounded) {
    TServidorPrueba plano(
        [](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(200, "plain")); });
    // Declared before the TLS server because its handler reads this string by reference from
    // another thread.
    std::string destino_plano = plano.Base() + "/p";
    TServidorPrueba* yo = nullptr;
    TServidorPrueba srv(
        [&](const TPeticionPrueba& p, TConexionPrueba& c) {
            if (p.destino == "/down") c.Envia(Respuesta(302, "", "Location: " + destino_plano + "\r\n"));
            if (p.destino == "/up") c.Envia(Respuesta(302, "", "Location: /final\r\n"));
            if (p.destino == "/final") c.Envia(Respuesta(200, "arrived"));
            // The redirect never ends: "/loop" has 5 characters and leads to "/loop5", which has 6
            // and leads to "/loop6", which then leads to itself.
            if (p.destino.rfind("/loop", 0) == 0)
                c.Envia(Respuesta(302, "", "Location: /loop" + std::to_string(p.destino.size()) + "\r\n"));
        },
        cert.servidor, cert.clave);
    (void)yo;
    Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    TClienteHTTP cli("", "", nullptr);
    DString texto, error;
    EXPECT_FALSE(cli.Descarga_Texto((srv.Base(true) + "/down").c_str(), texto, &error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12156");
    // The client must refuse the step down to http before asking: an error after fetching the
    // plain page would leave a request here.
    EXPECT_TRUE(plano.Peticiones().empty());
    ASSERT_TRUE(cli.Descarga_Texto((srv.Base(true) + "/up").c_str(), texto, &error, nullptr))
        << error.c_str();
    EXPECT_STREQ(texto.c_str(), "arrived");
    EXPECT_FALSE(cli.Descarga_Texto((srv.Base(true) + "/loop").c_str(), texto, &error, nullptr));
    // Same error as for the step down to http, so the count below is what shows that the redirects
    // were really followed.
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12156");
    int bucles = 0;
    // Counts only the loop's requests; the server has also recorded "/down", "/up" and "/final".
    for (auto& p : srv.Peticiones()) bucles += p.destino.rfind("/loop", 0) == 0;
    // The first request plus five followed redirects.
    EXPECT_EQ(bucles, 6);
    // An http address may go up to https.
    TServidorPrueba sube([&](const TPeticionPrueba&, TConexionPrueba& c) {
        // The plain server sends the client to the TLS one, whose "/final" answers "arrived"; the
        // certificate check applies there as usual.
        c.Envia(Respuesta(301, "", "Location: " + srv.Base(true) + "/final\r\n"));
    });
    ASSERT_TRUE(cli.Descarga_Texto((sube.Base() + "/").c_str(), texto, &error, nullptr)) << error.c_str();
    EXPECT_STREQ(texto.c_str(), "arrived");
}
