#include "elements/elementos_inicio.h"

#include "elements/waypoints/balizas.h"
#include "elements/waypoints/servicios_baliza.h"

#include "elements/model/bloqueo_elemento.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/servicios_elementos.h"

void Elementos_Inicia() {
    TThreadBlockElem::Reinicia();
    TElementoGPS::Reinicia_Contador_Nombres();
    TBalizasBase::Reinicia_Contador_Automatico();
    Libera_Instancias_Apuntadas();
}

void Elementos_Libera() {
    // Shared instances are deleted by their owners before this; what is left is only forgotten.
    Libera_Instancias_Apuntadas();
    Set_Host_PlugIns_Balizas(nullptr);
    Libera_Servicios_Baliza();
    TThreadBlockElem::Reinicia();
    Set_MessageBox_Engine(nullptr, nullptr);
    Set_Campos_XML(nullptr);
    Set_Aviso_Elementos(nullptr);
}
