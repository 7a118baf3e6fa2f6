#include "comms/threads/servicios_comms.h"

#include "comms/online/protocolo_jhw.h"
#include "comms/online/tienda.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/threads/puertos_serie.h"
#include "comms/threads/thread_tiempo_real.h"
#include "elements/exchange/gpx.h"
#include "engine/datos/control_flota.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/servicios_movil.h"
#include "settings/pages/servicios_paginas.h"
#include "base/services/servicios.h"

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
    uint32_t Sentencias_Tratadas() override { return hilo_.Sentencias_Tratadas(); }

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

// The catalogue comes up once the settings are read: the data server's host, which written GPX
// names in its metadata link, is taken from them then.
void Inicia_Protocolos_Comms() {
    Set_Host_Datos_GPX(Config_LeeString("Internet", "Data_Host", "").c_str());
    Inicia_Protocolos();
}

// The live-tracking client's interaction log goes with the catalogue that holds the client.
void Libera_Protocolos_Comms() {
    Libera_Protocolos();
    Set_Host_Datos_GPX(nullptr);
    Libera_Registro_Interaccion_JHW();
}

// What the connection settings pages show: the catalogue's protocols with their baud rates, and the
// serial ports as the connection routine sees them.
class TPuertosAjustesComms : public IServiciosPuertosAjustes {
  public:
    void Protocolos(std::vector<TProtocoloAjustes>& lista) override {
        TListaProtocolos* catalogo = ::Protocolos();
        if (!catalogo) return;
        for (int i = 0; i < catalogo->Num_Elem(); ++i) {
            TProtocolo* p = catalogo->Elem(i);
            if (!p) continue;
            TProtocoloAjustes a;
            p->Nombre(a.nombre);
            a.disponible = p->Aparece_En_Lista();
            Vector<int> baudios(8, 8);
            int defecto = 0;
            DString texto;
            p->Lista_Baudios(baudios, defecto, texto);
            for (int k = 0; k < baudios.Num_Elem(); ++k) a.velocidades.push_back(baudios[k]);
            a.velocidad_defecto = defecto;
            lista.push_back(std::move(a));
        }
    }
    void Puertos_Serie(std::vector<TEntradaLista>& lista) override {
        TListaPuertosSerie& puertos = ::Puertos_Serie();
        Actualiza_Puertos_Serie(puertos);
        for (int i = 0; i < puertos.Num_Elem(); ++i)
            if (const TDescPuertoSerie* d = puertos.Elem(i)) lista.push_back({static_cast<double>(d->puerto), d->Texto()});
    }
};

TPuertosAjustesComms g_puertos_ajustes;

}  // namespace

void Instala_Servicios_Comms() {
    Set_Servicios_Puertos_Ajustes(&g_puertos_ajustes);
    // A source a caller installed first (a test's scripted one) stays.
    if (!Fabrica_Fuente_Tiempo_Real()) Pon_Fabrica_Fuente_Tiempo_Real(Crea_Fuente);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = Inicia_Protocolos_Comms;
    s.libera_protocolos = Libera_Protocolos_Comms;
    s.libera_tienda = InAppStore::DeleteGlobals;
}

void Retira_Servicios_Comms() {
    if (&Servicios_Puertos_Ajustes() == &g_puertos_ajustes) Set_Servicios_Puertos_Ajustes(nullptr);
    if (Fabrica_Fuente_Tiempo_Real() == Crea_Fuente) Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = nullptr;
    s.libera_protocolos = nullptr;
    s.libera_tienda = nullptr;
}
