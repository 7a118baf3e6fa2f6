/*
 * Plays WAV files on one background thread. A request replaces the queue under lock_, sets the
 * repeat flag and signals the event; Run copies the queue under the same lock and plays the copy
 * with the lock free, so callers do not wait for the sound to end. The system thread starts on
 * first use and ends when the destructor raises parar_. Volume comes either from the device or
 * from the settings, as the hardware option says.
 */
#include "routing/sound/thread_pitidos.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "platform/audio/audio.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace {

// Holds no ownership: storing another pointer deletes nothing, so whoever replaces it must delete
// the old object.
std::atomic<TThreadPitidos*> g_thread{nullptr};

constexpr uint32_t kPausaRepeticion = 2000;

bool Hardware() {
    TConfig* c = Config();
    return c && c->Volumen_Hardware.GetValor();
}

bool Mudo() {
    TConfig* c = Config();
    return c && c->Volumen_Mute.GetValor();
}

}  // namespace

// ---- device volume and settings ---------------------------------------------------------------------

void Pon_Volumen_Dispositivo(int p) {
    p = std::clamp(p, 0, 100);
    const uint32_t v = static_cast<uint32_t>(p) * 65535u / 100u;
    plat::Pon_Volumen_Audio(v + v * 65536u);
}

// Reads the low half only, as Pon_Volumen_Dispositivo writes the same level in both; 65535 gives
// 100.
int Volumen_Dispositivo() {
    return static_cast<int>((plat::Volumen_Audio() & 0xFFFFu) * 100u / 65535u);
}

bool GetSoundMute() {
    return Mudo();
}

// Muting silences the device at once. Unmuting sets no level here: without the hardware option,
// Reproduce sets it before the next file that takes a volume.
void SetSoundMute(bool mudo) {
    if (TConfig* c = Config()) c->Volumen_Mute = mudo;
    if (mudo) Pon_Volumen_Dispositivo(0);
}

int GetSoundVolume() {
    if (Hardware()) return Volumen_Dispositivo();
    TConfig* c = Config();
    return c ? c->Volumen.GetValor() : 70;
}

// With the hardware option the device changes at once. Otherwise only the setting does, and
// Reproduce applies it from the next file on.
void SetSoundVolume(int p) {
    if (Hardware()) Pon_Volumen_Dispositivo(p);
    if (TConfig* c = Config()) c->Volumen = p;
}

TThreadPitidos* Thread_Pitidos() {
    return g_thread.load();
}

void Pon_Thread_Pitidos(TThreadPitidos* t) {
    g_thread.store(t);
}

// ---- the thread -------------------------------------------------------------------------------------

TThreadPitidos::TThreadPitidos() : TThreadKVX("TThreadPitidos") {
    running.store(0);
}

TThreadPitidos::~TThreadPitidos() {
    if (arrancado_.load()) {
        // The flag must be up before the signal. The other way round, Run could wake, see no stop
        // and go back to a wait that has no time limit.
        parar_.store(true);
        despierta_.SetEvent();
        // The body polls the stop flag every few milliseconds while it plays; the object is not
        // touched by the system thread once 'running' is clear.
        while (Running()) plat::Duerme(1);
    }
    {
        TCriticalSectionKVXEntra entra(lock_);
        cola_.Vacia();
    }
    // Comes after the thread has ended, because a file from this folder might still be playing.
    // The folder is removed only if its name was ever worked out.
    if (temporal_calculado_ && !temporal_.IsEmpty()) TFitxUtils::Borra_Carpetas_Split(temporal_);
}

// A percentage of a percentage, rounded down: general 80 with voices at 50 gives 40. Types without
// a setting of their own use the general volume, and without a configuration it is 70.
int TThreadPitidos::GetVolumenTipo(int tipo) {
    TConfig* c = Config();
    if (!c) return 70;
    const int general = c->Volumen.GetValor();
    switch (tipo) {
        case kWavClick:
            return general * c->Volumen_Clicks.GetValor() / 100;
        case kWavVoz:
            return general * c->Volumen_Voces.GetValor() / 100;
        case kWavAlarma:
            return general * c->Volumen_Alarmas.GetValor() / 100;
        default:
            return general;
    }
}

