// The web-map plug-in's core: ".cwms" descriptions read into rasters of a computed size, their
// calibration and cache texts, and the zone requests that fetch each rectangle as a WMS GetMap
// through the host's download service, with the service key and its access token. The module
// (modulo_wms.cpp) only puts these behind the plug-in contract's entry points; tests drive the core
// with host records of their own.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/dates/temps.h"
#include "maps/plugins/plugin_abi.h"

namespace wms {

// One opened raster: the description read from its file, then what the opening settles.
struct TDescripcionWMS {
    std::string fichero;
    std::string web, params;
    double escala = 15.0;
    int32_t ancho = 0, alto = 0;
    double llx = 0, lly = 0, urx = 0, ury = 0;  // plug-in units
    double lat1 = -70.0, lon1 = -180.0, lat2 = 70.0, lon2 = 180.0;
    double dxm = 0, dym = 0;
    double max_zoom = 0;
    std::string proyeccion = "1,Lat/Long,";
    int32_t coords = 1;
    std::string datum = "WGS84";
    int32_t celda_x = 512, celda_y = 512;
    std::string formato = "jpg";
    std::string zona = "30T";
    int32_t niveles = 0;
    int32_t mapa_id = 0;
    // The most requests the server takes at once, as the description declares it; 0 for none said.
    int32_t conexiones = 0;
    // The zones fetched at once: the server's limit within the plug-in's setting, settled at opening.
    int32_t hilos = 1;
    std::string clave;
    TServicioDescargaPlugIn* descarga = nullptr;
};

// Descriptions larger than this are not web-map descriptions.
constexpr size_t kMaxDescripcion = 64 * 1024;
// Seconds a token is used before it is asked again.
constexpr double kVidaToken = 540.0;
// The zones of a view fetched at once unless the "WMS" setting "Max_Conexiones" says otherwise, and
// the most that setting may ask.
constexpr int32_t kConexionesDefecto = 4;
constexpr int32_t kMaxConexiones = 8;
// The host's version word must be above this.
constexpr int32_t kVersionMinimaHost = 555;

// Reads a description from its text (the file name goes into the record); false with the error text.
bool Lee_Texto_Descripcion(const std::string& texto, const std::string& fichero, TDescripcionWMS& d,
                           std::string& error);
// The same from the file.
bool Lee_Descripcion(const char* fichero, TDescripcionWMS& d, std::string& error);

// The cache settings text handed to the host's options callback.
std::string Texto_Opciones(const TDescripcionWMS& d);
// The calibration text in the engine's own map-calibration format.
std::string Texto_Calibracion(const TDescripcionWMS& d);

// Percent-encoding of everything but the unreserved characters.
std::string Codifica_URL(const std::string& t);
// Whether a service address lies under the WMS-C address: same scheme, host and port, and a path
// at or below the WMS-C path. An empty WMS-C address never matches.
bool Bajo_Direccion(const std::string& web, const std::string& wmsc);
// The token of a token answer; false with the error text when it has none.
bool Lee_Respuesta_Token(const std::string& texto, std::string& token, std::string& error);

// The plug-in's settings and shared state: one per loaded plug-in.
class TPlugInWMS {
  public:
    TPlugInWMS() = default;
    TPlugInWMS(const TPlugInWMS&) = delete;
    TPlugInWMS& operator=(const TPlugInWMS&) = delete;

    void Pon_Carpeta_Temporal(const char* carpeta);
    // A setting of section "WMS"; false for a key it does not know.
    bool Pon_Config(const char* clave, const char* valor);
    void Pon_Textos(const char* a, const char* b);
    // Back to the state of a plug-in just loaded (settings, token, counter).
    void Reinicia();

    int32_t Abre_Raster(const char* nombre, TInfoRasterPlugIn* raster, TCallbackTexto* mensaje);
    int32_t Lee_Calibracion(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* mensaje);
    int32_t Cierra_Raster(TInfoRasterPlugIn* raster);
    int32_t Abre_Zona(TInfoRasterPlugIn* raster, int32_t izq, int32_t der, int32_t arriba, int32_t abajo,
                      const int32_t* ancho, const int32_t* alto, TZonaPlugIn* zona, TCallbackTexto* mensaje,
                      TMonitorProcessPlugInPriv* monitor);

    // The request address of a zone (without the token part) and its bounds; for the tests.
    std::string Direccion_Zona(const TDescripcionWMS& d, int32_t izq, int32_t der, int32_t arriba, int32_t abajo,
                               int32_t ancho, int32_t alto) const;
    const std::string& Token() const { return token_; }
    // The zones fetched at once for that description: its server's limit within the setting.
    int32_t Conexiones(const TDescripcionWMS& d) const;

  private:
    void Fija_Clave(TDescripcionWMS& d) const;
    // "&gppkey=" and the token, a fresh one when the held one has expired; false with the error.
    bool Parte_Token(TDescripcionWMS& d, TMonitorProcessPlugInPriv* monitor, std::string& parte, std::string& error);
    // A new numbered image file made in the temporary folder; false with the error.
    bool Crea_Fichero_Zona(const std::string& formato, std::string& nombre, std::string& error);

    std::string carpeta_;
    std::string wmsc_, direccion_token_, clave_defecto_;
    std::string textos_[2];
    std::atomic<int32_t> contador_{0};
    std::atomic<int32_t> max_conexiones_{kConexionesDefecto};
    std::mutex cerrojo_token_;
    std::string token_;
    TTempsUTC hora_token_;
};

// The plug-in of the module.
TPlugInWMS& PlugIn();

}  // namespace wms
