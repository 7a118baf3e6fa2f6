/*
 * Runs the engine with a map viewer that paints into a memory frame, and replays NMEA logs through
 * it. Arranca must succeed first: it sets up the frame, the viewer, the engine and the callbacks,
 * and Cierra takes them down. Window messages pass through Proc_Previo, which feeds the viewer and
 * turns paint requests into Pinta. Reproduce_NMEA groups sentences by their time and, after each
 * group, runs the messages, the timer beat and a paint. The clock values are global to the
 * process, so hosts share them.
 */
#include "viewer/host/host_visor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/services/servicios.h"
#include "comms/gps/error_pr.h"
#include "comms/gps/mensaje_nmea.h"
#include "engine/interfaz/engine_interface.h"
#include "graphics/pictures/dib_format.h"
#include "platform/caja_mensaje.h"
#include "platform/calendario.h"
#include "platform/clock.h"
#include "platform/window/ventana_ui.h"
#include "viewer/visor/visor_inicio.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The host's clock: ticks and UTC milliseconds, moved on only by the host.
std::atomic<int64_t> g_tick{0};
std::atomic<int64_t> g_utc{0};
uint64_t Tick_Host() {
    return static_cast<uint64_t>(g_tick.load());
}
int64_t UTC_Host() {
    return g_utc.load();
}

THostVisor* Host(void* c) {
    return static_cast<THostVisor*>(c);
}

// "hhmmss[.ss]" into milliseconds of the day; -1 when malformed.
int64_t Ms_Del_Dia(const std::string& t) {
    // "123519.50" gives 45319 s and a half, that is 45319500. Second 60 is accepted, as a leap
    // second has it.
    if (t.size() < 6) return -1;
    for (int i = 0; i < 6; ++i)
        if (t[i] < '0' || t[i] > '9') return -1;
    const int h = (t[0] - '0') * 10 + (t[1] - '0'), m = (t[2] - '0') * 10 + (t[3] - '0'),
              s = (t[4] - '0') * 10 + (t[5] - '0');
    if (h > 23 || m > 59 || s > 60) return -1;
    double frac = 0;
    // The text is read from the point on, so ".50" becomes 0.5; the 0.5 added below rounds to the
    // nearest millisecond.
    if (t.size() > 6 && t[6] == '.') frac = std::atof(t.c_str() + 6);
    return ((h * 60 + m) * 60 + s) * 1000LL + static_cast<int64_t>(frac * 1000 + 0.5);
}

// "ddmmyy" of an RMC sentence into days since 1970; -1 when malformed.
int64_t Dias_1970(const std::string& d) {
    if (d.size() != 6) return -1;
    for (char c : d)
        if (c < '0' || c > '9') return -1;
    const int dia = (d[0] - '0') * 10 + (d[1] - '0'), mes = (d[2] - '0') * 10 + (d[3] - '0');
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31) return -1;
    // The two year digits always fall in 2000 to 2099: "150624" is 15 June 2024.
    return plat::Dias_Desde_1970(2000 + (d[4] - '0') * 10 + (d[5] - '0'), mes, dia);
}

}  // namespace

THostVisor::THostVisor(int ancho, int alto, const char* posicion_coche)
    : ancho_(ancho), alto_(alto), posicion_coche_(posicion_coche ? posicion_coche : "") {}

THostVisor::~THostVisor() {
    Cierra();
}

TVisor_QuorvGPSPocket* THostVisor::Visor() const {
    return Visor_Actual();
}

bool THostVisor::Arranca(DString& error) {
    // A second call on a running engine succeeds without setting anything up again.
    if (engine_.Engine()) return true;
    if (!frame_.Crea(ancho_, alto_)) {
        error = "Error: no frame of that size";
        return false;
    }
    // The context stays bound to the frame until Cierra, which is why Pinta can draw without
    // opening a paint of its own.
    dc_.BeginPaint(frame_);
    dc_.SetViewSize(static_cast<float>(ancho_), static_cast<float>(alto_));
    // The viewer, its size and the message hook must be in place before the engine starts. If the
    // start fails, visor_propio_ still tells Cierra that there is a viewer to remove.
    Instala_Visor();
    visor_propio_ = true;
    engine_.Pon_Tamanyo_Visor(static_cast<uint32_t>(sizeof(TVisor_QuorvGPSPocket)));
    engine_.Pon_Proc_Previo(Proc_Previo, this);
    if (!engine_.Arranca(error)) return false;
    if (!Visor()) {
        error = "Error: the engine made no map viewer";
        return false;
    }
    Registra_Callbacks();
    // The mobile's position is set before the first paint, so that this paint already uses it.
    Coloca_Movil();
    // The page shows the view once: from then on the view knows its size.
    Pinta();
    return true;
}

