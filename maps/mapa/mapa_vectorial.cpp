// A vector map file read as a map: the map's vector part opens it, and the map takes its name,
// kind, description, icon record, zoom limit and a calibration from the vector map's extent.
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapa/vectorial.h"

namespace {

bool Formato_No_Soportado(const TStringNomFitx& fichero, DString& error) {
    error = "Format not supported: ";
    error += fichero.nom_fitx_ext();
    return false;
}

}  // namespace

bool IMapaVectorial::Abre_Con_Borde(const TStringNomFitx& fichero, DString& error, TMonitorProc*,
                                        TPolilineaCoords&, bool) {
    return Formato_No_Soportado(fichero, error);
}

bool TMapa::Lee_Mapa_Vectorial(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    if (!vectorial) {
        fichero_vectorial = fichero;
        Crea_Vectorial();
        if (!vectorial) return Formato_No_Soportado(fichero, error);
    }
    IMapaVectorial& v = *vectorial;
    // A plug-in's raster file is the vector part's already: the map needs its projection only,
    // and the projection file's messages are not the map's.
    const bool de_plugin = PlugIn_Soporta_Fichero(fichero, TTipoPlugInMapa::Raster);
    if (de_plugin) {
        DString e;
        Lee_Prj(fichero, e);
    } else {
        if (!v.Abre_Con_Borde(fichero, error, monitor, poligono, Es_Entrada_Catalogo())) {
            vectorial.reset();
            return false;
        }
        if (v.Flag(bSoloLectura)) Set_Flag(bSoloLectura, true);
    }
    tipo_mapa = v.tipo_mapa;
    Calcula_Tipo();
    if (v.datum != Datum_Configurado() && !v.Acepta_Datums()) {
        error = Texto_Idioma("Mapas", 200);
        // Only a datum the vector map names is told: -1 would name the working one.
        if (ListaDatums().Existe_Datum(datum) && v.datum >= 0) {
            DString nombre_datum;
            ListaDatums().Get_Nombre(nombre_datum, v.datum);
            error += ": ";
            error += nombre_datum;
        }
        return false;
    }
    cabecera_vectorial = v.cabecera;
    descripcion = v.descripcion;
    if (!Calibra_Vectorial() && !de_plugin) {
        error = "Error 1 opening the MPV file";
        return false;
    }
    nombre = fichero;
    fichero_vectorial = fichero;
    registro_icono = std::move(v.registro_icono);
    max_zoom = v.Max_Zoom();
    return true;
}
