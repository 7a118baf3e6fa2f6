// Start and release of the maps subsystem: the global cell cache, the web-map disk cache, the raster
// sources the picture reader creates by file kind (own format, tiled rasters, the cached source) and
// the elevation tile decoder as its DEM9 reader.
#pragma once

class TDibIG;
class TMonitorProc;
class TVisorPlugInBase;
class DString;

void Mapas_Inicia();
void Mapas_Libera();

// The data plug-in host's side of the picture reader, installed by the host above this library:
// plug-in rasters, whether a loaded plug-in reads a file's type, and saving through the plug-in that
// writes it. Without it no plug-in raster exists, no type is served and saving fails with
// "No picture plug-in is installed".
class TFuentesPlugIn {
public:
    virtual ~TFuentesPlugIn() = default;
    virtual TVisorPlugInBase* Crea_PlugIn() = 0;
    virtual bool Soporta_Fichero(const char* nombre) = 0;
    virtual bool Lee_Por_Nombre(const char*) { return false; }
    virtual bool Guarda_PlugIn(TDibIG& dib, const char* nombre, DString* error, TMonitorProc* monitor) = 0;
};
void Mapas_Pon_PlugIns(TFuentesPlugIn* fuentes);
