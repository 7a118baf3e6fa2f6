// Variable colours: a number mapped to a colour along a gradient of stops. IColorVariable is what a
// track or a profile graph asks of a colour scale; TColorVariableParams is the general gradient with
// its presets, its integer path for whole elevation tiles and its file form (".hipcolrs").
#pragma once
#include <cstdint>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "graphics/colors/color_ig.h"

// The colour of a value on a colour scale.
class IColorVariable {
  public:
    virtual ~IColorVariable() = default;
    virtual TColorIG Color_Valor(double valor) = 0;
};

// One stop: a colour 0x00BBGGRR at a value, either its given value (fixed) or the current value that
// the range spreads it to.
struct TColorDeg {
    int32_t color = 0;
    double valor_dado = 0;
    double valor_actual = 0;
    uint8_t fijo = 0;

    double Valor() const { return fijo ? valor_dado : valor_actual; }
    bool operator<(const TColorDeg& o) const { return Valor() < o.Valor(); }
    bool operator==(const TColorDeg& o) const { return Valor() == o.Valor(); }
    bool operator>(const TColorDeg& o) const { return Valor() > o.Valor(); }
};

// The named colours of the presets, 0x00BBGGRR.
namespace colores_gradiente {
constexpr int32_t kNegro = 0x000000, kAzulOscuro = 0x770000, kAzulClaro = 0xFF0000, kCianClaro = 0xFFFF00,
                  kVerdeClaro = 0x00FF00, kAmarillo = 0x00FFFF, kMarron = 0x004080, kBlanco = 0xFFFFFF,
                  kRojoClaro = 0x0000FF, kNaranja = 0x0096FF;
}

// The version of the ".hipcolrs" file, and its fixed sizes: header and one stop record.
constexpr int32_t kVersionHipcolrs = 1;
constexpr int kCabeceraHipcolrs = 24;
constexpr int kRegistroHipcolrs = 21;

class TColorVariableParams : public IColorVariable {
  public:
    TColorVariableParams();
    ~TColorVariableParams() override;
    TColorVariableParams(const TColorVariableParams&) = delete;
    TColorVariableParams& operator=(const TColorVariableParams&) = delete;

    // The default gradient of the kind (nothing here) and its save (none here).
    virtual void Carga_Defecto() {}
    virtual bool Guarda_Config() { return false; }

    // Sets the range (either order) and spreads the stops that are not fixed over it.
    void Define_Rango(double a, double b);
    TColorIG Color_Valor(double valor) override;

    // The integer path of whole elevation tiles: the caller holds Lock() around both.
    void Prepara_Tablas();
    TColorIG Color_Valor_Entero(int32_t a) const;

    void Pon_Arco_Iris();
    void Pon_Gradiente_Defecto() { Pon_Arco_Iris(); }
    void Pon_Azul_Rojo();
    void Pon_Rojo_Verde();

    // The ".hipcolrs" file. A failed read leaves the gradient as it was and appends its reason.
    bool Lee(const TStringNomFitx& fichero, DString& mensaje);
    bool Gravate(const TStringNomFitx& fichero);

    const TCriticalSectionKVX& Lock() const { return lock_; }
    // A copy of the stops in order, and the range, read under the lock.
    std::vector<TColorDeg> Paradas() const;
    double Minimo() const;
    double Maximo() const;

  protected:
    // Empties the stops and inserts the ones given in order; the caller holds the lock.
    void Pon_Paradas(std::initializer_list<TColorDeg> paradas);
    void Inserta(std::vector<TColorDeg>& lista, const TColorDeg& d);
    void Libera_Tablas();

    std::vector<TColorDeg> paradas_;
    double maximo_ = 0, minimo_ = 0;
    TCriticalSectionKVX lock_;

  private:
    void Ordena(int lo, int hi);

    // Integer tables (Prepara_Tablas): per stop its channels and truncated value, per interval
    // its 16-bit fixed-point scale.
    bool tablas_ = false;
    std::vector<int32_t> rojo_, verde_, azul_, escala_, entero_;
    int32_t desplazamiento_ = 16;
};
