/*
 * Feeds one slot's receiver data to the fleet until told to stop. After connecting, Run alternates
 * between Lee_Datos, which asks the protocol and retries, and Entrega_Datos, which passes the
 * fixes on, publishes the current one and notifies the window. The worker shares the object with
 * the thread that calls Inicia, Para and the getters: the mutex guards the current fix and the
 * last error, and the flags are atomic. The fleet and the poster are borrowed and must outlive the
 * thread.
 */
#include "comms/threads/thread_tiempo_real.h"

#include "base/services/servicios.h"
#include "comms/gps/sonidos_gps.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "platform/threads.h"
#include "settings/config/config.h"

namespace {
constexpr int kEsperaParaMs = 10000;
}

void Libera_Aviso_Error(intptr_t aviso) {
    delete reinterpret_cast<TAvisoErrorGPS*>(aviso);
}

bool Grabar_Track_MovingMap() {
    return Config_LeeBool("TiempoReal", "GravarTrack_MovingMap", true);
}

TThreadTiempoReal::TThreadTiempoReal(int slot, IFlotaGPS* flota)
    : TThreadKVX("TThreadTiempoReal"), slot_(slot), flota_(flota) {
    running.store(0);
}

TThreadTiempoReal::~TThreadTiempoReal() {
    // Para gives up at its time limit, whereas the loop below has none: Run still uses the port,
    // the mutex and the other members.
    Para(false);
    // A running thread is never freed under it.
    while (Running()) plat::Duerme(10);
}

void TThreadTiempoReal::Inicia(TEventoGPS* poster) {
    RegistraComun("Orden MovingMap thread Inicia");
    // Flags and poster are set before Start because the new thread reads them at once. A cancel
    // left over from an earlier run would otherwise end the loop before its first reading.
    monitor_.cancel.store(0);
    terminado_.store(false);
    poster_ = poster;
    Start();
}

void TThreadTiempoReal::Para(bool mantiene_conexion) {
    // Stored before the cancel, since Run reads it as soon as its loop sees the stop; in the other
    // order a connection meant to be kept could be closed.
    mantiene_.store(mantiene_conexion);
    if (!terminado_.load()) RegistraComun("Orden MovingMap thread Parate");
    monitor_.Cancelar();
    // If scaling brought the 10000 down to 10, the limit would still be 100, which is five sleeps
    // of 20.
    const int limite = std::max(Escala_Pausa(kEsperaParaMs), 100);
    int esperado = 0;
    while (!terminado_.load() && Running()) {
        if (esperado >= limite) {
            RegistraComun("TThreadTiempoReal no responde!");
            return;
        }
        plat::Duerme(20);
        esperado += 20;
        monitor_.Cancelar();
    }
}

TDatosGPSActual TThreadTiempoReal::Fijo_Actual() {
    std::lock_guard<std::mutex> l(mtx_);
    return fijo_;
}

DString TThreadTiempoReal::Ultimo_Error() {
    std::lock_guard<std::mutex> l(mtx_);
    return ultimo_error_;
}

void TThreadTiempoReal::Pon_Fijo_Actual(const TDatosGPSActual& f) {
    {
        // The lock ends before the fleet is called, so fleet code that asks for Fijo_Actual does
        // not block on a mutex this thread already holds.
        std::lock_guard<std::mutex> l(mtx_);
        fijo_ = f;
    }
    if (flota_) flota_->Set_DatosGPSActual(slot_, f);
}

void TThreadTiempoReal::Avisa_Nuevos_Datos() {
    if (poster_) poster_->Envia_Unico(kMsgTiempoReal, 4, 0);
}

void TThreadTiempoReal::Avisa_Error(const char* texto) {
    DString linea("GPS error: ");
    linea << (texto ? texto : "");
    RegistraComun(linea.c_str());
    // The log line is written in any case, but the record is made only when there is a poster,
    // because its ownership travels with the message.
    if (!poster_) return;
    auto* aviso = new TAvisoErrorGPS();
    aviso->slot = slot_;
    aviso->texto = texto ? texto : "";
    // At once: an error must not be lost behind a queued data notice.
    if (!poster_->Envia(kMsgTiempoReal, 1, reinterpret_cast<intptr_t>(aviso))) delete aviso;
}

