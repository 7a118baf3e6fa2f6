// Per-profile settings: eight values in one stored text, one for each routing profile. The slot of
// a read or an assignment is 4 × road mode + vehicle type (4 × road mode for a mode-only setting
// and for the vehicle-type setting itself), and 6 whenever General UseProfiles is 0. A road mode
// other than 0 and 1 or a vehicle type outside 0 to 3 (a damaged settings file) counts as 0.
#pragma once
#include "settings/store/var_config.h"

constexpr int kSlotsPerfil = 8;

// The profile switch, General UseProfiles, that every per-profile setting of the process consults;
// none (profiles on) until the configuration installs its own.
void Set_Uso_Perfiles(TintConfig* usa_perfiles);

// The vehicle type per road mode: slot 4 × road mode of "a,b,c,d,e,f,g,h".
class TintConfigRtngMode : public TvarConfig {
  public:
    TintConfigRtngMode(TintConfig& modo, const char* seccion, const char* clave, TConfiguracion* config,
                       const char* defecto);

    int GetValor(int modo);
    int GetValor();
    operator int() { return GetValor(); }
    TintConfigRtngMode& operator=(int v);

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    void ResetValor() override;

  private:
    int Slot();
    bool Parsea();
    TintConfig& modo_;
    int32_t valores_[kSlotsPerfil] = {};
    TstringConfig texto_;
};

// The common part of the per-profile int, float and text settings.
class TConfigRtngBase : public TvarConfig {
  public:
    TConfigRtngBase(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion, const char* clave,
                    TConfiguracion* config, const char* defecto, bool solo_modo, const char* separador);
    void ResetValor() override;

  protected:
    // The slot of road mode r and vehicle type v, or of the current profile.
    int Slot(int r, int v);
    int Slot(int r);
    int Slot();
    // Splits the stored text into the slots (at most eight words, empty ones skipped); false when
    // it holds none.
    bool Parsea();
    virtual void Pon_Palabra(int slot, const DString& palabra) = 0;
    virtual void Copia_Slot(int de, int a) = 0;
    virtual void Texto_Slot(int slot, DString& t) = 0;
    // Every slot followed by the separator, assigned to the stored text.
    void Guarda();

    TintConfigRtngMode& vehiculo_;
    TintConfig& modo_;
    TstringConfig texto_;
    bool solo_modo_;
    const char* separador_;
};

class TintConfigRtng : public TConfigRtngBase {
  public:
    TintConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion, const char* clave,
                   TConfiguracion* config, const char* defecto, bool solo_modo);
    int GetValor(int r, int v);
    int GetValor(int r);
    int GetValor();
    operator int() { return GetValor(); }
    TintConfigRtng& operator=(int v);
    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;

  private:
    int Lee(int slot);
    void Pon_Palabra(int slot, const DString& palabra) override;
    void Copia_Slot(int de, int a) override { valores_[a] = valores_[de]; }
    void Texto_Slot(int slot, DString& t) override;
    int32_t valores_[kSlotsPerfil] = {};
};

class TfloatConfigRtng : public TConfigRtngBase {
  public:
    TfloatConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion, const char* clave,
                     TConfiguracion* config, const char* defecto, bool solo_modo);
    float GetValor(int r, int v);
    float GetValor(int r);
    float GetValor();
    operator float() { return GetValor(); }
    TfloatConfigRtng& operator=(float v);
    void SetValorStr(const char* texto, bool escribe) override;
    // With the decimals the receiving text carries (one for a new text), truncated.
    void GetValorStr(DString& texto) override;

  private:
    float Lee(int slot);
    void Pon_Palabra(int slot, const DString& palabra) override;
    void Copia_Slot(int de, int a) override { valores_[a] = valores_[de]; }
    void Texto_Slot(int slot, DString& t) override;
    float valores_[kSlotsPerfil] = {};
};

class TstringConfigRtng : public TConfigRtngBase {
  public:
    TstringConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion, const char* clave,
                      TConfiguracion* config, const char* defecto, bool solo_modo);
    // A copy of the slot's text, by the slot rule.
    DString GetValor(int r, int v);
    DString GetValor(int r);
    DString GetValor();
    operator DString() { return GetValor(); }
    // The whole stored text of the other setting, as one value.
    virtual TstringConfigRtng& operator=(TstringConfigRtng& o);
    virtual TstringConfigRtng& operator=(TstringConfig& t);
    virtual TstringConfigRtng& operator=(const DString& t);
    virtual TstringConfigRtng& operator=(const char* t);
    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;

  private:
    void Asigna(int slot, const char* t);
    void Pon_Palabra(int slot, const DString& palabra) override { valores_[slot] = palabra; }
    void Copia_Slot(int de, int a) override { valores_[a] = valores_[de]; }
    void Texto_Slot(int slot, DString& t) override { t << valores_[slot]; }
    DString valores_[kSlotsPerfil];
};
