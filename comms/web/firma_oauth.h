// SHA-1 over arrays of big-endian 32-bit words, base64, HMAC-SHA1 and the OAuth 1.0 signing of
// web requests.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

// New zero-filled array of big-endian words of the bytes (byte i in word i/4 at bit 24 - 8*(i%4)),
// at least `minimo` words long; the caller frees it with delete[].
uint32_t* Texto_A_Palabras(const uint8_t* bytes, int n, int minimo, int& palabras);
// SHA-1 digest of the first `bits` bits of the words.
void SHA1_Palabras(const uint32_t* palabras, int n, int64_t bits, uint32_t digest[5]);
// Appends the base64 form of the bytes of the words, big-endian.
void Base64_Palabras(const uint32_t* palabras, int n, DString& salida);
// Appends the base64 form of the bytes.
void Base64_Bytes(const uint8_t* bytes, int n, DString& salida);
// Base64 of HMAC-SHA1(key, data) into the output (replacing it).
void HMAC_SHA1_Base64(const char* clave, const uint8_t* datos, int n, DString& salida);

class TFirmaOAuth {
  public:
    TFirmaOAuth(const char* consumer_key, const char* consumer_secret);
    void Pon_Token(const char* token, const char* token_secret);
    // Appends the OAuth parameters to the request (which ends with "?" or "&"), and the signature
    // when a token secret is present.
    void Firma(DString& peticion, const char* metodo);
    // The same parameters as an "Authorization: OAuth ..." header line, signed over the text the
    // request would have with them appended; the request itself is left as it is.
    DString Cabecera_Autorizacion(const DString& peticion, const char* metodo);
    // The signature-base encoding.
    static void Codifica_Base(DString& texto);

    const DString& Token() const { return token_; }
    bool Tiene_Token() const { return !token_.IsEmpty(); }

  private:
    struct TParametros {
        DString nonce;
        DString timestamp;
        DString firma;  // URL-encoded; empty without a token secret
    };
    // Draws nonce and timestamp, builds the parameter text after the request and signs it.
    DString Parametros(const DString& peticion, const char* metodo, TParametros& p);

    DString consumer_key_;
    DString consumer_secret_;
    DString token_;
    DString token_secret_;
};
