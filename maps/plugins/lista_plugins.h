// The data plug-in host: the libraries "QuorvPlugIn_*.so" of the program folder, bound to the
// contract of plugin_abi.h and kept in one list for the whole run. The rest of the engine asks the
// list which plug-in serves a file (by extension and category) and calls it through the wrappers
// here: map calibrations, waypoint and data files, image saving, file-dialog filters, GPS protocols.
// The raster side (open, zones, place names, close) is in visor_plugin.h.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "maps/plugins/plugin_abi.h"

class TDibIG;
class TMonitorProc;
struct TRectIG;
struct TOpcionesRasterPlugIn;

// The system's library load by path for 8-bit callers (a handle or null; the reason in
// plat::Libreria_Error).
void* LoadLibrary_Char(const char* ruta);
// Whether the shell library is present, which the ECW plug-in needs: the engine's shell binding
// installs its check; without one (and after Set_Shell_PlugIns(nullptr)) there is no shell library.
using FuncionShellPlugIns = bool (*)();
void Set_Shell_PlugIns(FuncionShellPlugIns f);
bool Hay_Shell_PlugIns();

// A text record handed to a plug-in: the plug-in calls it back, the last text wins.
struct TCallbackTextoHost {
    TCallbackTexto registro{};
    DString texto;
    TCallbackTextoHost();
    TCallbackTextoHost(const TCallbackTextoHost&) = delete;
    TCallbackTextoHost& operator=(const TCallbackTextoHost&) = delete;
    TCallbackTexto* Ptr() { return &registro; }
};

// The progress monitor object handed to a plug-in, around the caller's monitor (or none).
struct TMonitorProcessPlugInHost {
    TMonitorProcessPlugInPriv registro{};
    explicit TMonitorProcessPlugInHost(TMonitorProc* monitor);
    TMonitorProcessPlugInPriv* Ptr() { return &registro; }
};

// One declared file type.
struct TTipotFitxPlugIn {
    int32_t categoria = 0;
    DString descripcion;
    DString extension;  // without the dot
    bool escritura = false;
};

// One file kind of a file dialog made from a plug-in's type: its extensions, the format code 20000
// and, for maps, the first map folder.
struct TTipoDialogoPlugIn {
    DString descripcion;
    DString extension;
    int32_t formato = 20000;
    DString carpeta;
};

// The entries of one library, null where it exports none.
struct TEntradasPlugIn {
    PFN_QuorvPlugIn_Version Version = nullptr;
    PFN_QuorvPlugIn_Init Init = nullptr;
    PFN_QuorvPlugIn_Close Close = nullptr;
    PFN_QuorvPlugIn_SetConfig SetConfig = nullptr;
    PFN_QuorvPlugIn_VersionStr VersionStr = nullptr;
    PFN_QuorvPlugIn_VersionPriv VersionPriv = nullptr;
    PFN_QuorvPlugIn_SetTempFolder SetTempFolder = nullptr;
    PFN_QuorvPlugIn_GetTipoArchivos GetTipoArchivos = nullptr;
    PFN_QuorvPlugIn_Abre_Raster Abre_Raster = nullptr;
    PFN_QuorvPlugIn_Abre_Zona Abre_Zona = nullptr;
    PFN_QuorvPlugIn_Cierra_Raster Cierra_Raster = nullptr;
    PFN_QuorvPlugIn_Lee_Calibracion Lee_Calibracion = nullptr;
    PFN_QuorvPlugIn_Generica Lee_DEM = nullptr;
    PFN_QuorvPlugIn_Generica Read_Track = nullptr;
    PFN_QuorvPlugIn_Generica Read_Track2 = nullptr;
    PFN_QuorvPlugIn_Read_Wpts Read_Wpts = nullptr;
    PFN_QuorvPlugIn_Read_Data Read_Wpts2 = nullptr;
    PFN_QuorvPlugIn_Read_Data Read_Data = nullptr;
    PFN_QuorvPlugIn_Generica Read_Vector_Map3 = nullptr;
    PFN_QuorvPlugIn_Generica Open_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Generica Add_Layer = nullptr;
    PFN_QuorvPlugIn_Generica Add_Poliline_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Generica Delete_Poliline_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Generica Close_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Save_Raster_Create Save_Raster_Create = nullptr;
    PFN_QuorvPlugIn_Save_Raster_AddLines Save_Raster_AddLines = nullptr;
    PFN_QuorvPlugIn_Save_Raster_Close Save_Raster_Close = nullptr;
    PFN_QuorvPlugIn_Generica Open_F_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Generica Close_F_Vector_Map = nullptr;
    PFN_QuorvPlugIn_Generica ReadCell_F_Vector_Map = nullptr;
    PFN_QuorvPlugIn_GetLocalizacion GetLocalizacion = nullptr;
    PFN_QuorvPlugIn_Generica GetCoordsLocalizacion = nullptr;
    PFN_QuorvPlugIn_Generica Download_Map = nullptr;
    PFN_QuorvPlugIn_Generica GetJoystickState = nullptr;
    PFN_QuorvPlugIn_GPS_GetProtocolData GPS_GetProtocolData = nullptr;
    PFN_QuorvPlugIn_GPS_Open GPS_Open_ = nullptr;
    PFN_QuorvPlugIn_GPS_Close GPS_Close_ = nullptr;
    PFN_QuorvPlugIn_GPS_GetVersion GPS_GetVersion_ = nullptr;
    PFN_QuorvPlugIn_GPS_GetTrackList GPS_GetTrackList_ = nullptr;
    PFN_QuorvPlugIn_GPS_Download_Data GPS_Download_Data_ = nullptr;
    PFN_QuorvPlugIn_GPS_Save_Data_Open GPS_Save_Data_Open_ = nullptr;
    PFN_QuorvPlugIn_GPS_Save_Data_NewPoint GPS_Save_Data_NewPoint_ = nullptr;
    PFN_QuorvPlugIn_GPS_Save_Data_Close GPS_Save_Data_Close_ = nullptr;
    PFN_QuorvPlugIn_GPS_Delete_Data GPS_Delete_Data_ = nullptr;
    PFN_QuorvPlugIn_GPS_GetRealTimeData GPS_GetRealTimeData_ = nullptr;
    PFN_QuorvPlugIn_Generica Set_CallbackMainQuorv = nullptr;
};