// Worked out once and then kept, so a later change of the data folder has no effect on this
// object. It is "sounds/temp" under the data folder, or "symbols/temp" under the application data
// when there is none. It takes lock_ itself, and Ejecuta_WAV calls it before taking that lock.
TStringNomFitx TThreadPitidos::Carpeta_Temporal() const {
    TCriticalSectionKVXEntra entra(lock_);
    if (!temporal_calculado_) {
        TConfig* c = Config();
        const DString datos = c ? c->Dir_Datos(0) : DString("");
        TStringNomFitx t;
        if (!datos.IsEmpty()) {
            t.Set_nom_total(datos);
            t.cd("sounds", false);
        } else {
            t.Set_Path_AppData();
            t.cd("symbols", false);
        }
        t.cd("temp", false);
        temporal_ = t;
        temporal_calculado_ = true;
    }
    return temporal_;
}

// Callers hold lock_, which keeps two first requests from both starting the thread. If the start
// fails the flag stays down and the next request tries again.
void TThreadPitidos::Arranca_Si_Hace_Falta() {
    if (arrancado_.load()) return;
    if (Start()) {
        SetPrioridad(4);
        arrancado_.store(true);
    }
}

int TThreadPitidos::Ejecuta_WAV(const TStringNomFitx& fichero, int repite, int tipo, int prioridad) {
    if (!std::strstr(fichero.nom_total(), "soundButton.wav")) {
        DString l("*** Ejecuta_WAV ");
        l << fichero.nom_fitx_ext();
        RegistraComun(l.c_str(), true);
    }
    TStringNomFitx nombre(fichero);
    // A member of a mounted container is copied out, into a folder only this user can read.
    TVirtualFatMultipleFiles* hook = TFicheroKVX::GetContainerHook();
    if (hook && !nombre.npath().IsEmpty() && hook->Smell(nombre.npath().c_str())) {
        const TStringNomFitx carpeta = Carpeta_Temporal();
        TStringNomFitx marca;
        marca.Set_Path_y_Fitx(carpeta.nom_total(), "x");
        TFitxUtils::Crea_Directorio(marca, true);
        ::chmod(plat::Ruta_Sistema(carpeta.nom_total()).c_str(), 0700);
        TFitxUtils::Extrae_Miembro(nombre, carpeta.nom_total());
    }
    // The mute is tested after the extraction, so a container member is copied out even when
    // nothing will play. The result is 1 either way.
    if (Mudo()) return 1;
    TWavConTipo w;
    w.fichero = nombre;
    w.tipo = tipo;
    w.prioridad = prioridad;
    TCriticalSectionKVXEntra entra(lock_);
    // Replaces what was waiting but does not cut the file being played, since Run works on its own
    // copy.
    cola_.Vacia();
    cola_.Anyade(w);
    repite_.store(repite != 0);
    Arranca_Si_Hace_Falta();
    // Signalled last, so that the thread wakes to a complete queue and the right repeat flag.
    despierta_.SetEvent();
    return 1;
}

// The list plays from index 0 up, whatever the log text suggests. When muted or given an empty
// list, the earlier queue and its repeat flag are left untouched.
int TThreadPitidos::Ejecuta_WAVs(const Vector<TStringNomFitx>& ficheros, int repite, int tipo, int prioridad) {
    RegistraComun("*** Ejecuta_WAVs (salen al reves):", true);
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        DString l("  >>>>>>> ");
        l << ficheros[i].nom_fitx_ext();
        RegistraComun(l.c_str(), true);
    }
    if (!Mudo() && ficheros.Num_Elem() > 0) {
        // Built before taking the lock, so that lock_ is held only for the exchange of queues.
        Vector<TWavConTipo> lista(ficheros.Num_Elem(), 10);
        for (int i = 0; i < ficheros.Num_Elem(); ++i) {
            TWavConTipo w;
            w.fichero = ficheros[i];
            w.tipo = tipo;
            w.prioridad = prioridad;
            lista.Anyade(w);
        }
        TCriticalSectionKVXEntra entra(lock_);
        cola_.Vacia();
        for (int i = 0; i < lista.Num_Elem(); ++i) cola_.Anyade(lista[i]);
        repite_.store(repite != 0);
        Arranca_Si_Hace_Falta();
        despierta_.SetEvent();
    }
    RegistraComun("*** Ejecuta_WAVs (salen al reves) }}}}", true);
    return 1;
}

