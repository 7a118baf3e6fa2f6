// The Dropbox client takes its application key and secret from the settings as shipped: the key in
// the clear, the secret deciphered from "gps.default" under the settings key.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/files/nom_fitx.h"
#include "comms/web/dropbox_config.h"
#include "comms/web/firma_oauth.h"
#include "platform/files.h"
#include "settings/store/configuracion.h"

namespace {

class DropboxConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_dropbox_cfg_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // The defaults file is looked for in the program folder.
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
    }
    void TearDown() override {
        TStringNomFitx::Set_this_Path_Exe((programa_ + "/x").c_str());
        std::filesystem::remove_all(dir_);
    }

    // A store over "gps.ini" (absent) whose defaults file holds the given text.
    std::unique_ptr<TConfiguracion> Store(const std::string& defecto) {
        std::ofstream(dir_ + "/gps.default", std::ios::binary) << defecto;
        auto c = std::make_unique<TConfiguracion>((dir_ + "/gps.ini").c_str(), TConfiguracion::kModoIni);
        c->Init();
        return c;
    }
    static std::string Shipped() {
        std::ifstream f(std::string(QUORV_DIST) + "/gps.default", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dir_;
    std::string programa_;
};

// The parameters Firma appended after the request's "?".
std::map<std::string, std::string> Parametros(const std::string& firmada, size_t desde) {
    std::map<std::string, std::string> p;
    std::stringstream s(firmada.substr(desde));
    std::string par;
    while (std::getline(s, par, '&')) {
        size_t igual = par.find('=');
        if (igual != std::string::npos) p[par.substr(0, igual)] = par.substr(igual + 1);
    }
    return p;
}

}  // namespace

TEST_F(DropboxConfig, ShippedDefaultsSignWithTheApplicationKeyAndSecret) {
    std::string shipped = Shipped();
    ASSERT_NE(shipped.find("[Dropbox]"), std::string::npos) << "the program folder's gps.default";
    // Neither secret is in the file in the clear.
    EXPECT_EQ(shipped.find("m4fs9ydk0ucj7tb"), std::string::npos);
    auto c = Store(shipped);
    DString error;
    std::unique_ptr<TClienteDropbox> cliente(Crea_Cliente_Dropbox(c.get(), &error));
    ASSERT_TRUE(cliente) << error.c_str();

    cliente->Firma()->Pon_Token("TOKEN", "TSECRET");
    const std::string peticion = "https://api.example/0/metadata/dropbox/a?";
    DString firmada(peticion.c_str());
    cliente->Firma()->Firma(firmada, "GET");
    auto p = Parametros(firmada.c_str(), peticion.size());
    EXPECT_EQ(p["oauth_consumer_key"], "q3tz8nwr2vx0peg");

    // The signature is HMAC-SHA1 under the deciphered application secret.
    std::string firmado = firmada.c_str();
    std::string sin_firma = firmado.substr(peticion.size(), firmado.find("&oauth_signature=") - peticion.size());
    DString base("GET");
    base << "?" << peticion.c_str() << sin_firma.c_str();
    TFirmaOAuth::Codifica_Base(base);
    DString esperada;
    HMAC_SHA1_Base64("m4fs9ydk0ucj7tb&TSECRET", reinterpret_cast<const uint8_t*>(base.c_str()), base.strlen(),
                     esperada);
    esperada.Codifica_String_url(true, true);
    EXPECT_EQ(p["oauth_signature"], esperada.c_str());
}

TEST_F(DropboxConfig, MissingKeyOrUndecipherableSecretMakesNoClient) {
    struct Caso {
        const char* defecto;
    } casos[] = {
        // No Dropbox section at all.
        {"[General]\r\nClave_Cifrado=Broken, unusable cfg data blob.\r\n"},
        // The secret under another settings key reads as empty.
        {"[General]\r\nClave_Cifrado=Another key of thirty-one chars\r\n[Dropbox]\r\n"
         "Clave_Aplicacion=q3tz8nwr2vx0peg\r\n"
         "Secreto_Aplicacion=495DE1A8B6C1B1853FE6AC9DBBDC47598A77E8AD146DCD0CE1CC3083D21EB941\r\n"},
        // A key without a secret.
        {"[General]\r\nClave_Cifrado=Broken, unusable cfg data blob.\r\n[Dropbox]\r\n"
         "Clave_Aplicacion=q3tz8nwr2vx0peg\r\n"},
    };
    for (const Caso& caso : casos) {
        auto c = Store(caso.defecto);
        DString error;
        EXPECT_EQ(Crea_Cliente_Dropbox(c.get(), &error), nullptr) << caso.defecto;
        EXPECT_STREQ(error.c_str(), "Error: the Dropbox application key or secret is not set");
    }
    DString error;
    EXPECT_EQ(Crea_Cliente_Dropbox(nullptr, &error), nullptr);
}
