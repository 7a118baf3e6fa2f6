// The open options a map element hands its picture's plug-in: its own, the language, the vessel's
// draught and the night and seabed switches, read from the settings that hold them.
#include <memory>

#include "base/monitors/monitor_proc.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapa/tests/prueba_mapa.h"

namespace {

// A plug-in picture of 200 x 100 that keeps the options it was opened with.
class TPlugInAnotador : public TVisorPlugInBase {
  public:
    // Holds a reference, not a copy: the text lands in the string of the TFuentesAnotadoras that
    // made the plug-in, where the test can read it without reaching the plug-in itself.
    explicit TPlugInAnotador(std::string& opciones) : opciones_(opciones) {}
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char* opciones) override {
        // Each open overwrites the last record. A null pointer, which Abre_Cabecera passes, is
        // recorded as an empty string, because assigning null to a std::string is undefined.
        opciones_ = opciones ? opciones : "";
        ancho = 200;
        alto = -100;
        return true;
    }
    bool Abre_Cabecera(const char* nombre, DString* error) override { return Abre(nombre, error, 1, nullptr); }
    bool Tiling(TTilingPlugIn&) override { return false; }
    int Bits_Per_Pixel() override { return 24; }
    bool Lee_Zona_Ex(const TRectIG&, const TRectIG& destino, TParamsSubTDib& params) override {
        if (!params.dib || !params.dib->Crea(destino.Width(), -destino.Height(), 24)) return false;
        params.dib->SetAllPixels(TColorIG(0, 0, 255));
        params.painted = 1;
        return true;
    }

  private:
    std::string& opciones_;
};

// The picture reader's sources with that plug-in for PNG files, and a host that declares them.
class TFuentesAnotadoras : public TFuentesImagen {
  public:
    TFuentesAnotadoras() : base_(FuentesImagen()), hooks_(Hooks_Mapa()) {
        // The initialiser list has already saved the current sources in base_. Saving them after
        // this call would store this object itself, and the forwarding methods below would call
        // themselves without end.
        SetFuentesImagen(this);
        // Changes a copy, so hooks_ keeps the earlier hooks for the destructor to put back.
        THooksMapa h = hooks_;
        h.soporta = [](const TStringNomFitx& f, TTipoPlugInMapa) { return f.es_extension("png"); };
        Set_Hooks_Mapa(h);
    }
    ~TFuentesAnotadoras() override {
        SetFuentesImagen(base_);
        Set_Hooks_Mapa(hooks_);
    }
    TVisorGrandesBitmaps* Crea_QuorvGPS_Format() override { return base_->Crea_QuorvGPS_Format(); }
    TVisorTilesBase* Crea_Tiles() override { return base_->Crea_Tiles(); }
    TVisorPlugInBase* Crea_PlugIn() override { return new TPlugInAnotador(opciones); }
    TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* f, int cw, int ch, bool fondo, float q, bool disco,
                                     bool barras, bool corta, int hilos, int borde) override {
        return base_->Crea_Cache(f, cw, ch, fondo, q, disco, barras, corta, hilos, borde);
    }
    bool Soporta_Fichero(const char* nombre) override { return TStringNomFitx(nombre).es_extension("png"); }
    bool Guarda_PlugIn(TDibIG& d, const char* n, DString* e, TMonitorProc* m) override {
        return base_->Guarda_PlugIn(d, n, e, m);
    }
    std::string opciones;

  private:
    TFuentesImagen* base_;
    THooksMapa hooks_;
};

// Two points calibrate the map: 200 pixels span 2000 m of easting and 100 pixels 1000 m of
// northing, so 10 m per pixel both ways. The bitmap size agrees with what the plug-in reports.
const char kCalibracion[] =
    "QuorvGPS MAP File\r\n<Header>\r\nProjection=0,UTM,31,N,\r\nCoordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n"
    "<Map>\r\nBitmap=opciones.png\r\nBitmapWidth=200\r\nBitmapHeight=100\r\n</Map>\r\n<Calibration>\r\n"
    "P0=0,0,31T,430000,4600000\r\nP1=200,100,31T,432000,4599000\r\n</Calibration>\r\n";

}  // namespace

class OpcionesImagen : public MapaPrueba {};

TEST_F(OpcionesImagen, TheDraughtNightAndSeabedSettingsReachThePlugIn) {
    struct Caso {
        const char* nombre;
        const char* calado;  // "TiempoReal"/"CaladoBarco"; null leaves it unset
        // Zero is a real setting here (night off), so -1 marks the value that is not written.
        int noche;           // "Windows"/"Vision_Nocturna"; -1 leaves it unset
        int fondos;          // "Mapa"/"ShowSeabedAreas"; -1 leaves it unset
        const char* opciones;
    };
    // The first row writes nothing and so pins the defaults: depth 1, no night, seabed areas
    // shown. A switch that is off leaves its word out altogether, while a draught of 0 is still
    // written as /depth=0.
    const Caso casos[] = {
        {"the settings' defaults", nullptr, -1, -1, "/own /lang= /depth=1 /depthUnit=meters /seabedAreas"},
        {"a draught, night, no seabed", "2.5", 1, 0, "/own /lang= /depth=2.5 /depthUnit=meters /nightMode"},
        {"day and seabed areas", "0", 0, 1, "/own /lang= /depth=0 /depthUnit=meters /seabedAreas"},
    };
    Escribe_Texto("opciones.png", "not read: the plug-in stands in for the picture");
    const std::string f = Escribe_Texto("opciones.imp", kCalibracion);
    for (const Caso& c : casos) {
        // Emptied for each case, since the first row would otherwise see values left by earlier
        // tests.
        Config_Memoria_Vacia();
        if (c.calado) Config_EscribeString("TiempoReal", "CaladoBarco", c.calado);
        if (c.noche >= 0) Config_EscribeInt("Windows", "Vision_Nocturna", c.noche);
        if (c.fondos >= 0) Config_EscribeInt("Mapa", "ShowSeabedAreas", c.fondos);
        // Declared before the map, so it is destroyed after it: the plug-in's sources and the
        // string it writes to outlast the map.
        TFuentesAnotadoras fuentes;
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, f, error)) << c.nombre << ": " << error.c_str();
        TMonitorProc monitor;
        // The map's own options go in as "/own" and are expected first, ahead of those built from
        // the settings.
        ASSERT_TRUE(m.Abre_Imagen_Raster(error, 0, &monitor, "/own")) << c.nombre << ": " << error.c_str();
        EXPECT_EQ(fuentes.opciones, c.opciones) << c.nombre;
    }
}
