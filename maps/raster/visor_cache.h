// The cached raster source: any large-image source served through the level pyramid, the cell
// cache and the loader threads.
#pragma once
#include <vector>

#include "maps/raster/visor_base.h"

class TVisorQuorvGPSFormat_Cache : public TVisorQuorvGPSFormat_BASE {
public:
    // Takes the inner source over.
    TVisorQuorvGPSFormat_Cache(TVisorGrandesBitmaps* interior, int celda_ancho, int celda_alto, bool segundo_plano,
                               float calidad, bool cache_disco_pedida, bool barras, bool corta_borde, int hilos_celda,
                               int borde);
    ~TVisorQuorvGPSFormat_Cache() override;

    void Cierra() override;
    bool Abre(const char* nombre, DString* error, int modo, const char* opciones) override;
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override;
    bool Cabe_Entero() override { return interior ? interior->Cabe_Entero() : true; }
    bool Lee_Calibracion(DString& texto, DString* error) override {
        return interior ? interior->Lee_Calibracion(texto, error) : false;
    }
    TColorIG GetPixel(int x, int y, int zoom) override;
    TColorIG GetPixelL(int x, int y, TParamsSubTDib& params) override;
    uint32_t GetPixelIndex(int x, int y) override;
    bool GetMinMax(const TRectIG& r, int& minimo, int& maximo) override;
    bool Consulta_Reservada(int& a, DString& t, void* r, int& b) override {
        if (interior) return interior->Consulta_Reservada(a, t, r, b);
        b = 0;
        return false;
    }
    bool Es_Capa_Preferente(int n, int m) override { return interior && interior->Es_Capa_Preferente(n, m); }
    bool Coords_a_Geocode(double x, double y, DString& t) override {
        return interior && interior->Coords_a_Geocode(x, y, t);
    }
    bool Consulta_Auxiliar(int q, void* d) override { return interior && interior->Consulta_Auxiliar(q, d); }
    bool Tipo_Fuente(int& tipo) override { return segundo_plano && interior && interior->Tipo_Fuente(tipo); }
    bool Consulta_Fuente(double& valor, DString& texto) override;
    const uint32_t* GetPaleta() override { return interior ? interior->GetPaleta() : nullptr; }
    int Formato_Pixel() override { return interior ? interior->Formato_Pixel() : 0; }
    bool EsTransparente() override { return interior && interior->EsTransparente(); }
    bool Tesela_En_Punto(int x, int y) override { return interior && interior->Tesela_En_Punto(x, y); }
    int GetNumLevels() override { return static_cast<int>(niveles.size()); }
    bool Corta_Borde() override;

    // The raw value at a full-resolution point through the cells (-32767 when no ready cell holds
    // it); the attempt counter and the memo let repeated queries skip the search.
    struct TMemoCelda {
        TCeldaRaster_GENERAL* celda = nullptr;
        uint32_t id_nivel = 0;
        int columna = -1, fila = -1;
        bool fija = false;
        TBlockerCelda bloqueo;
    };
    int GetPixelIndex(int x, int y, int zoom, int* intentos, TMemoCelda* memo);
    static void Libera_Memo(TMemoCelda& memo) {
        memo.bloqueo.Desbloquea();
        memo.celda = nullptr;
    }

    // The level a zone of that ratio reads from.
    int Nivel_Para(float ratio, const TParamsSubTDib& params);
    // In a 3D view, the coarser levels painted first as a background, unless the view refuses them.
    void Fondo_Multiresolucion(int n, const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params);
    // The zone (in level 0 pixels) read from level n.
    bool Lee_Nivel(int n, const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params);

    std::vector<TLevelRaster_BASE*> niveles;  // owned, level 0 first
    float calidad;
    uint8_t escalas_por_numero = 0;
    uint8_t abierta = 0;
    uint8_t corta_borde;

private:
    // Stops the levels' loaders and frees the levels; false when a loader did not stop in time,
    // and then the levels are kept (its cell still names one).
    bool Vacia_Piramide();
    TCeldaRaster_GENERAL* Celda_En(int nivel, int x, int y, TBlockerCelda& b, int& dx, int& dy, bool crea);
};
