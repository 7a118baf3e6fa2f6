// The worker behind the moving map: for one connection slot it connects the slot's protocol, asks
// the receiver for the current fix again and again, hands every valid fix to the fleet, tells the
// main window through message 5202 that new data is there or that the connection failed, and plays
// the GPS state sounds.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/monitors/monitor_proc.h"
#include "base/threads/thread_kvx.h"
#include "comms/gps/protocolo.h"

// What the thread needs of the fleet (the engine's TControlFlota implements it). Without a fleet
// the fixes go nowhere.
class IFlotaGPS {
  public:
    virtual ~IFlotaGPS() = default;
    // The slot's current fix (valid or not).
    virtual void Set_DatosGPSActual(int slot, const TDatosGPSActual& fijo) = 0;
    // A valid fix into the slot's intake; whether the moving map changed.
    virtual bool Anyade_DatosGPS(int slot, const TDatosGPSActual& fijo) = 0;
};

// The record of an error notice (message 5202, parameter 1, this record as second parameter): made
// by the thread, freed by the receiver with Libera_Aviso_Error, or by the thread when the post fails.
struct TAvisoErrorGPS {
    int32_t slot = 0;
    int32_t valor = 1;
    DString texto;
};
void Libera_Aviso_Error(intptr_t aviso);

class TThreadTiempoReal : public TThreadKVX {
  public:
    TThreadTiempoReal(int slot, IFlotaGPS* flota);
    ~TThreadTiempoReal() override;

    void Inicia(TEventoGPS* poster);
    // Stops the thread; waits at most 10 s for it (scaled with the pauses of the ports).
    void Para(bool mantiene_conexion);
    int Run() override;
    void Parate() override { terminado_.store(true); }

    void Avisa_Nuevos_Datos();
    void Avisa_Error(const char* texto);
    bool Usa_Navegacion_Estatica() const;

    bool Terminado() const { return terminado_.load(); }
    int Actividad() const { return actividad_.load(); }
    // The NMEA sentences read from the port and handled to the end (fix delivered, notice posted).
    uint32_t Sentencias_Tratadas() const { return port_.sentencias_tratadas.load(); }
    // A copy of the current fix.
    TDatosGPSActual Fijo_Actual();
    DString Ultimo_Error();

  private:
    bool Lee_Datos(TListaDatosGPS& lista, TInformeComm& informe);
    void Entrega_Datos(TListaDatosGPS& lista);
    void Pon_Fijo_Actual(const TDatosGPSActual& f);
    void Sonidos_Estado(const TDatosGPSActual& antes, const TDatosGPSActual& ahora);
    bool Parar() { return monitor_.HayStop(); }

    std::mutex mtx_;
    TDatosGPSActual fijo_;
    TMonitorProc monitor_;
    std::atomic<int> actividad_{0};
    DString ultimo_error_;
    int slot_;
    TPuertoCom port_;
    TEventoGPS* poster_ = nullptr;
    TProtocolo* protocolo_ = nullptr;
    IFlotaGPS* flota_;
    double ultimo_aviso_ = 0;
    std::atomic<bool> terminado_{false};
    std::atomic<bool> mantiene_{false};
    // The data state that a protocol retrying the connection sets to 0.
    int estado_conexion_ = 2;
};

// Whether the moving map records its track ("GravarTrack_MovingMap").
bool Grabar_Track_MovingMap();
