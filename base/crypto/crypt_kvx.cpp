#include "base/crypto/crypt_kvx.h"

#include <cstring>
#include <vector>

#include "base/crypto/md5.h"
#include "base/crypto/twofish.h"

// ---- helpers ----------------------------------------------------------------------------------

DString Bytes_A_Hex(const unsigned char* bytes, int n) {
    static const char kHex[] = "0123456789ABCDEF";
    std::vector<char> t(static_cast<size_t>(n > 0 ? n : 0) * 2 + 1, 0);
    for (int i = 0; i < n; ++i) {
        t[2 * i] = kHex[bytes[i] >> 4];
        t[2 * i + 1] = kHex[bytes[i] & 0xF];
    }
    return DString(t.data());
}

namespace {
int Digito_Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

bool Hex_A_Bytes(const char* texto, int n, unsigned char* out) {
    if (n < 0 || n % 2 != 0) return false;
    for (int i = 0; i < n; i += 2) {
        int a = Digito_Hex(texto[i]), b = Digito_Hex(texto[i + 1]);
        if (a < 0 || b < 0) return false;
        out[i / 2] = static_cast<unsigned char>((a << 4) | b);
    }
    return true;
}

DString MD5_Hex(const char* datos, int longitud) {
    unsigned char d[16];
    MD5_Calcula(datos, longitud, d);
    return Bytes_A_Hex(d, 16);
}

// ---- base -------------------------------------------------------------------------------------

void TCryptBase::Carga_Llaves(TLlaveKVX&, TLlaveKVX&) {}
void TCryptBase::Carga_Llave(const char* llave) { llave_ = llave; }
void TCryptBase::Encripta(const DString&, DString&) {}
bool TCryptBase::Desencripta(const DString&, DString&) { return false; }
bool TCryptBase::Firma(const DString&, DString&) { return false; }

// ---- Twofish ----------------------------------------------------------------------------------

namespace {
void Llave_Twofish(const DString& texto, TTwofish& tf) {
    unsigned char k[32] = {};
    int n = texto.strlen();
    if (n > 32) n = 32;
    std::memcpy(k, texto.c_str(), static_cast<size_t>(n));
    tf.Inicia(k, 32);
    std::memset(k, 0, sizeof k);
}
}  // namespace

void TCryptTwoFishKVX::Encripta(const DString& in, DString& out) {
    if (llave_.IsEmpty()) {
        out = "";
        return;
    }
    TTwofish tf;
    Llave_Twofish(llave_, tf);

    DString vector;
    vector.RandomBytes(16);
    const int n = in.strlen();
    const int relleno = (n / 16 + 1) * 16;  // the terminator and zeros up to a whole block
    std::vector<unsigned char> datos(16 + static_cast<size_t>(relleno), 0);
    std::memcpy(datos.data(), vector.c_str(), 16);
    std::memcpy(datos.data() + 16, in.c_str(), static_cast<size_t>(n));
    for (int p = 16; p < 16 + relleno; p += 16) {
        for (int k = 0; k < 16; ++k) datos[p + k] ^= datos[p - 16 + k];
        tf.Encripta_Bloque(&datos[p], &datos[p]);
    }
    out = Bytes_A_Hex(datos.data(), static_cast<int>(datos.size()));
}

bool TCryptTwoFishKVX::Desencripta(const DString& in, DString& out) {
    const int nh = in.strlen();
    std::vector<unsigned char> datos(static_cast<size_t>(nh / 2) + 1);
    if (!Hex_A_Bytes(in.c_str(), nh, datos.data())) return false;
    const int n = nh / 2;
    if (n <= 16) return true;  // an empty stored value stays empty
    if ((n - 16) % 16 != 0) return false;
    if (llave_.IsEmpty()) return false;
    TTwofish tf;
    Llave_Twofish(llave_, tf);
    std::vector<unsigned char> claro(static_cast<size_t>(n - 16) + 1, 0);
    for (int p = 16; p < n; p += 16) {
        tf.Desencripta_Bloque(&datos[p], &claro[p - 16]);
        for (int k = 0; k < 16; ++k) claro[p - 16 + k] ^= datos[p - 16 + k];
    }
    out = reinterpret_cast<const char*>(claro.data());  // up to the first zero: the padding falls away
    return true;
}

// ---- KVX7 -------------------------------------------------------------------------------------

namespace {
// Position p of a group of four takes the byte from position kOrden[p].
constexpr int kOrden[4] = {2, 0, 3, 1};

unsigned char Mascara_KVX7(int i) { return static_cast<unsigned char>((i * 0x9D + 0x5B) ^ (i >> 8)); }
}  // namespace

void TCryptKVX7::Encripta(const DString& in, DString& out) {
    const int n = in.strlen();
    const unsigned char* t = reinterpret_cast<const unsigned char*>(in.c_str());
    std::vector<unsigned char> b(t, t + n);
    for (int g = 0; g + 4 <= n; g += 4)
        for (int p = 0; p < 4; ++p) b[g + p] = t[g + kOrden[p]];
    for (int i = 0; i < n; ++i) b[i] ^= Mascara_KVX7(i);
    DString r = Bytes_A_Hex(b.data(), n);
    r += MD5_Hex(in.c_str(), n);
    out = r;
}

bool TCryptKVX7::Desencripta(const DString& in, DString& out) {
    const int nh = in.strlen();
    if (nh <= 33) return false;
    const int nd = nh - 32;
    std::vector<unsigned char> b(static_cast<size_t>(nd / 2) + 1, 0);
    if (!Hex_A_Bytes(in.c_str(), nd, b.data())) {
        out = "";
        return false;
    }
    const int n = nd / 2;
    for (int i = 0; i < n; ++i) b[i] ^= Mascara_KVX7(i);
    std::vector<unsigned char> t(b.begin(), b.begin() + n);
    for (int g = 0; g + 4 <= n; g += 4)
        for (int p = 0; p < 4; ++p) t[g + kOrden[p]] = b[g + p];
    t.push_back(0);
    DString digest = MD5_Hex(reinterpret_cast<const char*>(t.data()), n);
    if (std::strcmp(digest.c_str(), in.c_str() + nd) != 0) {
        out = "";
        return false;
    }
    out = reinterpret_cast<const char*>(t.data());
    return true;
}

// ---- MD5 signature ----------------------------------------------------------------------------

bool TCryptMD5::Firma(const DString& in, DString& out) {
    out = MD5_Hex(in.c_str(), -1);
    return false;  // no cipher of the system reports a signature as made
}

// ---- byte shifts ------------------------------------------------------------------------------

namespace {
// Shifts within the 255 non-zero byte values: 1..255 is a cycle, 0 never appears.
void Desplaza_Texto(const DString& in, DString& out, int (*desplazamiento)(int), int signo) {
    const int n = in.strlen();
    std::vector<char> t(static_cast<size_t>(n) + 1, 0);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(in.c_str());
    for (int i = 0; i < n; ++i) {
        int v = s[i] - 1 + signo * desplazamiento(i);
        v %= 255;
        if (v < 0) v += 255;
        t[i] = static_cast<char>(v + 1);
    }
    out = t.data();
}

int Desplaza_23(int i) { return static_cast<int>((static_cast<uint32_t>(i) * 23u + 7u) % 255u); }
int Desplaza_NSM(int i) {
    static const int k[5] = {13, 101, 47, 211, 3};
    return k[i % 5];
}
}  // namespace

void TCrypt23::Encripta(const DString& in, DString& out) { Desplaza_Texto(in, out, Desplaza_23, 1); }
bool TCrypt23::Desencripta(const DString& in, DString& out) {
    Desplaza_Texto(in, out, Desplaza_23, -1);
    return true;
}

void TCryptNSM::Encripta(const DString& in, DString& out) { Desplaza_Texto(in, out, Desplaza_NSM, 1); }
bool TCryptNSM::Desencripta(const DString& in, DString& out) {
    Desplaza_Texto(in, out, Desplaza_NSM, -1);
    return true;
}

// ---- facade -----------------------------------------------------------------------------------

TCryptKVX::TCryptKVX(const char* nombre) {
    const char* n = nombre ? nombre : "";
    if (std::strcmp(n, "TwoFish") == 0)
        cifrado_ = new TCryptTwoFishKVX;
    else if (std::strcmp(n, "KVX7") == 0)
        cifrado_ = new TCryptKVX7;
    else if (std::strcmp(n, "MD5") == 0)
        cifrado_ = new TCryptMD5;
    else if (std::strcmp(n, "crypt23") == 0)
        cifrado_ = new TCrypt23;
    else if (std::strcmp(n, "NSM") == 0)
        cifrado_ = new TCryptNSM;
    else
        cifrado_ = new TCryptNulo;
}

TCryptKVX::~TCryptKVX() { delete cifrado_; }

void TCryptKVX::Carga_Llaves(TLlaveKVX& publica, TLlaveKVX& privada) { cifrado_->Carga_Llaves(publica, privada); }
void TCryptKVX::Carga_Llave(const char* llave) { cifrado_->Carga_Llave(llave); }
void TCryptKVX::Encripta(const DString& in, DString& out) { cifrado_->Encripta(in, out); }
bool TCryptKVX::Desencripta(const DString& in, DString& out) { return cifrado_->Desencripta(in, out); }
bool TCryptKVX::Firma(const DString& in, DString& out) { return cifrado_->Firma(in, out); }
