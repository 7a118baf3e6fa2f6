// Glider polars: the measured points (speed, sink) of one wing, read from and written to the small
// text files of the "polars" folder beside the program, and the parabola fitted through them with
// its speed of minimum sink, minimum sink, speed of best glide and best glide ratio. One polar,
// named by the setting "Tracks"/"Default_Polar", is shared through GetDefaultPolar.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "elements/model/elemento_gps.h"

struct TPuntPolar {
    double sink = 0;
    double velocidad = 0;
    uint8_t flag = 0;
};

class TFuncionMat {
  public:
    virtual ~TFuncionMat() = default;
    virtual double Evalua(double x) const = 0;
};

class TFuncionMatP : public TFuncionMat {
  public:
    // The speed at which the tangent through the point (-q, -p) touches the curve; 0 when none.
    virtual double Punto_Tangente(double p, double q) const = 0;
};

class TFormulaParabolica : public TFuncionMatP {
  public:
    TFormulaParabolica(double a, double b, double c) : A(a), B(b), C(c) {}
    double Evalua(double x) const override { return (A * x + B) * x + C; }
    double Punto_Tangente(double p, double q) const override;
    double A, B, C;
};

class TFormulaCubica : public TFuncionMatP {
  public:
    TFormulaCubica(double a_, double b_) : a(a_), b(b_) {}
    double Evalua(double x) const override;
    double Punto_Tangente(double, double) const override { return 0; }
    double a, b;
};

class TPolar : public TElementoGPS {
  public:
    TPolar();
    ~TPolar() override;
    TPolar(const TPolar&) = delete;
    TPolar& operator=(const TPolar&) = delete;

    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    void Set_Default_New_Name() override;

    void Ordena_Puntos();
    void Ajusta_Formula();
    const TFuncionMat* Formula() const { return formula_; }

    Vector<TPuntPolar> puntos{10, 10, true};
    int32_t tipo_ajuste = 1;
    double velocidad_sink_min = -1.0;
    double velocidad_planeo = -1.0;
    double sink_min = -1.0;
    double planeo_max = -1.0;
    double reserva = -1.0;

  private:
    TFuncionMat* formula_ = nullptr;  // owned
};

// The folder "polars" of the program folder, with a separator behind.
DString Carpeta_Polares();
// The shared default polar; created (read from the file the setting names) only when asked. A read
// that fails leaves none, and a later call tries again.
TPolar* GetDefaultPolar(bool crear);
// Releases the shared polar (the subsystem's end; tests).
void Libera_Default_Polar();
