#include "platform/dispositivo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

std::mutex g_m;
std::string g_ruta;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The 16 bytes of a machine-id file: 32 hexadecimal digits, then at most a line break.
bool Lee_Machine_Id(const char* ruta, unsigned char id[16]) {
    FILE* f = std::fopen(ruta, "re");
    if (!f) return false;
    char buf[40] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    if (n < 32 || (n > 32 && buf[32] != '\n') || n > 33) return false;
    bool cero = true;
    for (int i = 0; i < 16; ++i) {
        const int a = Hex(buf[2 * i]), b = Hex(buf[2 * i + 1]);
        if (a < 0 || b < 0) return false;
        id[i] = static_cast<unsigned char>(a << 4 | b);
        cero &= id[i] == 0;
    }
    return !cero;
}

}  // namespace

void Pon_Ruta_Machine_Id(const char* ruta) {
    std::lock_guard<std::mutex> g(g_m);
    g_ruta = ruta ? ruta : "";
}

bool Id_Dispositivo(const char* aplicacion, std::string& id) {
    id.clear();
    std::string ruta;
    {
        std::lock_guard<std::mutex> g(g_m);
        ruta = g_ruta;
    }
    unsigned char maquina[16];
    const bool leido = ruta.empty() ? Lee_Machine_Id("/etc/machine-id", maquina) ||
                                          Lee_Machine_Id("/var/lib/dbus/machine-id", maquina)
                                    : Lee_Machine_Id(ruta.c_str(), maquina);
    if (!leido) return false;
    const char* app = aplicacion ? aplicacion : "";
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), maquina, sizeof maquina, reinterpret_cast<const unsigned char*>(app),
              std::strlen(app), mac, &n) ||
        n < 16)
        return false;
    static const char kDigitos[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        id += kDigitos[mac[i] >> 4];
        id += kDigitos[mac[i] & 15];
    }
    return true;
}

}  // namespace plat
