// A GPS protocol that a data plug-in declares: the engine's protocol operations mapped onto the
// plug-in's "QuorvPlugIn_GPS_*" entries (maps/plugins/plugin_abi.h), its records turned into
// waypoints, routes, tracks and fixes, and the engine's serial port lent to it through a read and a
// write callback. One object per declared protocol, in the catalogue after the built-in ones.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "comms/gps/protocolo_nmea.h"
#include "maps/plugins/plugin_abi.h"

class TFormatMapaPlugIn;

class TProtocolo_Externo : public TProtocolo {
  public:
    // "display name|protocol id"; the plug-in is the loaded one that declares the id.
    explicit TProtocolo_Externo(const char* descriptor);
    ~TProtocolo_Externo() override;

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    void Desconecta() override;
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool, int,
                    TErrorPr& error) override;
    void Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool,
                       int indice) override;
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Track(TContextoComm&, IListaTracksGPS&, TPuertoCom&) override {}
    void Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) override;
    void Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Apaga_GPS(TPuertoCom&) override { throw TErrorPr(0, "NOP", ""); }
    void Envia_Baliza(TPuertoCom&, const DString&, const TPuntoCoord&) override {
        throw TErrorPr(0, "NOP", "");
    }
    bool Envia_Punto(TPuertoCom&, const TDatosGPSActual&) override { return false; }
    void Borra_Tracks(TPuertoCom&) override { Borra(QUORV_GPS_TRACKS); }
    void Borra_Balizas(TPuertoCom&) override { Borra(QUORV_GPS_BALIZAS); }
    void Borra_Rutas(TPuertoCom&) override { Borra(QUORV_GPS_RUTAS); }
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    int Max_Elementos() override { return -1; }
    bool Admite_USB() override { return false; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    bool Reservada_D() override { return false; }
    void Lista_Tracks(TPuertoCom& port, TVectorTracksDisp& lista) override;

    bool Usa_Puerto_Serie() override { return Capacidad(0); }
    bool Admite_Info_GPS(TPuertoCom*, int) override { return Capacidad(1); }
    bool Admite_Recibir_Tracks(TPuertoCom*, int) override { return Capacidad(2); }
    bool Admite_Recibir_Rutas(TPuertoCom*, int) override { return Capacidad(3); }
    bool Admite_Recibir_Balizas(TPuertoCom*, int) override { return Capacidad(4); }
    bool Admite_Enviar_Track(TPuertoCom*, int) override { return Capacidad(5); }
    bool Admite_Enviar_Rutas(TPuertoCom*, int) override { return Capacidad(6); }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return Capacidad(7); }
    bool Admite_Borrar_Tracks(TPuertoCom*, int) override { return Capacidad(8); }
    bool Admite_Borrar_Rutas(TPuertoCom*, int) override { return Capacidad(9); }
    bool Admite_Borrar_Balizas(TPuertoCom*, int) override { return Capacidad(10); }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return Capacidad(11); }

    const DString& Id_Protocolo() const { return id_; }
    TFormatMapaPlugIn* PlugIn() const { return plugin_; }

    // The callbacks lent to the plug-in (the open record's escribe and lee).
    static int32_t Escribe_Callback(TPuertoGPSPlugIn* p, const uint8_t* datos, int32_t n);
    static int32_t Lee_Callback(TPuertoGPSPlugIn* p, int32_t timeout_ms, uint8_t* buffer, int32_t maximo);

  private:
    // The capability record, fetched from the plug-in on the first question.
    const TDatosProtocoloGPSPlugIn& Capacidades();
    bool Capacidad(int i) { return Capacidades().flags[i] != 0; }
    intptr_t Handle();
    void Borra(int tipo);
    void Guarda_Balizas(IListaBalizasGPS& balizas, int tipo);

    DString id_;
    TFormatMapaPlugIn* plugin_ = nullptr;
    std::mutex mtx_;
    std::unique_ptr<TDatosProtocoloGPSPlugIn> capacidades_;
    // The open source: its record is the handle's port while it is open.
    std::unique_ptr<TPuertoGPSPlugIn> apertura_;
    intptr_t handle_ = 0;
};

// Texts behind plug-in pointers are read at most this long.
constexpr size_t kMaxTextoPlugInGPS = 4096;
// Real-time answers of 2 ("ask again") taken at most this many times.
constexpr int kMaxRepeticionesTiempoReal = 1000;
