/*
 * Runs one receiver operation from connection to final report, or searches the ports for a
 * receiver. Run connects the slot's protocol, Trabajo chooses the protocol call by operation code,
 * and then the protocol is disconnected, the port closed and the outcome handed to the caller's
 * report object. Connecting and working both go through Guarda_Excepciones, which turns exceptions
 * into a text for that report. Code 25 skips these steps and judges raw bytes from one port and
 * rate after another; code 26 ends once connected.
 */
#include "comms/threads/thread_comm.h"

#include <string>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "tracks/vol_gps.h"

namespace {

// The line that names a failed operation's exception, for the work and for the connect step.
template <class F>
bool Guarda_Excepciones(F f, DString& texto, bool conexion) {
    // The exception types carry their text in different places, so each has its own handler, and
    // the last one takes whatever is left. A false return means f threw; an f that ends normally
    // after a refusal still gives true, so the caller has to keep its own result flag, as Conecta
    // does with ok.
    try {
        f();
        return true;
    } catch (const TXErrorRScom& e) {
        texto = conexion ? "Error TXErrorRScom 1 in TThreadComm::Run ()" : "TXErrorRScom error:";
        texto << e.Mensaje();
    } catch (const TErrorPr& e) {
        texto = e.Texto;
    } catch (const char* e) {
        // Container errors come as their "VDGerr:" text.
        texto = conexion ? "TThreadComm::Run () (1),=" : "TThreadComm::Run () (2),=";
        texto << e;
    } catch (...) {
        texto = conexion ? "Undefined Error 1 (...) in TThreadComm::Run () " : "Error indeterminado 2 (...) ";
    }
    return false;
}

// Judges a raw sample as text sentences: at least 40 bytes, no more than 10 with the top bit set,
// and a dollar sign, a comma and a line end somewhere. Their order is not checked, so a sample
// that begins in mid-sentence or holds a little noise still passes, while 45 bytes with 11 high
// ones fail.
bool Decide_NMEA(const std::string& b) {
    if (b.size() < 40) return false;
    int altos = 0;
    bool dolar = false, coma = false, fin = false;
    for (char c : b) {
        const uint8_t u = static_cast<uint8_t>(c);
        if (u & 0x80) ++altos;
        dolar = dolar || c == '$';
        coma = coma || c == ',';
        fin = fin || c == '\r' || c == '\n';
    }
    return altos <= 10 && dolar && coma && fin;
}

// Judges a raw sample as binary: at least 20 bytes, both A0 and A2 present, and 4 or more bytes
// with the top bit set. A0 and A2 count towards the 4 themselves, so a sample with one of each
// needs two more high bytes.
bool Decide_Sirf(const std::string& b) {
    if (b.size() < 20) return false;
    int altos = 0;
    bool a0 = false, a2 = false;
    for (char c : b) {
        // Plain char may be signed, and then a comparison with 0xA0 would never match; the
        // unsigned copy makes it hold.
        const uint8_t u = static_cast<uint8_t>(c);
        if (u & 0x80) ++altos;
        a0 = a0 || u == 0xA0;
        a2 = a2 || u == 0xA2;
    }
    return altos >= 4 && a0 && a2;
}

}  // namespace

// The title depends on the code alone. Codes 1 and 15 share one, as do 2 and 20, while a code
// without a case, such as 19, leaves through the default.
bool Titulo_Operacion_GPS(int operacion, void* datos, DString& titulo) {
    const char* seccion = nullptr;
    int linea = 0;
    switch (operacion) {
        case 1:
        case 15:
            seccion = "Menu";
            linea = 35;
            break;
        case 2:
        case 20:
            seccion = "Menu";
            linea = 33;
            break;
        case 3:
            seccion = "Vuelos";
            linea = 2;
            break;
        case 4:
            seccion = "Menu";
            linea = 37;
            break;
        case 5:
            seccion = "Menu";
            linea = 34;
            break;
        case 6:
            seccion = "Rutas";
            linea = 4;
            break;
        case 7:
            seccion = "Menu";
            linea = 36;
            break;
        case 9:
            seccion = SECCION_COMUNICACIONES;
            linea = 27;
            break;
        case 10:
            seccion = "Menu";
            linea = 72;
            break;
        case 11:
            seccion = "Menu";
            linea = 71;
            break;
        case 12:
            seccion = "Menu";
            linea = 73;
            break;
        case 14:
            seccion = SECCION_COMUNICACIONES;
            linea = 42;
            break;
        case 21:
            seccion = "Menu";
            linea = 122;
            break;
        case 22:
            seccion = "Menu";
            linea = 121;
            break;
        default:
            titulo = "";
            return false;
    }
    (void)datos;
    // idioma-lineas: Menu 33-37, Menu 71-73, Menu 121-122, Vuelos 2, Rutas 4
    // idioma-lineas: Comunicaciones 27, Comunicaciones 42
    titulo = Texto_Idioma(seccion, linea);
    titulo.Elimina_Umpersand();
    return true;
}