// One loaded plug-in.
class TFormatMapaPlugIn {
public:
    TFormatMapaPlugIn() = default;
    ~TFormatMapaPlugIn() { Descarga(); }
    TFormatMapaPlugIn(const TFormatMapaPlugIn&) = delete;
    TFormatMapaPlugIn& operator=(const TFormatMapaPlugIn&) = delete;

    // Binds the library at the path; false with the reason in error.
    bool Carga(const char* ruta, DString& error);
    // QuorvPlugIn_Close when present, then the library freed.
    void Descarga();

    // GPS wrappers: the entry's arguments passed on, with the message, answer and monitor records.
    intptr_t GPS_Open(const char* codigo, TPuertoGPSPlugIn* puerto, DString* error);
    int32_t GPS_Close(intptr_t handle);
    int32_t GPS_GetVersion(intptr_t handle, DString& respuesta, DString* error);
    int32_t GPS_GetTrackList(intptr_t handle, TPeticionDatosGPS* peticion, DString* error, TMonitorProc* monitor);
    int32_t GPS_Download_Data(intptr_t handle, int32_t numero, TPeticionDatosGPS* peticion, DString* error,
                              TMonitorProc* monitor);
    int32_t GPS_Save_Data_Open(intptr_t handle, const char* nombre, TPeticionDatosGPS* peticion, DString* error);
    int32_t GPS_Save_Data_NewPoint(intptr_t handle, TPeticionDatosGPS* peticion, const TCabeceraDatosGPS* cabecera,
                                   const void* baliza, DString* error);
    int32_t GPS_Save_Data_Close(intptr_t handle, TPeticionDatosGPS* peticion);
    int32_t GPS_Delete_Data(intptr_t handle, int32_t valor, TPeticionDatosGPS* peticion, DString* error);
    int32_t GPS_GetRealTimeData(intptr_t handle, DString& respuesta, TPeticionDatosGPS* peticion, DString* error);

    // The text converted into the plug-in's code page.
    DString Texto_Plugin(const char* texto) const;
    bool Tiene_Raster() const { return !raster.empty(); }

    DString nombre;  // file name with extension
    DString ruta;    // full path
    std::vector<TTipotFitxPlugIn> mapas, raster, dem, raster_dem, vectorial, celdas, tracks, wpts, gps;
    void* modulo = nullptr;
    DString version;
    int32_t version_priv = 0;
    int32_t codepage = 1;
    int32_t arg_init = 0;
    TEntradasPlugIn f;

private:
    void Lee_Tipos(const char* declaracion);
    void Pasa_Ajustes();
};

// The list of loaded plug-ins, in load order.
class TListaMapasPlugIn {
public:
    TListaMapasPlugIn() = default;
    ~TListaMapasPlugIn() { Libera_PlugIns(); }
    TListaMapasPlugIn(const TListaMapasPlugIn&) = delete;
    TListaMapasPlugIn& operator=(const TListaMapasPlugIn&) = delete;

    // Empties the list and loads every plug-in of the program folder; one line for each library
    // that failed is appended to errores.
    void Carga_PlugIns(DString& errores);
    // Closes the rasters still open through the plug-ins, then unloads them: a raster source that
    // outlives its plug-in finds its raster closed rather than another plug-in at its index.
    void Libera_PlugIns();

    int Num_PlugIns() const { return static_cast<int>(plugins_.size()); }
    TFormatMapaPlugIn* PlugIn(int i) const {
        return i >= 0 && i < Num_PlugIns() ? plugins_[static_cast<size_t>(i)].get() : nullptr;
    }
    int Busca_Nombre(const char* nombre) const;

