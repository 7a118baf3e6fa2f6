#include "comms/web/firma_oauth.h"

#include <cstring>
#include <vector>

#include "base/dates/temps.h"

namespace {
inline uint32_t Rota(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void Digest_Bytes(const uint32_t d[5], uint8_t out[20]) {
    for (int i = 0; i < 20; ++i) out[i] = static_cast<uint8_t>(d[i / 4] >> (24 - 8 * (i % 4)));
}

void SHA1_Bytes(const uint8_t* b, int n, uint8_t out[20]) {
    int palabras = 0;
    uint32_t* w = Texto_A_Palabras(b, n, 0, palabras);
    uint32_t d[5];
    SHA1_Palabras(w, palabras, static_cast<int64_t>(n) * 8, d);
    delete[] w;
    Digest_Bytes(d, out);
}
}  // namespace

uint32_t* Texto_A_Palabras(const uint8_t* bytes, int n, int minimo, int& palabras) {
    if (n < 0) n = 0;
    palabras = (n + 3) / 4;
    if (palabras < minimo) palabras = minimo;
    uint32_t* w = new uint32_t[palabras > 0 ? palabras : 1]();
    for (int i = 0; i < n; ++i) w[i / 4] |= static_cast<uint32_t>(bytes[i]) << (24 - 8 * (i % 4));
    return w;
}

void SHA1_Palabras(const uint32_t* palabras, int n, int64_t bits, uint32_t digest[5]) {
    if (bits < 0) bits = 0;
    if (bits > static_cast<int64_t>(n) * 32) bits = static_cast<int64_t>(n) * 32;
    uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    // Padded message: the bits, a 1 bit, zeros, the 64-bit length; a multiple of 16 words.
    int64_t total = ((bits + 64) / 512 + 1) * 16;
    auto palabra = [&](int64_t i) -> uint32_t {
        uint32_t v = 0;
        int64_t bit0 = i * 32;
        if (bit0 < bits) {
            v = palabras[i];
            int64_t validos = bits - bit0;
            if (validos < 32) v &= ~(0xFFFFFFFFu >> validos);
        }
        if (bits >= bit0 && bits < bit0 + 32) v |= 0x80000000u >> (bits - bit0);
        if (i == total - 2) v = static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32);
        if (i == total - 1) v = static_cast<uint32_t>(bits);
        return v;
    };
    uint32_t w[80];
    for (int64_t bloque = 0; bloque < total; bloque += 16) {
        for (int t = 0; t < 16; ++t) w[t] = palabra(bloque + t);
        for (int t = 16; t < 80; ++t) w[t] = Rota(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            uint32_t tmp = Rota(a, 5) + f + e + w[t] + k;
            e = d;
            d = c;
            c = Rota(b, 30);
            b = a;
            a = tmp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::memcpy(digest, h, sizeof h);
}

void Base64_Bytes(const uint8_t* b, int n, DString& salida) {
    std::string s;
    s.reserve(static_cast<size_t>((n + 2) / 3 * 4));
    for (int i = 0; i < n; i += 3) {
        uint32_t v = static_cast<uint32_t>(b[i]) << 16;
        if (i + 1 < n) v |= static_cast<uint32_t>(b[i + 1]) << 8;
        if (i + 2 < n) v |= b[i + 2];
        s += kAlfabeto[(v >> 18) & 63];
        s += kAlfabeto[(v >> 12) & 63];
        s += i + 1 < n ? kAlfabeto[(v >> 6) & 63] : '=';
        s += i + 2 < n ? kAlfabeto[v & 63] : '=';
    }
    salida << s.c_str();
}

void Base64_Palabras(const uint32_t* palabras, int n, DString& salida) {
    std::vector<uint8_t> b(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n * 4; ++i) b[i] = static_cast<uint8_t>(palabras[i / 4] >> (24 - 8 * (i % 4)));
    Base64_Bytes(b.data(), n * 4, salida);
}

void HMAC_SHA1_Base64(const char* clave, const uint8_t* datos, int n, DString& salida) {
    uint8_t k[64] = {};
    int largo = clave ? static_cast<int>(std::strlen(clave)) : 0;
    if (largo > 64) {
        SHA1_Bytes(reinterpret_cast<const uint8_t*>(clave), largo, k);
    } else if (largo > 0) {
        std::memcpy(k, clave, static_cast<size_t>(largo));
    }
    std::vector<uint8_t> interior(64 + static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < 64; ++i) interior[i] = k[i] ^ 0x36;
    if (n > 0) std::memcpy(interior.data() + 64, datos, static_cast<size_t>(n));
    uint8_t di[20];
    SHA1_Bytes(interior.data(), static_cast<int>(interior.size()), di);
    uint8_t exterior[84];
    for (int i = 0; i < 64; ++i) exterior[i] = k[i] ^ 0x5C;
    std::memcpy(exterior + 64, di, 20);
    uint8_t r[20];
    SHA1_Bytes(exterior, 84, r);
    salida = "";
    Base64_Bytes(r, 20, salida);
}

// ---- OAuth ----------------------------------------------------------------------------------------

TFirmaOAuth::TFirmaOAuth(const char* key, const char* secret)
    : consumer_key_(key), consumer_secret_(secret) {}

void TFirmaOAuth::Pon_Token(const char* token, const char* token_secret) {
    token_ = token;
    token_secret_ = token_secret;
}

void TFirmaOAuth::Codifica_Base(DString& texto) {
    static const char kHex[] = "0123456789ABCDEF";
    bool utf8 = texto.GetCodepage() == 65001;
    std::string r;
    const char* s = texto.c_str();
    for (; *s; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || (utf8 && c >= 0x80)) {
            r += static_cast<char>(c);
        } else if (c == '?') {
            r += '&';
        } else {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 0xF];
        }
    }
    int cp = texto.GetCodepage();
    texto = r.c_str();
    texto.SetCodepage(cp);
}

