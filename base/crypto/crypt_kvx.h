// Text ciphers chosen by name through the facade TCryptKVX. Keys are always handed in by the
// callers; none is held here.
#pragma once

#include "base/strings/dstring.h"

class TLlaveKVX;

class TCryptBase {
  public:
    virtual ~TCryptBase() = default;
    // No cipher of the system uses key objects.
    virtual void Carga_Llaves(TLlaveKVX& publica, TLlaveKVX& privada);
    virtual void Carga_Llave(const char* llave);
    virtual void Encripta(const DString& in, DString& out);
    virtual bool Desencripta(const DString& in, DString& out);
    // As Desencripta, and false where the cipher can tell that the text was not enciphered with
    // this key; the plain cipher's answer otherwise.
    virtual bool Desencripta_Comprobado(const DString& in, DString& out);
    virtual bool Firma(const DString& in, DString& out);

  protected:
    DString llave_;
};

// Twofish-256 in CBC mode with a fresh random IV; the result is the hexadecimal text of the IV
// followed by the ciphertext. The key text is zero-padded to 32 bytes; only its first 32 bytes
// are used.
class TCryptTwoFishKVX : public TCryptBase {
  public:
    void Encripta(const DString& in, DString& out) override;
    bool Desencripta(const DString& in, DString& out) override;
    // The enciphered text always ends in its terminator and zero padding: another key leaves
    // other bytes there (and a text of whole blocks without terminator is refused).
    bool Desencripta_Comprobado(const DString& in, DString& out) override;

  private:
    bool Descifra(const DString& in, DString& out, bool comprueba);
};

// The program's own scrambler, followed by the MD5 of the clear text that deciphering checks.
class TCryptKVX7 : public TCryptBase {
  public:
    void Encripta(const DString& in, DString& out) override;
    bool Desencripta(const DString& in, DString& out) override;
};

// MD5 signature only.
class TCryptMD5 : public TCryptBase {
  public:
    bool Firma(const DString& in, DString& out) override;
};

// Own byte shifts by position. Shifts run over the 255 non-zero byte values, so that a text never
// gains a terminator in its middle and keeps its length.
class TCrypt23 : public TCryptBase {
  public:
    void Encripta(const DString& in, DString& out) override;
    bool Desencripta(const DString& in, DString& out) override;
};

// As TCrypt23 with a shift that repeats with a short period.
class TCryptNSM : public TCryptBase {
  public:
    void Encripta(const DString& in, DString& out) override;
    bool Desencripta(const DString& in, DString& out) override;
};

class TCryptNulo : public TCryptBase {};

// "TwoFish", "KVX7", "MD5", "crypt23" or "NSM" (case-sensitive); any other name is the null cipher.
class TCryptKVX : public TCryptBase {
  public:
    explicit TCryptKVX(const char* nombre);
    ~TCryptKVX() override;
    TCryptKVX(const TCryptKVX&) = delete;
    TCryptKVX& operator=(const TCryptKVX&) = delete;

    void Carga_Llaves(TLlaveKVX& publica, TLlaveKVX& privada) override;
    void Carga_Llave(const char* llave) override;
    void Encripta(const DString& in, DString& out) override;
    bool Desencripta(const DString& in, DString& out) override;
    bool Desencripta_Comprobado(const DString& in, DString& out) override;
    bool Firma(const DString& in, DString& out) override;

  private:
    TCryptBase* cifrado_;
};

// The MD5 of a text as 32 capital hexadecimal digits.
DString MD5_Hex(const char* datos, int longitud);