void THostVisor::Cierra() {
    // The engine closes while the hook and the viewer are still installed, and they go only
    // afterwards. Clearing visor_propio_ keeps a second call, such as the destructor's after an
    // explicit one, from removing a viewer twice.
    engine_.Cierra();
    engine_.Pon_Proc_Previo(nullptr, nullptr);
    if (visor_propio_) Retira_Visor();
    visor_propio_ = false;
    if (dc_.UsandoPilaPaint()) dc_.EndPaint();
    Quita_Reloj();
}

void THostVisor::Registra_Callbacks() {
    // Each callback receives this host as its context pointer, so the host must stay at its
    // address while the engine runs; copying is disabled for the class.
    TQuorvGPSEngineInterface& e = *engine_.Engine();
    e.SetCallbackInvalidate(
        [](void* c, bool inmediato) {
            plat::TVentanaUI* v = Host(c)->Engine().Ventana();
            if (!v) return;
            v->Invalida();
            // An immediate request paints now; otherwise the paint waits until Procesa_Mensajes
            // delivers it.
            if (inmediato) v->Actualiza();
        },
        this);
    e.SetCallbackMessageBox(
        [](void* c, const char* texto, const char* titulo, int estilo, int, TCallbackQuorv*) {
            std::string linea = titulo ? titulo : "";
            linea += ": ";
            linea += texto ? texto : "";
            Host(c)->cajas_.push_back(linea);
            return Respuesta_Caja(estilo);
        },
        this);
    e.SetCallBackCPU100mode([](void* c, bool activo) { Host(c)->cpu100_ = activo; }, this);
}

int THostVisor::Respuesta_Caja(int estilo) {
    // A question is answered the way that changes nothing: no, or cancel.
    switch (estilo & 0xF) {
        case plat::kMB_OKCANCEL:
        case plat::kMB_YESNOCANCEL:
        case plat::kMB_RETRYCANCEL:
            return plat::kIDCANCEL;
        case plat::kMB_ABORTRETRYIGNORE:
            return plat::kIDABORT;
        case plat::kMB_YESNO:
            return plat::kIDNO;
        default:
            return plat::kIDOK;
    }
}

void THostVisor::Posicion_Movil(TPointIG& primero, TPointIG& posicion) const {
    posicion = TPointIG(0, 0);
    int v[4];
    int n = 0;
    const char* p = posicion_coche_.c_str();
    // The loop counts up to five numbers but stores four, so a text with a fifth number ends with
    // n = 5 and is refused like one with too few. A refused text leaves the position at (0, 0).
    while (*p && n < 5) {
        char* fin = nullptr;
        const long x = std::strtol(p, &fin, 10);
        if (fin == p) break;
        if (n < 4) v[n] = static_cast<int>(x);
        ++n;
        p = *fin == ';' ? fin + 1 : fin;
        if (*fin != ';') break;
    }
    if (n == 4) {
        // With "50;75;30;60" and an 800 x 480 view, the landscape pair 30;60 gives (240, 288). The
        // first point keeps that x but takes half the height, giving (240, 240).
        const bool apaisada = ancho_ > alto_;
        const int x = apaisada ? v[2] : v[0], y = apaisada ? v[3] : v[1];
        posicion = TPointIG(x * ancho_ / 100, y * alto_ / 100);
    }
    primero = TPointIG(posicion.x, alto_ / 2);
}

void THostVisor::Coloca_Movil() {
    TPointIG primero, posicion;
    Posicion_Movil(primero, posicion);
    if (TVisor_QuorvGPSPocket* v = Visor()) v->SetPixelPosMobile(primero, posicion);
}

bool THostVisor::Proc_Previo(void* dato, uint32_t mensaje, intptr_t p1, intptr_t p2) {
    THostVisor* h = Host(dato);
    TVisor_QuorvGPSPocket* v = h->Visor();
    // Without a viewer no message is taken here. Otherwise true is returned for the three kinds
    // dealt with below and false for the rest.
    if (!v) return false;
    if (mensaje == static_cast<uint32_t>(kMsgTiempoReal)) {
        v->Mensaje_Tiempo_Real(static_cast<int>(p1), reinterpret_cast<void*>(p2));
        return true;
    }
    if (mensaje == kMsgPeticionVisor) {
        Atiende_Peticion_Visor(p1);
        return true;
    }
    if (mensaje == plat::WM_PAINT) {
        h->Pinta();
        return true;
    }
    return false;
}

void THostVisor::Procesa_Mensajes() {
    plat::TVentanaUI* v = engine_.Ventana();
    if (!v) return;
    plat::TMensaje m;
    // Bounded, so that a message that keeps posting itself cannot hang the host.
    for (int i = 0; i < 10000 && v->Peek(m, true); ++i) {
        // The quit message has already left the queue and is dropped; what is queued behind it
        // waits for the next call.
        if (m.mensaje == plat::WM_QUIT) break;
        v->Dispatch(m);
    }
}

