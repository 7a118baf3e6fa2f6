// What the moving map needs of the subsystems above the engine: the real-time source threads that
// read the receivers, the live-tracking sender, the sound thread and the guidance phrases. The
// engine cannot link those subsystems, so each is reached through a small interface that they
// install at start-up. The defaults: no real-time source, no sender, a sound thread that records
// what it was asked to play, and no guidance phrases.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "comms/gps/datos_gps.h"

class TControlFlota;
class TEventoGPS;

// ---- real-time sources ----------------------------------------------------------------------------

// One running source thread of the fleet (kinds 0, 1 and 2). It hands every fix of its receiver to
// the fleet on its own thread: TControlFlota::Set_DatosGPSActual, then TControlFlota::Nueva_Posicion
// for a valid fix, then the poster's Envia_Unico(5202, 4, 0).
class IFuenteTiempoReal {
  public:
    virtual ~IFuenteTiempoReal() = default;
    // Starts the thread with the hub's window-message poster.
    virtual void Inicia(TEventoGPS* poster) = 0;
    // Asks the thread to stop and returns once it has ended.
    virtual void Para(int arg) = 0;
    // A copy of the thread's own current fix.
    virtual TDatosGPSActual Fijo_Actual() = 0;
    // The NMEA sentences the thread has read and handled to the end; a source that reads none
    // counts none.
    virtual uint32_t Sentencias_Tratadas() { return 0; }
};

// Null restores the default, which makes no source.
using FabricaFuenteTiempoReal = IFuenteTiempoReal* (*)(int tipo, TControlFlota& flota);
void Pon_Fabrica_Fuente_Tiempo_Real(FabricaFuenteTiempoReal f);
// The installed factory; null for the default.
FabricaFuenteTiempoReal Fabrica_Fuente_Tiempo_Real();
// A new source of the kind feeding the fleet, owned by the caller; null when none is installed.
IFuenteTiempoReal* Crea_Fuente_Tiempo_Real(int tipo, TControlFlota& flota);

// ---- live-tracking sender -------------------------------------------------------------------------

// One position of a batch handed to the sender.
struct TPosicionEnvio {
    int32_t tiempo = 0;    // seconds since 2000-01-01 00:00:00 UTC
    int32_t longitud = 0;  // degrees x 100,000, truncated
    int32_t latitud = 0;   // degrees x 100,000, truncated
    int16_t altitud = 0;   // metres, truncated toward zero
};

class IEnvioPosiciones {
  public:
    virtual ~IEnvioPosiciones() = default;
    virtual bool Ocupado() = 0;
    // False while the sender must not send yet ("GPRS_Sending_Timing" since its last sending).
    virtual bool Listo() = 0;
    // Copies the batch and makes sure the sender runs.
    virtual void Envia(const TPosicionEnvio* posiciones, int n) = 0;
    virtual DString Texto_Pendiente() = 0;
    virtual DString GetEstado() = 0;
    // True once the sender ended with an error, with its error text (may be empty).
    virtual bool Fin_Con_Error(DString& texto) {
        (void)texto;
        return false;
    }
};

// Null restores the default, which makes no sender.
using FabricaEnvioPosiciones = IEnvioPosiciones* (*)();
void Pon_Fabrica_Envio_Posiciones(FabricaEnvioPosiciones f);
// The engine's one sender, made on first use and kept until Libera_Envio_Posiciones; null without a
// factory.
IEnvioPosiciones* Envio_Posiciones();
// The sender as it exists now, without making it.
IEnvioPosiciones* Envio_Posiciones_Existente();
void Libera_Envio_Posiciones();

// ---- sound thread ---------------------------------------------------------------------------------

class ISonidosMovil {
  public:
    virtual ~ISonidosMovil() = default;
    // Queues one sound file.
    virtual void Ejecuta_WAV(const TStringNomFitx& fichero, int a, int b, int c) = 0;
    // Queues a phrase list with a kind and a priority (1 to 3).
    virtual void Encola_WAVs(const Vector<TStringNomFitx>& frases, int tipo, int prioridad) = 0;
    // Mute and volume (0 to 100) of the thread's output.
    virtual bool GetSoundMute() = 0;
    virtual void SetSoundMute(bool mudo) = 0;
    virtual int GetSoundVolume() = 0;
    virtual void SetSoundVolume(int volumen) = 0;
    // Installs the downloaded sound packs into the current sound folder; no sound packs are
    // built, so by default there is nothing to install.
    virtual void Instala_Pack_Sonidos() {}
};

// What the default sound thread was asked to play, in order.
struct TSonidoPedido {
    std::vector<DString> ficheros;
    int tipo = 0;
    int prioridad = 0;
};
// While muted nothing is recorded, as the sound thread plays nothing.
class TSonidosGrabados : public ISonidosMovil {
  public:
    void Ejecuta_WAV(const TStringNomFitx& fichero, int a, int b, int c) override;
    void Encola_WAVs(const Vector<TStringNomFitx>& frases, int tipo, int prioridad) override;
    bool GetSoundMute() override;
    void SetSoundMute(bool mudo) override;
    int GetSoundVolume() override;
    void SetSoundVolume(int volumen) override;
    std::vector<TSonidoPedido> Pedidos();
    // Forgets the requests and restores sound on at full volume.
    void Borra();

  private:
    std::mutex mtx_;
    std::vector<TSonidoPedido> pedidos_;
    bool mudo_ = false;
    int volumen_ = 100;
};

// Null restores the recording default.
void Pon_Sonidos_Movil(ISonidosMovil* s);
ISonidosMovil& Sonidos_Movil();
// The one installed; null while the default records.
ISonidosMovil* Sonidos_Movil_Instalados();
// The recording default (also while another is installed).
TSonidosGrabados& Sonidos_Grabados();

// ---- guidance phrases -----------------------------------------------------------------------------

// The phrase builders of the guidance: each adds its sound files to the list; false when it could
// not add them.
class IFrasesGuia {
  public:
    virtual ~IFrasesGuia() = default;
    virtual bool Anyade_Codigo(Vector<TStringNomFitx>& frases, int codigo, int argumento) = 0;
    virtual bool Anyade_Distancia(Vector<TStringNomFitx>& frases, double metros) = 0;
    virtual bool Anyade_Frase(Vector<TStringNomFitx>& frases, int numero) = 0;
};

// Null (the default): no guidance phrases.
void Pon_Frases_Guia(IFrasesGuia* f);
IFrasesGuia* Frases_Guia();

// ---- lane pictures --------------------------------------------------------------------------------

class TDibIG;

// The sign-post painter's picture of a lane character; it keeps the bitmap.
using FuncionDibujoCarril = TDibIG* (*)(char16_t caracter);
// Null (the default): no lane pictures.
void Pon_Dibujo_Carril(FuncionDibujoCarril f);
// Null when none is installed or the character has none.
TDibIG* Dibujo_Carril(char16_t caracter);