// Keeps the pointers as given and frees neither. The report object must exist for the whole run;
// the data must too, for the codes that read them.
TThreadComm::TThreadComm(TInformeComm* informe, int operacion, void* datos, int slot)
    : TThreadKVX("TThreadComm"), informe_(informe), operacion_(operacion), datos_(datos), slot_(slot) {
    running.store(0);
}

TThreadComm::~TThreadComm() = default;

// False means that the error has been reported and the port closed, so Run just leaves. A refused
// connection brings its text in error, an exception brings it through Guarda_Excepciones, and both
// end in the same lines below.
bool TThreadComm::Conecta(TInfoDispositivoGPS& info) {
    TListaProtocolos* lista = Protocolos();
    DString texto;
    bool ok = false;
    if (!Guarda_Excepciones(
            [&] {
                TErrorPr error;
                // Thrown inside the guarded call so that a missing catalogue is reported and
                // cleaned up like a failed connection.
                if (!lista) throw TErrorPr(0, "NOP", "");
                ok =
                    Conecta_Protocolo(*lista, *informe_, info, operacion_, slot_, port, true, error, nullptr);
                if (!ok) texto = error.Texto;
            },
            texto, true))
        ok = false;
    if (ok) {
        informe_->Estado(info.producto.c_str());
        return true;
    }
    informe_->Error(texto.c_str());
    port.Cierra();
    return false;
}

// Serves code 14. The protocol is disconnected whether the query succeeds or not, and Run
// disconnects again afterwards, so a protocol must bear a second call. On false, Trabajo throws
// error and Run reports it as a failure.
bool TThreadComm::Comprueba(TProtocolo& protocolo, TPuertoCom& p, TErrorPr& error) {
    informe_->Texto_Estado(Texto_Idioma(SECCION_COMUNICACIONES, 50).c_str());
    TListaDatosGPS fijos;
    // A failed position query fails the check with its error.
    const bool ok = protocolo.Pregunta_Datos_Actual(fijos, p, 1, error, *informe_);
    // A receiver that answers is activity: the device does not suspend under it.
    EnergiaPantalla().Actividad();
    protocolo.Desconecta();
    return ok;
}

int TThreadComm::Elige_Track(TProtocolo& protocolo, int indice, IListaTracksGPS& tracks) {
    if (indice >= 0) return indice;
    informe_->Texto_Estado(Texto_Idioma(SECCION_COMUNICACIONES, 68).c_str());
    TVectorTracksDisp lista;
    protocolo.Lista_Tracks(port, lista);
    if (lista.Num_Elem() == 0) return -1;
    if (indice == -2) {
        if (VectorP<TVolGPS>* v = tracks.Vector_Tracks()) {
            // The caller's vector is emptied and refilled with one track per entry, holding the
            // name and, in Entero_V_A, the row in the list rather than the receiver's track
            // number.
            v->Vacia();
            for (int i = 0; i < lista.Num_Elem(); ++i) {
                auto* t = new TVolGPS();
                if (const TTracksDisp* e = lista.Elem(i)) t->nombre.Set_nom_total(e->nombre);
                t->Entero_V_A = i;
                v->Inserta(t);
            }
        }
        return -2;
    }
    // With no chooser installed nobody can be asked, so the answer is -1, all tracks.
    if (!informe_->Elige_Track) return -1;
    // -33 stands for "no answer yet", since -1, -2 and the row numbers are all possible answers.
    // The shared pointer lets a chooser that keeps its copy write an answer even after a cancel
    // has ended this method.
    auto respuesta = std::make_shared<std::atomic<int32_t>>(-33);
    informe_->Elige_Track(lista, respuesta);
    while (respuesta->load() == -33 && !informe_->Cancelado()) Pausa_Comm(100);
    const int r = respuesta->load();
    // The loop ends on an answer or on a cancel, so the cancel is tested again. An answer of -2
    // also gives up here, unlike the -2 of a request, which only lists. The throw ends in Run as a
    // failed operation.
    if (informe_->Cancelado() || r == -2)
        throw TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str(), "");
    // The chosen row asks for the receiver's own number of that track.
    if (r >= 0 && r < lista.Num_Elem())
        if (const TTracksDisp* e = lista.Elem(r); e && e->numero >= 0) return e->numero;
    // Row 2 with receiver number 7 has returned 7 above; with a negative number the row itself, 2,
    // is used. An answer of -1 passes through as all tracks.
    return r;
}