bool TThreadTiempoReal::Usa_Navegacion_Estatica() const {
    if (TConfig* c = Config()) return c->UseStaticNavigation_p.GetValor() != 0;
    return true;
}

int TThreadTiempoReal::Run() {
    SetPrioridadActual(4);
    RegistraComun("MovingMap thread starts");
    try {
        TListaProtocolos* lista = Protocolos();
        protocolo_ = lista ? GetProtocoloConexion(*lista, slot_) : nullptr;
        TListaDatosGPS datos;
        DString codigo;
        if (protocolo_) protocolo_->Codigo(codigo);
        // State 2 goes out before the connection attempt, so meanwhile the slot shows neither data
        // (1) nor a failed reading (0).
        datos.Actual().estado_datos = 2;
        datos.Actual().codigo_fuente = codigo;
        Pon_Fijo_Actual(datos.Actual());
        Avisa_Nuevos_Datos();
        if (!protocolo_) {
            Avisa_Error("NOP");
            terminado_.store(true);
            return 0;
        }
        TErrorPr error;
        TInformeComm informe(poster_, &monitor_);
        TInfoDispositivoGPS info;
        estado_conexion_ = 2;
        // The port holds this pointer during the connection attempt only. It is cleared after a
        // normal return and also before an exception travels on.
        port_.contador_sin_datos = &estado_conexion_;
        bool ok = false;
        try {
            ok = Conecta_Protocolo(*lista, informe, info, 14, slot_, port_, true, error, nullptr);
        } catch (...) {
            port_.contador_sin_datos = nullptr;
            throw;
        }
        port_.contador_sin_datos = nullptr;
        if (!ok) {
            Avisa_Error(error.Texto.c_str());
            port_.Cierra();
            terminado_.store(true);
            return 0;
        }
        // The auto-detect protocol keeps the code of what it found in the connection.
        if (!port_.codigo_detectado.IsEmpty())
            codigo = port_.codigo_detectado;
        else
            protocolo_->Codigo(codigo);
        TDatosGPSActual& f = datos.Actual();
        f.codigo_fuente = codigo;
        f.velocidad = f.rumbo = f.rumbo_variacion = -1.0f;
        RegistraComun("Thread Connected");
        while (!Parar()) {
            datos.Deja_Primero();
            // Actividad tells where the worker is: 2 while asking the receiver, 1 while delivering
            // to the fleet, 0 in between.
            actividad_.store(2);
            const bool leido = Lee_Datos(datos, informe);
            actividad_.store(0);
            // Lee_Datos has already sent the error notice, or a stop ended it, so no further
            // notice is sent here.
            if (!leido) {
                terminado_.store(true);
                return 0;
            }
            Entrega_Datos(datos);
        }
        RegistraComun("Fin bucle ppal MovingMap thread");
        if (!mantiene_.load()) {
            protocolo_->Desconecta();
            port_.Cierra();
        }
        RegistraComun("EndThread3");
        terminado_.store(true);
        return 1;
    } catch (const TErrorPr& e) {
        Avisa_Error(e.Texto.c_str());
    } catch (...) {
        Avisa_Error("Undefined error 2 in TThreadTiempoReal::Run");
    }
    // Only the two handlers above lead here, and the port is closed whatever Para asked to keep.
    port_.Cierra();
    terminado_.store(true);
    return 0;
}