DString TFirmaOAuth::Parametros(const DString& peticion, const char* metodo, TParametros& p) {
    p.nonce.RandomText(16);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    p.timestamp = "";
    p.timestamp << static_cast<int64_t>(ahora.Segundos1970());
    DString t;
    t << "oauth_consumer_key=" << consumer_key_ << "&oauth_nonce=" << p.nonce;
    if (!token_secret_.IsEmpty()) t << "&oauth_signature_method=HMAC-SHA1";
    t << "&oauth_timestamp=" << p.timestamp;
    if (!token_.IsEmpty()) t << "&oauth_token=" << token_;
    t << "&oauth_version=1.0";
    p.firma = "";
    if (!token_secret_.IsEmpty()) {
        DString clave = consumer_secret_;
        clave << "&" << token_secret_;
        DString base(metodo ? metodo : "");
        base.SetCodepage(peticion.GetCodepage());
        base << "?" << peticion << t;
        Codifica_Base(base);
        HMAC_SHA1_Base64(clave.c_str(), reinterpret_cast<const uint8_t*>(base.c_str()), base.strlen(),
                         p.firma);
        p.firma.Codifica_String_url(true, true);
    }
    return t;
}

void TFirmaOAuth::Firma(DString& peticion, const char* metodo) {
    TParametros p;
    DString t = Parametros(peticion, metodo, p);
    peticion << t;
    if (!p.firma.IsEmpty()) peticion << "&oauth_signature=" << p.firma;
}

DString TFirmaOAuth::Cabecera_Autorizacion(const DString& peticion, const char* metodo) {
    TParametros p;
    Parametros(peticion, metodo, p);
    DString h("Authorization: OAuth oauth_consumer_key=\"");
    h << consumer_key_ << "\", oauth_nonce=\"" << p.nonce << "\"";
    if (!token_secret_.IsEmpty()) h << ", oauth_signature_method=\"HMAC-SHA1\"";
    h << ", oauth_timestamp=\"" << p.timestamp << "\"";
    if (!token_.IsEmpty()) h << ", oauth_token=\"" << token_ << "\"";
    h << ", oauth_version=\"1.0\"";
    if (!p.firma.IsEmpty()) h << ", oauth_signature=\"" << p.firma << "\"";
    return h;
}