void TThreadComm::Descarga_Tracks(TProtocolo& protocolo, TInfoDispositivoGPS& info, TDatosDescargaTracks& d) {
    if (!d.tracks) return;
    if (d.indice < 0) d.indice = Elige_Track(protocolo, d.indice, *d.tracks);
    VectorP<TVolGPS>* v = d.tracks->Vector_Tracks();
    // Guarantees an element 0 that can be stamped with the device data before the transfer starts.
    if (v && v->Num_Elem() == 0) v->Inserta(new TVolGPS());
    DString nombre, codigo;
    protocolo.Nombre(nombre);
    protocolo.Codigo(codigo);
    auto Registrador = [&](TVolGPS* t) {
        if (t)
            t->Set_Datos_Registrador(nombre.c_str(), info.producto.c_str(), info.serie.c_str(),
                                     info.usuario.c_str(), codigo.c_str());
    };
    if (v) Registrador(v->Elem(0));
    // For -2 Elige_Track has already filled the vector with names, so there is nothing to
    // transfer.
    if (d.indice != -2) protocolo.Recibe_Tracks(*informe_, *d.tracks, port, d.flag != 0, d.indice);
    // Stamped again over the whole vector, because the transfer can have added tracks after the
    // first one.
    if (v)
        for (int i = 0; i < v->Num_Elem(); ++i) Registrador(v->Elem(i));
}

// The code decides the type that datos_ is cast to, so a caller must choose both together and pass
// a real object wherever the case reads one. A failure comes out either through fallo and texto or
// as an exception, and Run brings the two together.
void TThreadComm::Trabajo(TProtocolo& protocolo, TInfoDispositivoGPS& info, bool& fallo, DString& texto) {
    switch (operacion_) {
        case 1:
            protocolo.Envia_Balizas(*informe_, *static_cast<IListaBalizasGPS*>(datos_), port);
            break;
        case 2:
        case 20:
            Descarga_Tracks(protocolo, info, *static_cast<TDatosDescargaTracks*>(datos_));
            break;
        case 3:
            protocolo.Envia_Track(*informe_, *static_cast<IListaTracksGPS*>(datos_), port);
            break;
        case 4: {
            auto* d = static_cast<TInfoDispositivoGPS*>(datos_);
            *d = info;
            // The details gathered while connecting are enough if they name the product; only an
            // empty name costs another query.
            if (!d->producto.IsEmpty()) break;
            TErrorPr error;
            if (!protocolo.Identifica(*informe_, *d, port, false, 4, error)) {
                fallo = true;
                texto = error.Texto;
            }
            break;
        }
        case 5:
            protocolo.Recibe_Balizas(*informe_, *static_cast<IListaBalizasGPS*>(datos_), port);
            break;
        case 6:
            protocolo.Envia_Ruta(*informe_, *static_cast<IRutaGPS*>(datos_), port);
            break;
        case 7:
            protocolo.Recibe_Rutas(*informe_, *static_cast<IListaRutasGPS*>(datos_), port);
            break;
        case 9: {
            TListaDatosGPS fijos;
            try {
                TErrorPr error;
                protocolo.Pregunta_Datos_Actual(fijos, port, 0, error, *informe_);
            } catch (...) {
                // An exception counts as an invalid fix, so it ends in the same failure text as a
                // receiver without a position.
                fijos.Actual().valido = false;
            }
            const TDatosGPSActual& f = fijos.Actual();
            // The PC clock is touched only when the fix is valid, because the && stops before
            // Set_Hora_PC otherwise. Success fills texto as well, and Fin receives it along with a
            // true result.
            if (f.valido && TTempsUTC(f.hora).Set_Hora_PC()) {
                texto = Texto_Idioma(SECCION_COMUNICACIONES, 48);
            } else {
                fallo = true;
                texto = Texto_Idioma(SECCION_COMUNICACIONES, 49);
            }
            break;
        }
        case 10:
            protocolo.Reservada_A();
            break;
        case 11:
            protocolo.Borra_Tracks(port);
            break;
        case 12:
            protocolo.Apaga_GPS(port);
            break;
        case 14: {
            TErrorPr error;
            if (!Comprueba(protocolo, port, error)) throw error;
            break;
        }
        // Connecting before this call and disconnecting after it are all that these codes do.
        case 15:
        case 23:
        case 24:
            break;
        case 19: {
            auto* p = static_cast<const TPuntoCoord*>(datos_);
            protocolo.Envia_Baliza(port, DString(""), *p);
            break;
        }
        case 21:
            protocolo.Borra_Balizas(port);
            break;
        case 22:
            protocolo.Borra_Rutas(port);
            break;
        default: {
            // Not a box: a worker thread has no window to own one.
            DString t("mensaje no tratado: Run ");
            t << operacion_;
            RegistraComun(t.c_str());
            break;
        }
    }
}