void THostVisor::Latido() {
    engine_.Latido();
}

void THostVisor::Pinta() {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return;
    const TRectIG r(0, 0, ancho_, alto_);
    v->RepintateI(dc_, &r, false);
    ++frames_;
}

uint16_t THostVisor::Pixel(int x, int y) const {
    return static_cast<uint16_t>(frame_.GetPixelIndex(x, y));
}

bool THostVisor::Guarda_PNG(const std::string& fichero, DString& error) {
    TDibIGformat copia;
    // The negative height asks for the top row first, the order of the frame, so the rows can be
    // copied in one block.
    if (!copia.Crea(ancho_, -alto_, 16, 565, nullptr, true) || !copia.GetBits() || !frame_.GetBits()) {
        error = "Error: no copy of the frame";
        return false;
    }
    // Rows are padded to four bytes: a width of 241 needs 482 bytes and takes 484.
    const size_t fila = static_cast<size_t>((ancho_ * 16 + 31) / 32) * 4;
    std::memcpy(copia.GetBits(), frame_.GetBits(), fila * static_cast<size_t>(alto_));
    return copia.Guarda(fichero.c_str(), &error);
}

// ---- the host's clock ------------------------------------------------------------------------

void THostVisor::Pon_Reloj(int64_t utc_ms) {
    // The tick gets its start value only once and then runs on, so setting another UTC time for a
    // second replay does not move it back.
    if (g_tick.load() == 0) g_tick = 1000000;
    g_utc = utc_ms;
    plat::Set_Fuente_Tick(Tick_Host);
    plat::Set_Fuente_Hora_UTC(UTC_Host);
}

void THostVisor::Avanza_Reloj(uint32_t ms) {
    g_tick += ms;
    g_utc += ms;
}

void THostVisor::Quita_Reloj() {
    plat::Set_Fuente_Tick(nullptr);
    plat::Set_Fuente_Hora_UTC(nullptr);
}

// ---- replay ----------------------------------------------------------------------------------

bool THostVisor::Reproduce_NMEA(const std::string& fichero, const std::function<void(int)>& por_frame,
                                DString& error) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) {
        error = "Error: the engine is not started";
        return false;
    }
    std::ifstream f(fichero);
    if (!f) {
        error = "Error: cannot read ";
        error << fichero.c_str();
        return false;
    }
    std::vector<std::string> lineas;
    int64_t dia = -1;
    // The first pass keeps the sentences that parse and looks for a date, since the first timed
    // sentence may come before the first RMC that carries one. A malformed date leaves dia
    // negative, so the next RMC is tried.
    for (std::string l; std::getline(f, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (l.size() < 7 || l[0] != '$') continue;
        TMensajeNMEA m;
        TErrorPr e;
        if (!m.Lee(l.c_str(), e)) continue;
        if (dia < 0 && m.tipo == "RMC" && m.Num_Palabras() > 9) dia = Dias_1970(m.Palabra(9).c_str());
        lineas.push_back(l);
    }
    // A log without a date is replayed as if on 1 January 1970.
    if (dia < 0) dia = 0;
    int64_t hora_actual = -1;
    int frame = 0;
    auto cierra_epoca = [&]() {
        // The messages the sentences queued are handled before the beat, and those the beat queues
        // before the paint, so the frame shows the effect of both.
        Procesa_Mensajes();
        Latido();
        Procesa_Mensajes();
        Pinta();
        ++frame;
        if (por_frame) por_frame(frame);
    };
    for (const std::string& l : lineas) {
        TMensajeNMEA m;
        TErrorPr e;
        m.Lee(l.c_str(), e);
        const int64_t ms = Ms_Del_Dia(m.Palabra(1).c_str());
        // A sentence whose first field is not a time gives -1 and stays in the current group.
        if (ms >= 0 && ms != hora_actual) {
            if (hora_actual >= 0) {
                cierra_epoca();
                // The clocks step by the sentences' times (a day ends at midnight).
                const int64_t paso = ms > hora_actual ? ms - hora_actual : ms + 86400000 - hora_actual;
                if (ms < hora_actual) ++dia;
                // A smaller time counts as the next day: from 86399000 to 0 the step is 0 +
                // 86400000 - 86399000 = 1000 ms.
                Avanza_Reloj(static_cast<uint32_t>(paso));
            } else {
                Pon_Reloj(dia * 86400000 + ms);
            }
            hora_actual = ms;
        }
        // The sentence goes in after the clock has moved, so the viewer handles it at the
        // sentence's own time.
        v->LeeNuevoPunto_NMEA(l.c_str());
    }
    // No later time closes the last group. A log without any valid time paints no frame and still
    // returns true.
    if (hora_actual >= 0) cierra_epoca();
    return true;
}
