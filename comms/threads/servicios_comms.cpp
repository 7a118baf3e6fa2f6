#include "comms/threads/servicios_comms.h"

#include "comms/online/protocolo_jhw.h"
#include "comms/online/tienda.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/threads/thread_tiempo_real.h"
#include "engine/datos/control_flota.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/servicios_movil.h"

namespace {

// A slot's real-time thread as a source of the fleet: the current fix, then a valid fix into the
// fleet's intake, on the thread's own thread.
class TFuenteTiempoRealComms : public IFuenteTiempoReal, private IFlotaGPS {
  public:
    TFuenteTiempoRealComms(int slot, TControlFlota& flota) : flota_(flota), hilo_(slot, this) {}
    void Inicia(TEventoGPS* poster) override { hilo_.Inicia(poster); }
    // The fleet's argument keeps the receiver's connection.
    void Para(int mantiene) override { hilo_.Para(mantiene != 0); }
    TDatosGPSActual Fijo_Actual() override { return hilo_.Fijo_Actual(); }

  private:
    void Set_DatosGPSActual(int, const TDatosGPSActual& fijo) override { flota_.Set_DatosGPSActual(fijo); }
    bool Anyade_DatosGPS(int slot, const TDatosGPSActual& fijo) override {
        return flota_.Nueva_Posicion(slot, fijo);
    }

    TControlFlota& flota_;
    // Last: it stops, and waits for its thread, before the fleet reference goes.
    TThreadTiempoReal hilo_;
};

IFuenteTiempoReal* Crea_Fuente(int tipo, TControlFlota& flota) {
    return new TFuenteTiempoRealComms(tipo, flota);
}

// The live-tracking client's interaction log goes with the catalogue that holds the client.
void Libera_Protocolos_Comms() {
    Libera_Protocolos();
    Libera_Registro_Interaccion_JHW();
}

}  // namespace

void Instala_Servicios_Comms() {
    // A source a caller installed first (a test's scripted one) stays.
    if (!Fabrica_Fuente_Tiempo_Real()) Pon_Fabrica_Fuente_Tiempo_Real(Crea_Fuente);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = Inicia_Protocolos;
    s.libera_protocolos = Libera_Protocolos_Comms;
    s.libera_tienda = InAppStore::DeleteGlobals;
}

void Retira_Servicios_Comms() {
    if (Fabrica_Fuente_Tiempo_Real() == Crea_Fuente) Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = nullptr;
    s.libera_protocolos = nullptr;
    s.libera_tienda = nullptr;
}