TStringNomFitx TThreadPitidos::Fichero_Estado_GPS(int estado) {
    static const char* const kNombres[] = {"posokgps", "conngps", "discgps", "noposgps", "errorgps"};
    TStringNomFitx f;
    // Outside 1 to 5 the name stays empty, which Ejecuta_WAV_EstadoGPS takes as nothing to play.
    // The test also guards the table index below.
    if (estado < 1 || estado > 5) return f;
    TConfig* c = Config();
    const int idioma = c ? c->num_idioma.GetValor() : -1;
    std::string hoja = kNombres[estado - 1];
    // Languages 1 and 8 take the "_es" files and the others "_en", as does a missing configuration
    // with its -1. State 3 with language 8 gives "discgps_es.wav".
    hoja += (idioma == 1 || idioma == 8) ? "_es.wav" : "_en.wav";
    std::string carpeta = plat::Carpeta_Programa();
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    carpeta += "symbols/sounds";
    f.Set_Path_y_Fitx(carpeta.c_str(), hoja.c_str());
    return f;
}

void TThreadPitidos::Ejecuta_WAV_EstadoGPS(int estado) {
    {
        // The time is noted even if the sound is muted or its file is missing. The inner block
        // frees lock_ before Ejecuta_WAV, which takes it again.
        TCriticalSectionKVXEntra entra(lock_);
        ultimo_estado_gps_.Set_Ahora();
    }
    const TStringNomFitx f = Fichero_Estado_GPS(estado);
    if (!f.IsEmpty() && TFitxUtils::Existe_Fichero(f)) Ejecuta_WAV(f, 0, kWavGeneral, 3);
}

TTempsUTC TThreadPitidos::Hora_Ultimo_EstadoGPS() const {
    TCriticalSectionKVXEntra entra(lock_);
    return ultimo_estado_gps_;
}

void TThreadPitidos::PlayVarioStart(double valor, int a, int b) {
    const double antes = vario_valor_.exchange(valor);
    vario_a_.store(a);
    vario_b_.store(b);
    {
        TCriticalSectionKVXEntra entra(lock_);
        Arranca_Si_Hace_Falta();
    }
    if (antes < 1.0) despierta_.SetEvent();
}

void TThreadPitidos::PlayVarioStop() {
    vario_valor_.store(0.0);
    // Ends a repeating list too, though not in mid-round: Run looks at the flag only between
    // rounds.
    repite_.store(false);
}

void TThreadPitidos::Reproduce(const Vector<TWavConTipo>& lista) {
    for (int i = 0; i < lista.Num_Elem() && !parar_.load(); ++i) {
        const TWavConTipo& w = lista[i];
        // Set before each file because one list may mix types, and read at that moment so that a
        // changed setting reaches the next file. With the hardware option the device level is left
        // as it is.
        if (!Hardware() && w.tipo != kWavSinVolumen) Pon_Volumen_Dispositivo(GetVolumenTipo(w.tipo));
        plat::Reproduce_WAV(plat::Ruta_Sistema(w.fichero.nom_total()).c_str(), &parar_);
    }
}

int TThreadPitidos::Run() {
    while (!parar_.load()) {
        despierta_.WaitForSingleObject(0xFFFFFFFFu);
        if (parar_.load()) break;
        Vector<TWavConTipo> lista(10, 10);
        {
            // The lock covers the copy only; held during playback, it would block each new request
            // until the sound ended.
            TCriticalSectionKVXEntra entra(lock_);
            for (int i = 0; i < cola_.Num_Elem(); ++i) lista.Anyade(cola_[i]);
        }
        Reproduce(lista);
        // Repeats the copy taken above. A new request without repeat lowers repite_, which ends
        // this loop, and its signal then brings Run round to the new queue.
        while (repite_.load() && !parar_.load()) {
            plat::Espera_Audio(kPausaRepeticion, &parar_);
            // Both flags are tested again because either may have changed during the pause.
            if (parar_.load() || !repite_.load()) break;
            Reproduce(lista);
        }
    }
    terminado_.store(true);
    return 0;
}