// Returns 1 on every path. The outcome reaches the caller through the report object or, for code
// 25, through the result record.
int TThreadComm::Run() {
    SetPrioridadActual(5);
    if (operacion_ == 25) {
        if (datos_) AutoDetecta_GPS(*static_cast<TResultadoAutoDetect*>(datos_), *informe_);
        return 1;
    }
    TInfoDispositivoGPS info;
    if (!Conecta(info)) return 1;
    // Leaves with the port still open and without calling Fin; Conecta has already reported the
    // product.
    if (operacion_ == 26) return 1;
    bool fallo = false;
    DString texto;
    TListaProtocolos* lista = Protocolos();
    TProtocolo* protocolo = lista ? GetProtocoloConexion(*lista, slot_) : nullptr;
    if (protocolo) {
        DString error;
        if (!Guarda_Excepciones([&] { Trabajo(*protocolo, info, fallo, texto); }, error, false)) {
            fallo = true;
            texto = error;
        }
        // Done after a failed operation too. An exception here is dropped because the outcome is
        // settled, and the port must still be closed and Fin called.
        try {
            protocolo->Desconecta();
        } catch (...) {
        }
    }
    try {
        port.Cierra();
    } catch (...) {
    }
    informe_->Fin(!fallo, texto.c_str());
    return 1;
}

// The port index counts from 0, so index 2 at 4800 is shown as COM3 with 4800.
void TThreadComm::Texto_AutoDetecta(int puerto, int baudios, TInformeComm& informe) {
    DString arg("COM");
    arg << (puerto + 1) << "  " << baudios;
    const DString t = Formatea_Texto(Texto_Idioma(SECCION_COMUNICACIONES, 12).c_str(), {arg});
    Pon_Texto_Estado_Comm(t.c_str());
    informe.Mensaje_Estado(t.c_str());
}

// Makes two passes over the ports, with a read wait of 500 and then 4000 before scaling, so a
// receiver that sends often is found early and a slow one gets a second chance. The first match
// ends the search.
void TThreadComm::AutoDetecta_GPS(TResultadoAutoDetect& r, TInformeComm& informe) {
    static const int kBaudios[] = {4800, 9600, 19200};
    const int esperas[] = {500, 4000};
    TListaProtocolos vacia;
    TConfigPuerto ajustes(nullptr);
    for (int espera : esperas) {
        // Indices -1 to 9 make 11 steps, and each pass starts the count afresh.
        informe.Inicia_Pasos(11);
        for (int puerto = -1; puerto <= 9; ++puerto) {
            if (informe.Cancelado()) break;
            informe.Paso(puerto);
            Texto_AutoDetecta(puerto, 4800, informe);
            TPuertoCom p;
            TErrorPr error;
            bool abierto = false;
            try {
                abierto = Abre_Puerto_GPS(vacia, 4800, puerto, p, 4800, error, ajustes);
            } catch (...) {
            }
            if (!abierto) continue;
            // b is the rate being listened at. The port was opened at 4800, entry 0, so the first
            // sample is read before any change of rate.
            for (size_t b = 0;;) {
                std::string bytes;
                try {
                    p.Lee(Escala_Pausa(espera), bytes, 1000, true);
                } catch (...) {
                    break;
                }
                const char* nombre = Decide_NMEA(bytes) ? "NMEA" : Decide_Sirf(bytes) ? "Sirf" : nullptr;
                if (nombre) {
                    r.puerto = puerto;
                    r.baudios = kBaudios[b];
                    r.protocolo = nombre;
                    r.encontrado = 1;
                    r.error = "";
                    p.Cierra();
                    return;
                }
                // Moves on before the port is reopened, so that kBaudios[b] is the rate in use
                // when the next sample matches.
                if (++b >= std::size(kBaudios)) break;
                Texto_AutoDetecta(puerto, kBaudios[b], informe);
                if (!p.Reabre_Baudios(kBaudios[b], false)) break;
            }
            p.Cierra();
        }
    }
    // Reached without a match or after a cancel; port, rate and protocol in r keep the values they
    // came with.
    r.error = Texto_Idioma(SECCION_COMUNICACIONES, 62);
    r.encontrado = 0;
}
