#include "base/crypto/crypt_kvx.h"

#include <cstring>
#include <vector>

#include "base/crypto/md5.h"
#include "base/crypto/twofish.h"

// ---- helpers ----------------------------------------------------------------------------------

namespace {

// Bytes (zeros included) as hexadecimal text, two capital digits a byte.
DString A_Hex(const unsigned char* bytes, int n) {
    DString r;
    if (n <= 0) {
        r = "";
        return r;
    }
    r.memcat(0, bytes, n);
    r.PasaHex(n);
    return r;
}

// The bytes of a hexadecimal text; false for an odd length or a character that is no digit.
bool De_Hex(const DString& texto, std::vector<unsigned char>& out) {
    if (!texto.ishex()) return false;
    DString t(texto);
    int n = 0;
    if (!t.SacaHex(n)) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(t.c_str());
    out.assign(p, p + n);
    return true;
}

}  // namespace

DString MD5_Hex(const char* datos, int longitud) {
    unsigned char d[16];
    MD5_Calcula(datos, longitud, d);
    return A_Hex(d, 16);
}

// ---- base -------------------------------------------------------------------------------------

void TCryptBase::Carga_Llaves(TLlaveKVX&, TLlaveKVX&) {}
void TCryptBase::Carga_Llave(const char* llave) {
    llave_ = llave;
}
void TCryptBase::Encripta(const DString&, DString&) {}
bool TCryptBase::Desencripta(const DString&, DString&) {
    return false;
}
bool TCryptBase::Desencripta_Comprobado(const DString& in, DString& out) {
    return Desencripta(in, out);
}
bool TCryptBase::Firma(const DString&, DString&) {
    return false;
}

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
    DString claro(in);
    const int relleno = claro.Padding(0, 16);  // the terminator and zeros up to a whole block
    std::vector<unsigned char> datos(16 + static_cast<size_t>(relleno), 0);
    std::memcpy(datos.data(), vector.c_str(), 16);
    std::memcpy(datos.data() + 16, claro.c_str(), static_cast<size_t>(relleno));
    for (int p = 16; p < 16 + relleno; p += 16) {
        for (int k = 0; k < 16; ++k) datos[p + k] ^= datos[p - 16 + k];
        tf.Encripta_Bloque(&datos[p], &datos[p]);
    }
    out = A_Hex(datos.data(), static_cast<int>(datos.size()));
}

bool TCryptTwoFishKVX::Desencripta(const DString& in, DString& out) {
    return Descifra(in, out, false);
}

bool TCryptTwoFishKVX::Desencripta_Comprobado(const DString& in, DString& out) {
    return Descifra(in, out, true);
}

bool TCryptTwoFishKVX::Descifra(const DString& in, DString& out, bool comprueba) {
    std::vector<unsigned char> datos;
    if (!De_Hex(in, datos)) return false;
    const int n = static_cast<int>(datos.size());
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
    if (comprueba) {
        const size_t largo = static_cast<size_t>(n - 16);
        size_t cero = 0;
        while (cero < largo && claro[cero] != 0) ++cero;
        if (cero == largo) return false;
        for (size_t i = cero; i < largo; ++i)
            if (claro[i] != 0) return false;
    }
    out = reinterpret_cast<const char*>(claro.data());  // up to the first zero: the padding falls away
    return true;
}

// ---- KVX7 -------------------------------------------------------------------------------------

namespace {
// Position p of a group of four takes the byte from position kOrden[p].
constexpr int kOrden[4] = {2, 0, 3, 1};

unsigned char Mascara_KVX7(int i) {
    return static_cast<unsigned char>((i * 0x9D + 0x5B) ^ (i >> 8));
}
}  // namespace

void TCryptKVX7::Encripta(const DString& in, DString& out) {
    const int n = in.strlen();
    const unsigned char* t = reinterpret_cast<const unsigned char*>(in.c_str());
    std::vector<unsigned char> b(t, t + n);
    for (int g = 0; g + 4 <= n; g += 4)
        for (int p = 0; p < 4; ++p) b[g + p] = t[g + kOrden[p]];
    for (int i = 0; i < n; ++i) b[i] ^= Mascara_KVX7(i);
    DString r = A_Hex(b.data(), n);
    r += MD5_Hex(in.c_str(), n);
    out = r;
}

bool TCryptKVX7::Desencripta(const DString& in, DString& out) {
    const int nh = in.strlen();
    if (nh <= 33) return false;
    const int nd = nh - 32;
    DString cuerpo;
    cuerpo.strncpy(in.c_str(), nd);
    std::vector<unsigned char> b;
    if (!De_Hex(cuerpo, b)) {
        out = "";
        return false;
    }
    const int n = static_cast<int>(b.size());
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

int Desplaza_23(int i) {
    return static_cast<int>((static_cast<uint32_t>(i) * 23u + 7u) % 255u);
}
int Desplaza_NSM(int i) {
    static const int k[5] = {13, 101, 47, 211, 3};
    return k[i % 5];
}
}  // namespace

void TCrypt23::Encripta(const DString& in, DString& out) {
    Desplaza_Texto(in, out, Desplaza_23, 1);
}
bool TCrypt23::Desencripta(const DString& in, DString& out) {
    Desplaza_Texto(in, out, Desplaza_23, -1);
    return true;
}

void TCryptNSM::Encripta(const DString& in, DString& out) {
    Desplaza_Texto(in, out, Desplaza_NSM, 1);
}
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

TCryptKVX::~TCryptKVX() {
    delete cifrado_;
}

void TCryptKVX::Carga_Llaves(TLlaveKVX& publica, TLlaveKVX& privada) {
    cifrado_->Carga_Llaves(publica, privada);
}
void TCryptKVX::Carga_Llave(const char* llave) {
    cifrado_->Carga_Llave(llave);
}
void TCryptKVX::Encripta(const DString& in, DString& out) {
    cifrado_->Encripta(in, out);
}
bool TCryptKVX::Desencripta(const DString& in, DString& out) {
    return cifrado_->Desencripta(in, out);
}
bool TCryptKVX::Desencripta_Comprobado(const DString& in, DString& out) {
    return cifrado_->Desencripta_Comprobado(in, out);
}
bool TCryptKVX::Firma(const DString& in, DString& out) {
    return cifrado_->Firma(in, out);
}
