// Typed settings: each knows its section, key, store and default, reads its stored text the first
// time its value is needed (the lazy read) and writes its text through to the store at once when it
// is given a different value. No kind writes a text equal to the one it holds, so a run that changes
// nothing rewrites nothing.
//
// Every operation holds the settings lock (Lock_Ajustes). Text accessors that return a pointer
// (c_str, cc_str) are for the thread that owns the setting; other threads take copies (Valor, the
// conversion to DString).
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/objetos_ig.h"
#include "settings/store/configuracion.h"

// C's atof of a stored text narrowed to float; a number beyond the float range becomes infinite.
float Float_De_Texto(const char* texto);

class TvarConfig {
  public:
    // Registered with the store when the flag is set and there is a store.
    TvarConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config);
    // Memory only: no section, key or store; never read or written.
    TvarConfig();
    virtual ~TvarConfig();
    TvarConfig(const TvarConfig&) = delete;
    TvarConfig& operator=(const TvarConfig&) = delete;

    // The text becomes the value; with escribe it is written through, without it only kept (the
    // lazy read delivers stored texts this way).
    virtual void SetValorStr(const char* texto, bool escribe);
    virtual void GetValorStr(DString& texto);
    // Back to the default, written through.
    virtual void ResetValor() = 0;

    const char* GetClau() const { return clave_; }
    const char* GetSeccion() const { return seccion_; }
    bool Readed() const;
    TConfiguracion* Config() const { return config_; }

  protected:
    // The lazy read: once, marking the setting read before asking the store.
    void ReadVal();
    bool GetPrivateProfileString(DString& texto);
    void WritePrivateProfileString(const char* texto);

    const char* seccion_;
    const char* clave_;
    bool leido_ = false;
    TConfiguracion* config_;
    bool registrado_ = false;
};

class TintConfig : public TvarConfig {
  public:
    TintConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config, int defecto);
    explicit TintConfig(int valor);

    int GetValor();
    operator int() { return GetValor(); }
    TintConfig& operator=(int v);
    TintConfig& operator=(const TintConfig& o);
    int operator++();
    int operator--();
    // The key, " = " and the value.
    DString Str_Inf();
    int Defecto() const { return defecto_; }

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    void ResetValor() override;

  protected:
    void Asigna(int v);
    int32_t valor_;
    int32_t defecto_;
    bool hex_ = false;  // assignments write "0x%08X"
};

// A colour word 0xAABBGGRR: assignments are stored as "0x%08X", a reset as the default's decimal.
class TcolorConfig : public TintConfig {
  public:
    TcolorConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config, int defecto);
    int AsInt() { return GetValor(); }
    TColorIG AsTColorIG() { return TColorIG(static_cast<uint32_t>(GetValor())); }
    operator TColorIG() { return AsTColorIG(); }
    TcolorConfig& operator=(const TColorIG& c);
    TcolorConfig& operator=(int v);
};

class TboolConfig : public TvarConfig {
  public:
    TboolConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config, bool defecto);
    explicit TboolConfig(bool valor);

    bool GetValor();
    operator bool() { return GetValor(); }
    TboolConfig& operator=(bool v);
    TboolConfig& operator=(const TboolConfig& o) { return *this = const_cast<TboolConfig&>(o).GetValor(); }

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    void ResetValor() override;

  private:
    void Asigna(bool v);
    bool valor_;
    bool defecto_;
};

class TfloatConfig : public TvarConfig {
  public:
    TfloatConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                 float defecto);
    explicit TfloatConfig(float valor);

    float GetValor();
    operator float() { return GetValor(); }
    TfloatConfig& operator=(float v);
    TfloatConfig& operator=(const TfloatConfig& o) { return *this = const_cast<TfloatConfig&>(o).GetValor(); }
    // 1/value, cached; 0 for a value of 0.
    float Inverse();
    DString Str_Inf();

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    void ResetValor() override;

  private:
    void Asigna(float v);
    float valor_;
    float defecto_;
    float inversa_ = 0;
};