// Asks until a reading succeeds, the tries run out or a stop arrives. A negative maximum from the
// protocol becomes 20 tries, and a maximum of 0 still gives one, because the loop tests at its
// end.
bool TThreadTiempoReal::Lee_Datos(TListaDatosGPS& lista, TInformeComm& informe) {
    {
        std::lock_guard<std::mutex> l(mtx_);
        ultimo_error_ = "";
    }
    int intentos = 0;
    int maximo = protocolo_->Max_Elementos();
    if (maximo < 0) maximo = 20;
    int paso = 0;
    try {
        do {
            paso = 1;
            TErrorPr error;
            bool ok = false;
            bool lanzado = false;
            // A protocol may return false with error filled or throw the error; both take the same
            // retry path below. Other exceptions go to the outer handlers and end the reading.
            try {
                paso = 2;
                ok = protocolo_->Pregunta_Datos_Actual(lista, port_, 0, error, informe);
            } catch (const TErrorPr& e) {
                error = e;
                lanzado = true;
            }
            if (ok) {
                lista.Actual().estado_datos = 1;
                return true;
            }
            paso = 3;
            {
                std::lock_guard<std::mutex> l(mtx_);
                ultimo_error_ = error.Texto;
            }
            lista.Actual().estado_datos = 0;
            // Copied before the new state replaces it, because the sounds depend on comparing the
            // two.
            const TDatosGPSActual antes = Fijo_Actual();
            Pon_Fijo_Actual(lista.Actual());
            // A receiver that falls silent is told at once, not only at the next delivery.
            Sonidos_Estado(antes, lista.Actual());
            if (!error.Reintentable() && !Parar()) {
                Avisa_Error(error.Texto.c_str());
                terminado_.store(true);
                return false;
            }
            // The first two failures pass quietly. From the third the window is notified each
            // time, and the beep sounds from the third to the twentieth failure only.
            if (intentos >= 2) {
                if (intentos < 20) Sonido_GPS(kSonidoPitido);
                Avisa_Nuevos_Datos();
            }
            // Without a serial port the loop makes its own pauses and allows 200 tries; at an
            // unscaled 2000 ms each, the pauses alone add up to 400 s.
            if (!protocolo_->Usa_Puerto_Serie()) {
                maximo = 200;
                Pausa_Comm(lanzado ? 1000 : 2000);
            }
            ++intentos;
        } while (intentos < maximo && !Parar());
    } catch (const TXErrorRScom& e) {
        Avisa_Error(e.Mensaje().c_str());
        terminado_.store(true);
        return false;
    } catch (...) {
        DString t("Undefined error 1 in TThreadTiempoReal::Run tr=");
        // Step 2 points to the query itself, step 3 to the handling of its failure.
        t << paso;
        Avisa_Error(t.c_str());
        terminado_.store(true);
        return false;
    }
    // The tries ran out on errors worth retrying, so the last one is announced now; after a stop
    // nothing is.
    if (!Parar()) Avisa_Error(Ultimo_Error().c_str());
    return false;
}

void TThreadTiempoReal::Entrega_Datos(TListaDatosGPS& lista) {
    actividad_.store(1);
    monitor_.n_hecho.store(0);
    monitor_.n_total.store(lista.Num_Elem());
    bool cambio = false;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        const TDatosGPSActual& r = *lista.Elem(i + lista.Base());
        // One fix that changed the map is enough to set cambio for the whole batch; invalid fixes
        // never reach the intake.
        if (r.valido && flota_ && flota_->Anyade_DatosGPS(slot_, r)) cambio = true;
        if (Parar()) {
            actividad_.store(0);
            return;
        }
        monitor_.n_hecho.fetch_add(1);
    }
    const TDatosGPSActual antes = Fijo_Actual();
    actividad_.store(0);
    const TDatosGPSActual& f = lista.Actual();
    Pon_Fijo_Actual(f);
    const double t = f.hora.Segundos1970();
    // For an invalid fix the map's answer is replaced by a time limit, measured in the fix's own
    // time. After a notice at 100.0, one at 101.0 stays quiet and one at 102.0 is announced. A
    // state other than 1 is announced regardless.
    if (!f.valido) cambio = t > ultimo_aviso_ + 1.5;
    if (cambio || f.estado_datos != 1) {
        Avisa_Nuevos_Datos();
        ultimo_aviso_ = t;
    }
    Sonidos_Estado(antes, f);
}

// Plays one sound at most, and the order of the tests decides which. Data arriving together with a
// valid position sounds only as connected, and losing both sounds only as disconnected. A fix with
// a label stays silent.
void TThreadTiempoReal::Sonidos_Estado(const TDatosGPSActual& antes, const TDatosGPSActual& f) {
    if (!f.etiqueta.IsEmpty() || !Config_LeeBool("TiempoReal", "Voice_Message_GPS_Connect", true)) return;
    const bool tenia_datos = antes.estado_datos == 1, era_valido = antes.valido;
    const bool tiene_datos = f.estado_datos == 1;
    if (!tenia_datos && tiene_datos)
        Sonido_GPS(kSonidoConectado);
    else if (!era_valido && f.valido)
        Sonido_GPS(kSonidoPosicionOk);
    else if (tenia_datos && !tiene_datos)
        Sonido_GPS(kSonidoDesconectado);
    else if (era_valido && !f.valido)
        Sonido_GPS(kSonidoSinPosicion);
}
