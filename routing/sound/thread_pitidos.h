// The one sound thread of the process. Callers queue a file or an ordered list with a sound kind and
// return at once; the thread sets the device volume of the kind and plays the files one after the
// other. The queue holds only the latest request: a new one replaces what has not been copied yet.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/threads/critical_section.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"

// The sound kind, which decides the volume.
enum TEnumTipoWav : int {
    kWavGeneral = 0,
    kWavClick = 1,
    kWavVoz = 2,
    kWavAlarma = 3,
    kWavSinVolumen = 9,  // leaves the device volume alone
};

struct TWavConTipo {
    TStringNomFitx fichero;
    int tipo = kWavGeneral;
    int prioridad = 3;  // stored, not used
};

// The wave-out device the thread holds for its lifetime; playback itself goes by file name.
class TWave {
  public:
    TWave() = default;
    ~TWave() = default;
    TWave(const TWave&) = delete;
    TWave& operator=(const TWave&) = delete;
};

class TThreadPitidos : public TThreadKVX {
  public:
    TThreadPitidos();
    // Sets the stop flag, wakes the thread and waits for it to end: the playing file stops within
    // one poll of the output.
    ~TThreadPitidos() override;

    int Run() override;

    // Queues one file (a member of a mounted container is copied out first); result 1.
    int Ejecuta_WAV(const TStringNomFitx& fichero, int repite, int tipo, int prioridad);
    // Queues an ordered list; result 1.
    int Ejecuta_WAVs(const Vector<TStringNomFitx>& ficheros, int repite, int tipo, int prioridad);
    // The GPS state sound 1 to 5 of "symbols/sounds" in the program folder, "_es" or "_en" by
    // language; a missing file is skipped.
    void Ejecuta_WAV_EstadoGPS(int estado);
    // The vario tone's parameters; a start after a value below 1 plays the current list again.
    void PlayVarioStart(double valor, int a, int b);
    void PlayVarioStop();

    // The kind's volume in percent from the settings.
    static int GetVolumenTipo(int tipo);

    // The temporary folder for copies out of containers ("" until first needed).
    TStringNomFitx Carpeta_Temporal() const;
    // The file of a GPS state, whether or not it exists.
    static TStringNomFitx Fichero_Estado_GPS(int estado);
    TTempsUTC Hora_Ultimo_EstadoGPS() const;
    bool Arrancado() const { return arrancado_.load(); }
    bool Repitiendo() const { return repite_.load(); }

  private:
    void Arranca_Si_Hace_Falta();
    void Reproduce(const Vector<TWavConTipo>& lista);

    mutable TCriticalSectionKVX lock_;
    Vector<TWavConTipo> cola_{10, 10};
    std::atomic<bool> repite_{false};
    std::atomic<bool> arrancado_{false};
    std::atomic<bool> parar_{false};
    std::atomic<bool> terminado_{false};
    std::atomic<double> vario_valor_{0.0};
    std::atomic<int> vario_a_{0};
    std::atomic<int> vario_b_{0};
    TTempsUTC ultimo_estado_gps_;
    TEventKVX despierta_;
    TWave wave_;
    mutable TStringNomFitx temporal_;
    mutable bool temporal_calculado_ = false;
};

// Device volume in percent, both channels (clamped to 0..100).
void Pon_Volumen_Dispositivo(int porcentaje);
// The left channel in percent.
int Volumen_Dispositivo();

// The engine interface's sound settings.
bool GetSoundMute();
void SetSoundMute(bool mudo);
int GetSoundVolume();
void SetSoundVolume(int porcentaje);

// The process's thread: made by Instala_Servicios_Sonido, null outside.
TThreadPitidos* Thread_Pitidos();
void Pon_Thread_Pitidos(TThreadPitidos* t);
