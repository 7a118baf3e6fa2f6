#include "comms/threads/servicios_comms.h"

#include "comms/online/protocolo_jhw.h"
#include "comms/online/tienda.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/threads/comunicacion_gps.h"
#include "comms/threads/elementos_gps.h"
#include "comms/threads/puertos_serie.h"
#include "comms/threads/thread_tiempo_real.h"
#include "elements/exchange/gpx.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/control_flota.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/servicios_movil.h"
#include "settings/pages/servicios_paginas.h"
#include "base/services/servicios.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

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

// ---- the hub's transfers with the receiver of the main connection ---------------------------------

bool Envia_Balizas_Comms(TBalizas& balizas) {
    TBalizasElementoGPS lista(balizas);
    return TComunicacionGPS().Envia_Balizas(lista, 0);
}

bool Envia_Ruta_Comms(TRuta& ruta) {
    TRutaElementoGPS r(ruta);
    return TComunicacionGPS().Envia_Ruta(r);
}

bool Envia_Tracks_Comms(VectorP<TVolGPS>& tracks) {
    TTracksElementoGPS lista(tracks);
    return TComunicacionGPS().Envia_Track(lista);
}

bool Recibe_Tracks_Comms(VectorP<TVolGPS>& tracks) {
    TTracksElementoGPS lista(tracks);
    int32_t indice = -1;
    return TComunicacionGPS().Recibe_Tracks(lista, 1, indice);
}

bool Recibe_Balizas_Comms(TBalizasBase& balizas) {
    TComunicacionGPS comm;
    return Recibe_Balizas_Elemento(comm, balizas);
}

bool Recibe_Rutas_Comms(TVecRutas& rutas) {
    TComunicacionGPS comm;
    return Recibe_Rutas_Elemento(comm, rutas);
}

bool Pregunta_Posicion_Comms() {
    return TComunicacionGPS().Pregunta_Posicion();
}

// Name and serial number as the receiver gives them; its further lines (a Garmin's protocols) and
// the protocol's display name as the two version texts.
bool Info_GPS_Comms(DString& nombre, DString& serie, DString& version1, DString& version2) {
    TInfoDispositivoGPS info;
    if (!TComunicacionGPS().Info_GPS(info)) return false;
    nombre = info.producto;
    serie = info.serie;
    version1 = info.informacion;
    version2 = info.protocolo;
    return true;
}

DString Sentencia_GPS_Comms(bool rechazada) {
    DString texto;
    if (rechazada)
        TComunicacionGPS::Texto_Rechazado(texto);
    else
        TComunicacionGPS::Texto_Recibido(texto);
    return texto;
}

}  // namespace

void Instala_Servicios_Comms() {
    Set_Servicios_Puertos_Ajustes(&g_puertos_ajustes);
    // A source a caller installed first (a test's scripted one) stays.
    if (!Fabrica_Fuente_Tiempo_Real()) Pon_Fabrica_Fuente_Tiempo_Real(Crea_Fuente);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = Inicia_Protocolos_Comms;
    s.libera_protocolos = Libera_Protocolos_Comms;
    s.libera_tienda = InAppStore::DeleteGlobals;
    s.comunicacion_pon_ventana = TComunicacionGPS::Pon_Ventana;
    s.envia_balizas = Envia_Balizas_Comms;
    s.envia_ruta = Envia_Ruta_Comms;
    s.envia_tracks = Envia_Tracks_Comms;
    s.recibe_tracks = Recibe_Tracks_Comms;
    s.recibe_balizas = Recibe_Balizas_Comms;
    s.recibe_rutas = Recibe_Rutas_Comms;
    s.pregunta_posicion = Pregunta_Posicion_Comms;
    s.info_gps = Info_GPS_Comms;
    s.sentencia_gps = Sentencia_GPS_Comms;
}

void Retira_Servicios_Comms() {
    if (&Servicios_Puertos_Ajustes() == &g_puertos_ajustes) Set_Servicios_Puertos_Ajustes(nullptr);
    if (Fabrica_Fuente_Tiempo_Real() == Crea_Fuente) Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
    TServiciosEngine& s = ServiciosEngine();
    s.crea_lista_protocolos = nullptr;
    s.libera_protocolos = nullptr;
    s.libera_tienda = nullptr;
    s.comunicacion_pon_ventana = nullptr;
    s.envia_balizas = nullptr;
    s.envia_ruta = nullptr;
    s.envia_tracks = nullptr;
    s.recibe_tracks = nullptr;
    s.recibe_balizas = nullptr;
    s.recibe_rutas = nullptr;
    s.pregunta_posicion = nullptr;
    s.info_gps = nullptr;
    s.sentencia_gps = nullptr;
    TComunicacionGPS::Pon_Ventana(nullptr);
}