    // The first plug-in (in list order) with a type of the category for the file's extension; -1 for none.
    int Busca_PlugIn_Mapa(const char* fichero) const;
    int Busca_PlugIn_Raster(const char* fichero, bool escritura) const;
    int Busca_PlugIn_DEM(const char* fichero) const;
    int Busca_PlugIn_Raster_DEM(const char* fichero) const;
    int Busca_PlugIn_Track(const char* fichero) const;
    int Busca_PlugIn_Wpts(const char* fichero) const;
    int Busca_PlugIn_Vectorial(const char* fichero) const;
    int Busca_PlugIn_Celdas(const char* fichero) const;

    bool Hay_PlugIn_Mapa(const char* f) const { return Busca_PlugIn_Mapa(f) >= 0; }
    bool Hay_PlugIn_DEM(const char* f) const { return Busca_PlugIn_DEM(f) >= 0; }
    bool Hay_PlugIn_Raster_DEM(const char* f) const { return Busca_PlugIn_Raster_DEM(f) >= 0; }
    bool Hay_PlugIn_Track(const char* f) const { return Busca_PlugIn_Track(f) >= 0; }
    bool Soporta_Fichero_Tipo(const char* f) const { return Busca_PlugIn_Wpts(f) >= 0; }
    bool Hay_PlugIn_Vectorial(const char* f) const { return Busca_PlugIn_Vectorial(f) >= 0; }
    bool Hay_PlugIn_Celdas(const char* f) const { return Busca_PlugIn_Celdas(f) >= 0; }
    // A raster type (with the writable rule of Busca_PlugIn_Raster) or a raster elevation type.
    bool Soporta_Fichero(const char* f, bool escritura) const;
    bool Hay_PlugIn_PNG() const { return Soporta_Fichero("a.png", false); }

    // The calibration text of a map file in the own calibration format, in the default code page.
    bool Lee_Calibracion(const char* fichero, DString& calibracion, DString* error);
    bool Lee_Wpts(const char* fichero, DString& respuesta, DString* error, TPeticionDatosPlugIn* peticion);
    bool Lee_Datos(const char* fichero, DString* error, TPeticionDatosPlugIn* peticion);
    // Writes the bitmap through the plug-in that writes the file's type.
    bool Guarda_Raster(TDibIG& dib, const char* fichero, DString* error, TMonitorProc* monitor);

    // File-dialog filters: "description (*.ext)|*.ext" entries appended to filtro, one kind each.
    void Filtro_Mapas(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro) const;
    void Filtro_Rasters(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo_escritura) const;
    void Filtro_Tracks(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo_escritura) const;
    void Filtro_Wpts(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo_escritura) const;

    // The name a plug-in is handed for a file. A "rmap:" name carries memory: it is accepted only
    // when the memory picture register issued it and the block still lives, and the plug-in then gets
    // "rmap:<address>,<size>.<ext>" for this call; any other "rmap:" name, from a file or a user,
    // is refused (false, with the error set). Other names pass as they are.
    static bool Nombre_Para_PlugIn(const char* fichero, std::string& entregado, DString* error);

    // The raster side, for the plug-in raster source (visor_plugin.h). Abre_Raster opens the file
    // through the plug-in of its extension (or of the "/ftype=" of the open options) and reads the
    // options text it answers; Abre_Zona reads one zone into the bitmap.
    bool Abre_Raster(const char* fichero, TInfoRasterPlugIn& raster, TOpcionesRasterPlugIn& opciones, DString* error,
                     const char* opciones_abre);
    bool Abre_Zona(TInfoRasterPlugIn& raster, const TRectIG& zona, int ancho, int alto, TDibIG& bitmap,
                   TMonitorProc* monitor, DString* error, double* valor_fuente, DString* tile_path, uint8_t* tile_saved,
                   char variante);
    void Cierra_Raster(TInfoRasterPlugIn& raster);
    bool Coords_a_Geocode(TInfoRasterPlugIn* raster, double lon, double lat, DString& respuesta);

    // "description|code" of every GPS protocol type.
    void Lista_Protocolos_GPS(std::vector<DString>& nombres) const;
    TFormatMapaPlugIn* Busca_PlugIn_GPS(const char* codigo) const;

    // The host's main callback for plug-ins; none in this system.
    int32_t (*callback_main)(int32_t, int32_t, int32_t) = nullptr;

private:
    int Busca_Categoria(const char* fichero, std::vector<TTipotFitxPlugIn> TFormatMapaPlugIn::* lista) const;
    std::vector<std::unique_ptr<TFormatMapaPlugIn>> plugins_;
    // The rasters opened and not yet closed; sources open and close them on their own threads.
    std::mutex mtx_abiertos_;
    std::set<TInfoRasterPlugIn*> abiertos_;
};

// The one list of the process (made by PlugIns_Inicia); null outside it.
TListaMapasPlugIn* ListaPlugIns();
void Set_ListaPlugIns(TListaMapasPlugIn* lista);
