/*
 * Derives two identities from the machine id: a record holding a SHA-256 digest, and an HMAC text
 * that depends on the application's name. Both read the id file afresh on each call, from the
 * replacement path if one is set, and take the digest functions from a table of libcrypto entries
 * filled on first use. The mutex guards only the path.
 */
#include "platform/dispositivo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/carga_tardia.h"

namespace plat {

namespace {

std::mutex g_m;
std::string g_ruta;

// libcrypto, loaded when an id is first asked for (carga_tardia.h): it is a large library that
// only this digest uses, and a command that asks for no id maps it not.
#define QUORV_FUNCIONES_CRIPTO(X) \
    X(EVP_DigestFinal_ex) X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_sha256) X(HMAC)

struct TFuncionesCripto {
#define QUORV_CAMPO_CRIPTO(n) decltype(&::n) n;
    QUORV_FUNCIONES_CRIPTO(QUORV_CAMPO_CRIPTO)
#undef QUORV_CAMPO_CRIPTO
};

// The static's initialiser runs once even when several threads arrive together. The same macro
// list declares the fields and looks them up, so a function added to the list gets both.
const TFuncionesCripto& Cripto() {
    static const TFuncionesCripto t = [] {
        constexpr const char* kNombre = "libcrypto.so.3";
        void* h = Carga_Tardia(kNombre);
        TFuncionesCripto r{};
#define QUORV_BUSCA_CRIPTO(n) r.n = reinterpret_cast<decltype(r.n)>(Funcion_Tardia(h, kNombre, #n));
        QUORV_FUNCIONES_CRIPTO(QUORV_BUSCA_CRIPTO)
#undef QUORV_BUSCA_CRIPTO
        return r;
    }();
    return t;
}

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
    // The buffer holds more than the 33 characters allowed, so a longer file shows up as n > 33
    // and is refused instead of being read as if cut.
    char buf[40] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    if (n < 32 || (n > 32 && buf[32] != '\n') || n > 33) return false;
    bool cero = true;
    for (int i = 0; i < 16; ++i) {
        const int a = Hex(buf[2 * i]), b = Hex(buf[2 * i + 1]);
        if (a < 0 || b < 0) return false;
        // Two digits make a byte, the high half first: "a1" gives 10 * 16 + 1 = 161.
        id[i] = static_cast<unsigned char>(a << 4 | b);
        // An id whose bytes are all zero is refused like an unreadable one.
        cero &= id[i] == 0;
    }
    return !cero;
}

bool Lee_Machine_Id_Actual(unsigned char id[16]) {
    std::string ruta;
    {
        // The path is copied under the lock and the file is read outside it, so slow file access
        // does not hold up a change of path.
        std::lock_guard<std::mutex> g(g_m);
        ruta = g_ruta;
    }
    // A replacement path is tried alone: if it fails, the standard files are not consulted.
    return ruta.empty()
               ? Lee_Machine_Id("/etc/machine-id", id) || Lee_Machine_Id("/var/lib/dbus/machine-id", id)
               : Lee_Machine_Id(ruta.c_str(), id);
}

// Writes the low byte first whatever the host's byte order: 52 is stored as 52, 0, 0, 0. The
// vector must already reach en + 4.
void Pon_Palabra(std::vector<uint8_t>& v, size_t en, uint32_t x) {
    for (int k = 0; k < 4; ++k) v[en + k] = static_cast<uint8_t>(x >> (8 * k));
}

}  // namespace

bool Hal_Id_Dispositivo(std::vector<uint8_t>& registro) {
    registro.clear();
    unsigned char maquina[16];
    if (!Lee_Machine_Id_Actual(maquina)) return false;
    static const char kPrefijo[] = "Quorv device id";
    const TFuncionesCripto& k = Cripto();
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_MD_CTX* c = k.EVP_MD_CTX_new();
    // The prefix goes in without its terminating null, so 15 characters and 16 id bytes are
    // hashed.
    const bool ok = c && k.EVP_DigestInit_ex(c, k.EVP_sha256(), nullptr) == 1 &&
                    k.EVP_DigestUpdate(c, kPrefijo, sizeof kPrefijo - 1) == 1 &&
                    k.EVP_DigestUpdate(c, maquina, sizeof maquina) == 1 &&
                    k.EVP_DigestFinal_ex(c, hash, &n) == 1 && n == 32;
    // Freed before the result is tested, so that the failing path does not leak it; OpenSSL
    // accepts null here.
    k.EVP_MD_CTX_free(c);
    if (!ok) return false;
    constexpr uint32_t kCabecera = 20;
    registro.assign(kCabecera + n, 0);
    // With a 32-byte digest the words are 52, 20, 32, 52 and 0: the platform id is empty and its
    // offset points at the end of the record.
    Pon_Palabra(registro, 0, kCabecera + n);
    Pon_Palabra(registro, 4, kCabecera);
    Pon_Palabra(registro, 8, n);
    Pon_Palabra(registro, 12, kCabecera + n);
    Pon_Palabra(registro, 16, 0);
    std::memcpy(registro.data() + kCabecera, hash, n);
    return true;
}

void Pon_Ruta_Machine_Id(const char* ruta) {
    std::lock_guard<std::mutex> g(g_m);
    g_ruta = ruta ? ruta : "";
}

bool Id_Dispositivo(const char* aplicacion, std::string& id) {
    id.clear();
    unsigned char maquina[16];
    if (!Lee_Machine_Id_Actual(maquina)) return false;
    const char* app = aplicacion ? aplicacion : "";
    const TFuncionesCripto& k = Cripto();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // A null name counts as the empty one. At least 16 bytes are demanded because the loop below
    // reads that many.
    if (!k.HMAC(k.EVP_sha256(), maquina, sizeof maquina, reinterpret_cast<const unsigned char*>(app),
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
