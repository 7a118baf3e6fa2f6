// What the map element asks of the data plug-ins, as hooks the host installs once it is loaded.
// Until then no plug-in serves any file. (A vector map, a plug-in's included, is read by the map's
// vector part, which the vector maps' factory makes: vectorial.h.)
#pragma once
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

// The kinds of file a data plug-in declares.
// RelieveRaster: a raster of elevation samples (an elevation grid's file).
enum class TTipoPlugInMapa { Calibracion, Raster, Vectorial, Cualquiera, RelieveRaster };

struct THooksMapa {
    // Whether a loaded data plug-in declares the file's type as the kind.
    bool (*soporta)(const TStringNomFitx& fichero, TTipoPlugInMapa tipo) = nullptr;
    // The calibration text a plug-in produces for a file it serves (at most max characters).
    bool (*calibracion)(const TStringNomFitx& fichero, DString& texto, int max, DString& error) = nullptr;
    // Reads data of a file served by a data plug-in (the chart queries): the options text goes with
    // the request, and item receives each record the plug-in hands over.
    bool (*lee_datos)(const TStringNomFitx& fichero, const char* opciones, void (*item)(void* contexto, const void* datos),
                      void* contexto, DString& error) = nullptr;
};

// The installed hooks (none by default); Set replaces them all.
const THooksMapa& Hooks_Mapa();
void Set_Hooks_Mapa(const THooksMapa& h);

bool PlugIn_Soporta_Fichero(const TStringNomFitx& fichero, TTipoPlugInMapa tipo);
// Through the hook, else "There is No plugIn for this extension".
bool PlugIn_Lee_Datos(const TStringNomFitx& fichero, const char* opciones, void (*item)(void*, const void*),
                      void* contexto, DString& error);
bool PlugIn_Calibracion(const TStringNomFitx& fichero, DString& texto, int max, DString& error);
