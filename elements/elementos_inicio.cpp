#include "elements/elementos_inicio.h"

#include "elements/capas/capa_polilineas.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/gestores/gestores.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/ficheros/registro_log_data.h"
#include "elements/ficheros/visitas_geocache.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/servicios_baliza.h"

#include "elements/model/bloqueo_elemento.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/servicios_elementos.h"
#include "geodesy/editor/coords_manager.h"

namespace {

// The waypoint's geocache fields read and write the engine's field notes.
class TNotasVisitas : public INotasGeocache {
  public:
    bool Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& valor) override {
        TVisitasGeocache* v = VisitasGeocache();
        return v && v->Get_Campo(codigo, campo, valor);
    }
    void Set_Campo(const char* codigo, TEnumCampo campo, const TValCampo& valor) override {
        if (TVisitasGeocache* v = VisitasGeocache()) v->Set_Campo(codigo, campo, valor);
    }
    void Lista_Estados(VectorP<TValCampo>& lista) override { TVisitasGeocache::Lista_Estados(lista); }
};

TNotasVisitas g_notas_visitas;

}  // namespace

void Elementos_Inicia() {
    TThreadBlockElem::Reinicia();
    TElementoGPS::Reinicia_Contador_Nombres();
    TBalizasBase::Reinicia_Contador_Automatico();
    Libera_Instancias_Apuntadas();
    Olvida_Carpetas();
    Crea_Ficheros_Elementos();
    Crea_Visitas_Geocache();
    Set_Notas_Geocache(&g_notas_visitas);
    Crea_Registro_Log_Data();
    Capas_Inicia();
    Gestores_Inicia();
}

void Elementos_Libera() {
    // Shared instances are deleted by their owners before this (the coordinate editor by its own
    // class, here); what is left is only forgotten.
    TCoordsManager::Libera();
    Gestores_Libera();
    Libera_Instancias_Apuntadas();
    // The shared layer lists go after the registrations: nothing aimed at them is told any more.
    Capas_Libera();
    Set_Mapa_Con_Cuentas(nullptr);
    Set_Host_PlugIns_Balizas(nullptr);
    Libera_Servicios_Baliza();
    TThreadBlockElem::Reinicia();
    Set_MessageBox_Engine(nullptr, nullptr);
    Set_Campos_XML(nullptr);
    Set_Aviso_Elementos(nullptr);
    Libera_Registro_Log_Data();
    Libera_Visitas_Geocache();
    Libera_Ficheros_Elementos();
    Set_Formatos_PlugIns(nullptr);
    Olvida_Carpetas();
}
