/*
 * Joins the engine's sound and guidance hooks to the sound thread and the word tables. The
 * adapters hold no state: they ask for the current thread at each call and do nothing when there
 * is none. Installing creates the thread object and registers the hooks; withdrawing deletes the
 * thread and clears the sound and phrase hooks only where they are still the ones from here.
 */
#include "routing/sound/servicios_sonido.h"

#include "comms/gps/sonidos_gps.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/servicios_movil.h"
#include "graphics/icons/dib_ig_mask.h"
#include "platform/audio/audio.h"
#include "platform/files.h"
#include "routing/guidance/carriles.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/sound/pack_sonidos.h"
#include "routing/sound/thread_pitidos.h"

namespace {

// The moving map's and the viewer's sounds through the thread; without a thread (after the engine's
// close) nothing plays.
class TSonidosThread : public ISonidosMovil {
  public:
    void Ejecuta_WAV(const TStringNomFitx& fichero, int repite, int tipo, int prioridad) override {
        if (TThreadPitidos* t = Thread_Pitidos()) t->Ejecuta_WAV(fichero, repite, tipo, prioridad);
    }
    // The phrases go as one list, so they are played one after another, and are not repeated.
    void Encola_WAVs(const Vector<TStringNomFitx>& frases, int tipo, int prioridad) override {
        if (TThreadPitidos* t = Thread_Pitidos()) t->Ejecuta_WAVs(frases, 0, tipo, prioridad);
    }
    // The leading :: is needed in these methods: without it each would call itself without end.
    bool GetSoundMute() override { return ::GetSoundMute(); }
    void SetSoundMute(bool mudo) override { ::SetSoundMute(mudo); }
    int GetSoundVolume() override { return ::GetSoundVolume(); }
    void SetSoundVolume(int volumen) override { ::SetSoundVolume(volumen); }
    void Instala_Pack_Sonidos() override { ::Instala_Pack_Sonidos(); }
};

class TFrasesGuiaVoz : public IFrasesGuia {
  public:
    bool Anyade_Codigo(Vector<TStringNomFitx>& frases, int codigo, int segundo) override {
        return Palabras_Maniobra(codigo, frases, segundo);
    }
    bool Anyade_Distancia(Vector<TStringNomFitx>& frases, double metros) override {
        return Palabras_Distancia(metros, frases);
    }
    // Adds the word only when the number has one; otherwise the phrase list is left as it was and
    // the result is false.
    bool Anyade_Frase(Vector<TStringNomFitx>& frases, int numero) override {
        TStringNomFitx f;
        if (!Palabra_Maniobra(numero, f)) return false;
        frases.Anyade(f);
        return true;
    }
};

TSonidosThread g_sonidos;
TFrasesGuiaVoz g_frases;

// The picture is handed out by pointer into the picture and mask pair, so the caller must not free
// it.
TDibIG* Dibujo_Carril_Guia(char16_t c) {
    TDibIGyMask* i = GetDibLaneInfoChar(c);
    return i ? &i->Dib() : nullptr;
}

// The state sounds by their numbers; the receiver's beep is the click of the sounds folder.
void Sonido_GPS_Thread(int sonido) {
    TThreadPitidos* t = Thread_Pitidos();
    if (!t) return;
    // Both ends of the range are included; any other number falls through to the click.
    if (sonido >= kSonidoPosicionOk && sonido <= kSonidoErrorGPS) {
        t->Ejecuta_WAV_EstadoGPS(sonido);
        return;
    }
    std::string carpeta = plat::Carpeta_Programa();
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    TStringNomFitx f;
    f.Set_Path_y_Fitx((carpeta + "symbols/sounds").c_str(), "soundClick.wav");
    t->Ejecuta_WAV(f, 0, kWavGeneral, 3);
}

// The global pointer is cleared before the delete, so that later callers find no thread. The
// destructor waits for playback to stop. A second call finds null and does nothing.
void Libera_Sonidos() {
    TThreadPitidos* t = Thread_Pitidos();
    Pon_Thread_Pitidos(nullptr);
    delete t;
}

}  // namespace

void Instala_Servicios_Sonido(bool sin_dispositivo) {
    // The sink is chosen before the thread object exists, so no sound can reach a real device
    // first.
    if (sin_dispositivo) plat::Pon_Salida_Audio(plat::TSalidaAudio::kNula);
    // Only the object is made here; its system thread starts with the first request.
    if (!Thread_Pitidos()) Pon_Thread_Pitidos(new TThreadPitidos());
    if (!Sonidos_Movil_Instalados()) Pon_Sonidos_Movil(&g_sonidos);
    Pon_Frases_Guia(&g_frases);
    Pon_Dibujo_Carril(Dibujo_Carril_Guia);
    Set_Sonido_GPS(Sonido_GPS_Thread);
    ServiciosEngine().libera_sonidos = Libera_Sonidos;
}

void Retira_Servicios_Sonido() {
    Libera_Sonidos();
    // The address comparison leaves in place a sound service that somebody else installed.
    if (&Sonidos_Movil() == &g_sonidos) Pon_Sonidos_Movil(nullptr);
    if (Frases_Guia() == &g_frases) Pon_Frases_Guia(nullptr);
    Pon_Dibujo_Carril(nullptr);
    Set_Sonido_GPS(nullptr);
    if (ServiciosEngine().libera_sonidos == Libera_Sonidos) ServiciosEngine().libera_sonidos = nullptr;
}