// The stored text: CR and LF bytes are written as 0xFE and 0xFF (stored texts are UTF-8, where
// neither byte occurs) and mapped back on reading, so that a multi-line value fits one ini line.
class TstringConfig : public TvarConfig {
  public:
    TstringConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                  const char* defecto = "");
    explicit TstringConfig(const char* valor);

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    void ResetValor() override;

    virtual const char* c_str() { return cc_str(); }
    virtual operator DString();
    // The current text: the default until a value is read or set.
    virtual const char* cc_str();
    virtual const char* d_str() { return cc_str(); }
    virtual operator const char*() { return cc_str(); }
    // A copy of the current text, for any thread.
    DString Valor() { return static_cast<DString>(*this); }

    bool operator==(const char* t);
    bool operator!=(const char* t) { return !(*this == t); }
    TstringConfig& operator=(const char* t);
    // Stored texts are in the default code page: another page's text is converted first.
    TstringConfig& operator=(const DString& t);
    TstringConfig& operator=(const TstringConfig& o);
    // Without leading and trailing blanks and tabs, written through.
    void Trim();
    const char* Defecto() const { return defecto_; }

  protected:
    // Replaces the text (lazy read first); false when it was already the current text.
    bool Cambia_Texto(const char* texto);
    // Writes the value through, CR and LF mapped.
    void Grava();
    const char* Texto_Actual() const;

    DString valor_;
    const char* actual_;
    const char* defecto_;
};

// A text kept enciphered in the store: the value is the stored form (TwoFish, the hexadecimal text
// of a random block and the padded cipher text), the cache the plain text. The key is the store's
// General Clave_Cifrado. With no key an assigned text is kept for the run only and nothing is
// written; a stored form that does not decipher with the key reads as empty. The plain text never
// reaches the log.
class TCryptStringConfig : public TstringConfig {
  public:
    TCryptStringConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                       const char* defecto = "");

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    const char* cc_str() override;
    using TstringConfig::operator=;
    // The stored form (tests).
    DString Almacenado();

  protected:
    // Set by kinds whose older files kept the value in clear.
    bool acepta_claro_ = false;

  private:
    void DecryptVal();
    DString claro_;
    bool descifrado_ = false;  // claro_ holds the plain text of the current value
    bool avisado_ = false;     // the missing or wrong key was told in the log
};

// A password that older settings files kept in clear: a stored text that neither deciphers nor
// has the enciphered form is taken, once, as the plain value and written back enciphered. A text
// with the enciphered form that does not decipher (another key) still reads as empty.
class TSecretoConfig : public TCryptStringConfig {
  public:
    TSecretoConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                   const char* defecto = "");
    using TstringConfig::operator=;
};

// A font: a double quote, the face, a double quote and a blank, then height, weight, italic,
// underline, strike-out, pitch and family and character set. "@" is the built-in font, Arial 20.
class TFontConfig : public TstringConfig {
  public:
    TFontConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                const char* defecto = "@");
    ~TFontConfig() override;

    void SetValorStr(const char* texto, bool escribe) override;
    using TstringConfig::operator=;
    TFontConfig& operator=(const LOGFONTW& lf);

    int GetFontSize();
    void SetFontSize(int alto);
    LOGFONTW f();
    TFontIG& f2();
    operator LOGFONTW&() { return f2().lf; }

    // The record of a font text (the parse above).
    static void Lee_Fuente(const char* texto, LOGFONTW& lf);
    static DString Texto_Fuente(const LOGFONTW& lf);

  private:
    void AllocFont();
    void Grava_Fuente();
    TFontIG* font_ = nullptr;
};

// A date and time in the form dd-MON-yyyy hh:mm:ss; the text "@" stands for the default date.
class TTempsConfig : public TstringConfig {
  public:
    TTempsConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                 const TTemps& defecto);

    void SetValorStr(const char* texto, bool escribe) override;
    using TstringConfig::operator=;
    TTempsConfig& operator=(const TTemps& t);
    operator TTemps() { return ReadValT(); }
    TTemps ReadValT();

  private:
    TTemps t_;
    TTemps defecto_t_;  // what "@" stands for
};

// A time difference in the form [-]h:m:s; the text "@" stands for the default.
class TDifTempsConfig : public TstringConfig {
  public:
    TDifTempsConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                    const TDifTemps& defecto);
    explicit TDifTempsConfig(const TDifTemps& valor);

    void SetValorStr(const char* texto, bool escribe) override;
    using TstringConfig::operator=;
    TDifTempsConfig& operator=(const TDifTemps& d);
    operator TDifTemps() { return ReadValT(); }
    TDifTemps ReadValT();

  private:
    TDifTemps d_;
    TDifTemps defecto_d_;  // what "@" stands for
};
