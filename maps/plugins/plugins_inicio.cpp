/*
 * Ties the one plug-in list of the process to the picture reader and the other subsystems. Start
 * creates the list if there is none, installs the hooks and then loads; release takes the hooks
 * away before the list is detached and deleted. The static host object keeps no pointer of its own
 * but asks for the list on each call, so without a list it answers false.
 */
#include "maps/plugins/plugins_inicio.h"

#include "base/files/nom_fitx.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/lista_plugins.h"
#include "maps/plugins/servicios_plugins.h"
#include "maps/plugins/visor_plugin.h"

namespace {

class TFuentesHost : public TFuentesPlugIn {
public:
    TVisorPlugInBase* Crea_PlugIn() override { return new TVisorPlugInRasters(); }
    bool Soporta_Fichero(const char* nombre) override {
        TListaMapasPlugIn* l = ListaPlugIns();
        return l && l->Soporta_Fichero(nombre, false);
    }
    // A raster type that the same plug-ins also read as a map calibration (a web-map description).
    bool Lee_Por_Nombre(const char* nombre) override {
        TListaMapasPlugIn* l = ListaPlugIns();
        return l && l->Busca_PlugIn_Raster(nombre, false) >= 0 && l->Hay_PlugIn_Mapa(nombre);
    }
    bool Guarda_PlugIn(TDibIG& dib, const char* nombre, DString* error, TMonitorProc* monitor) override {
        TListaMapasPlugIn* l = ListaPlugIns();
        if (!l) {
            if (error) *error = "No picture plug-in is installed";
            return false;
        }
        return l->Guarda_Raster(dib, nombre, error, monitor);
    }
};

TFuentesHost g_fuentes;

}  // namespace

void PlugIns_Inicia(DString& errores) {
    if (!ListaPlugIns()) Set_ListaPlugIns(new TListaMapasPlugIn());
    Mapas_Pon_PlugIns(&g_fuentes);
    Instala_Servicios_PlugIns();
    ListaPlugIns()->Carga_PlugIns(errores);
}

void PlugIns_Libera() {
    Quita_Servicios_PlugIns();
    Mapas_Pon_PlugIns(nullptr);
    TListaMapasPlugIn* l = ListaPlugIns();
    // The shared pointer is cleared before the delete, so code that asks for the list while it is
    // being destroyed gets null.
    Set_ListaPlugIns(nullptr);
    delete l;
}
