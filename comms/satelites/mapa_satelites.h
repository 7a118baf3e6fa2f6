// The satellite picture of the satellite page: a sky plot of the satellites in view by azimuth
// and elevation, a panel of signal bars and a line with the fix state and PDOP. Fed with the
// receiver's GSV and GSA sentences, or the SiRF protocol's "$KVXSIRFGSV" sentence. The object is
// itself the bitmap that holds the sky plot's background picture.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "graphics/bitmaps/dib_ig.h"

class IDC;
struct TRectIG;

struct TInfoSatelite {
    int32_t numero = 0;
    int32_t reservado1 = 0;
    int32_t reservado2 = 0;
    float elevacion = 0;  // degrees above the horizon
    float azimut = 0;     // degrees clockwise from north
    float senyal = 0;     // 0 to 100
    uint8_t usado = 0;    // takes part in the fix
};

class TMapaSatelites : public TDibIG {
  public:
    TMapaSatelites();
    ~TMapaSatelites();
    TMapaSatelites(const TMapaSatelites&) = delete;
    TMapaSatelites& operator=(const TMapaSatelites&) = delete;

    // Rebuilds the satellite list and the fix values from the sentences.
    void Lee_Satelites(const char* texto, bool fijo, bool valido, double dilucion_sirf);
    void Pinta(IDC& dc, const TRectIG& r, bool flag);
    void Pinta_Cielo_Satelites(IDC& dc, const TRectIG& r);
    void Pinta_Barras_Intensidad(IDC& dc, const TRectIG& r);
    void Pintar_Visor_Valores(IDC& dc, const TRectIG& r);

    int Num_Satelites() const { return satelites.Num_Elem(); }
    const TInfoSatelite& Satelite(int i) const { return satelites[i]; }

    uint8_t imagen_fallida = 0;
    VectorP<TInfoSatelite> satelites{12, 12, true};
    uint8_t valido = 0;
    uint8_t fijo = 0;
    uint8_t activo = 1;
    uint8_t es_3d = 0;
    uint8_t manual = 0;
    double pdop = 0, hdop = 0, vdop = 0;

  private:
    void Lee_Satelites_Sirf_KVX(const char* texto, double dilucion);
    void Elimina_Repetidos();
};
