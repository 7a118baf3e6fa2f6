// The viewer's online features: the broadcast toggle, the Dropbox transfer of a named file, the data
// download list, and what the features ask of the viewer (the pending choice, the map rescan). The
// features themselves are viewer/online's; the element commands that share or send an element are
// in visor_elementos.cpp, the choices' answers in visor_dialogos.cpp.
#include "engine/datos/datos_quorvgps.h"
#include "viewer/online/canales_broadcast.h"
#include "viewer/online/comparte_track.h"
#include "viewer/online/descargas_datos.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

int Broadcast(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Canales_Broadcast->Comanda_Broadcast();
    return 1;
}

// Checked while the broadcast source runs.
void Estado_Broadcast(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.marcada = v.Datos && v.Datos->fleet.Fuente_Activa(kFuenteBroadcast) ? 1 : 0;
}

// The file named by "/fitx=" (the login page runs it again with "/pwd=").
int Dropbox(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    v.Envios_Online->Envia_Dropbox(nullptr, texto);
    return 1;
}

}  // namespace

void Instala_Comandas_Online() {
    Registra_Comandas({258}, true, Broadcast, Estado_Broadcast);
    Registra_Comandas({kComandaEnviaDropbox}, false, Dropbox, nullptr);
}

void TVisor_QuorvGPS_Comun::Espera_Eleccion(int codigo, const char* texto) {
    DlgStat = codigo;
    DlgElem = nullptr;
    DlgTexto = texto ? texto : "";
}

bool TVisor_QuorvGPSPocket::Lista_Descargas(int) {
    return Descargas_Datos->Lista_Descargas();
}

void TVisor_QuorvGPSPocket::Indexa_Mapas() {
    Mapas_Indexados = false;
    Indexa_Mapas(nullptr, false, true);
}
