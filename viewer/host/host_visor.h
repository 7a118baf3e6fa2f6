// THostVisor: the headless map page and map gadget. It runs the engine through the engine's host
// with the map viewer installed, answers the callbacks the map page answers (Invalidate, the message
// box by its style, the CPU-load mode), tells the viewer where the mobile is drawn as the map gadget
// does, hands the real-time messages to the viewer, beats the timer and paints the view into its
// RGB565 frame, which it writes as PNG through the picture plug-in. Zelnor, the tests and the
// benchmark share it.
//
// Replaying an NMEA log: each sentence enters as the external channel's do (LeeNuevoPunto_NMEA);
// with the host's clock the tick and UTC clocks step by the sentences' times, so that a drive takes
// seconds and gives the same frames each run.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "engine/host/host_engine.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"

class TVisor_QuorvGPSPocket;

class THostVisor {
  public:
    // The frame's size; the car position text of the skin ("x;y;x;y": portrait, then landscape, in
    // percent of the view).
    explicit THostVisor(int ancho = 800, int alto = 480, const char* posicion_coche = "50;50;50;50");
    ~THostVisor();
    THostVisor(const THostVisor&) = delete;
    THostVisor& operator=(const THostVisor&) = delete;

    // The whole start-up with the viewer; false with the message the caller shows.
    bool Arranca(DString& error);
    void Cierra();

    THostEngine& Engine() { return engine_; }
    TVisor_QuorvGPSPocket* Visor() const;

    // The host's clock: from now on the tick and UTC clocks are the host's, at the given UTC time
    // (milliseconds since 1970); Avanza moves both on. Quita_Reloj gives the system's back.
    void Pon_Reloj(int64_t utc_ms);
    void Avanza_Reloj(uint32_t ms);
    void Quita_Reloj();

    // Every message queued for the main window, dispatched; the paints it asks for included.
    void Procesa_Mensajes();
    // One timer beat of the engine.
    void Latido();
    // Paints the view into the frame now.
    void Pinta();
    int Frames_Pintados() const { return frames_; }
    // The frame: RGB565, top row first.
    TDibIGrasterizable& Frame() { return frame_; }
    uint16_t Pixel(int x, int y) const;
    bool Guarda_PNG(const std::string& fichero, DString& error);

    // The CPU-load mode as the viewer last reported it.
    bool CPU100() const { return cpu100_; }
    // The message boxes shown: "title: text" each, answered by their style.
    const std::vector<std::string>& Cajas() const { return cajas_; }
    static int Respuesta_Caja(int estilo);

    // The points where the mobile is drawn, as the map gadget computes them.
    void Posicion_Movil(TPointIG& primero, TPointIG& posicion) const;

    // Replays an NMEA log: one fix per distinct sentence time; after each fix the messages are
    // processed, the timer beats and the view is painted, then por_frame (when given) sees the frame
    // number (from 1). False with the reason when the file cannot be read.
    bool Reproduce_NMEA(const std::string& fichero, const std::function<void(int)>& por_frame,
                        DString& error);

  private:
    static bool Proc_Previo(void* dato, uint32_t mensaje, intptr_t p1, intptr_t p2);
    void Registra_Callbacks();
    void Coloca_Movil();

    int ancho_, alto_;
    std::string posicion_coche_;
    THostEngine engine_;
    bool visor_propio_ = false;
    TDibIGrasterizable frame_;
    IDC dc_;
    bool cpu100_ = false;
    int frames_ = 0;
    std::vector<std::string> cajas_;
};
