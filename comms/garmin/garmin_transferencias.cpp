// Garmin transfers: waypoints down and up, routes up, tracks down (with headers, fast
// acknowledgement and laps) and up.
#include <cmath>

#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"
#include "elements/waypoints/balizas.h"
#include "platform/clock.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

void Registra_Garmin(const char* texto);

namespace {
constexpr int kPidFin = 12;
constexpr int kPidRegistros = 27;
constexpr int kPidCabeceraRuta = 29;
constexpr int kPidBalizaRuta = 30;
constexpr int kPidPuntoTrack = 34;
constexpr int kPidBaliza = 35;
constexpr int kPidEnlaceRuta = 98;
constexpr int kPidCabeceraTrack = 99;
constexpr int kPidVuelta = 149;
constexpr int kPidCabeceraCurso = 1064;
constexpr int kPidPuntoCurso = 1065;
constexpr int kOrdenRutas = 4;
constexpr int kOrdenTracks = 6;
constexpr int kOrdenBalizas = 7;
constexpr int kOrdenVueltas = 117;
constexpr double kEpocaGarmin = 631065600.0;
// 1990-01-01 00:00 UTC, one day (86400 seconds) after Garmin's epoch. Times below it can only come
// from a missing or nearly zero field.
constexpr double k1990 = 631152000.0;

FuncionPreguntaTrack g_pregunta = nullptr;

[[noreturn]] void Cancelado(int codigo) {
    throw TErrorPr(codigo, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str());
}
[[noreturn]] void Error_Paquete(const char* m, const TPaqueteRx& p) {
    throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(), m, p.Descripcion().c_str());
}
// Reads a signed count, low byte first: 2C 01 gives 300. A packet with fewer than two bytes gives
// 0, which the download loops take as nothing to receive.
int S16(const std::string& d) {
    return d.size() >= 2
               ? static_cast<int16_t>(static_cast<uint8_t>(d[0]) | (static_cast<uint8_t>(d[1]) << 8))
               : 0;
}
TPaqueteTx Paquete_Registro(int id, const TRegistroGarmin& r) {
    return TPaqueteTx(id, r.bytes);
}
// A new track after the current one (when the current holds points) copying its attributes.
TVolGPS& Track_Nuevo(VectorP<TVolGPS>& tracks) {
    if (tracks.Num_Elem() == 0) {
        // An empty last track is returned as it is, so a header followed at once by another leaves
        // no blank track between them.
        tracks.Inserta(new TVolGPS());
    } else if (tracks.Ultimo()->Puntos.Num_Elem() > 0) {
        TVolGPS* t = new TVolGPS();
        t->Copia_De(*tracks.Ultimo(), 0, -1);
        // The copy is wanted for its attributes alone, so its points are removed and the mark for
        // missing times is cleared before it receives its own.
        t->Puntos.Vacia();
        t->sin_tiempos = 0;
        tracks.Inserta(t);
    }
    return *tracks.Ultimo();
}
}  // namespace

void Set_Pregunta_Envio_Track(FuncionPreguntaTrack f) {
    // With null, Pregunta_Envio_Track goes back to sending the track under its own name.
    g_pregunta = f;
}

void TProtocoloGarmin::Envia_Numero_Registros(TContextoComm& ctx, TPuertoCom& port, int n) {
    ctx.Inicia_Pasos(n);
    Envia_Orden(
        port,
        TPaqueteTx(kPidRegistros, 2, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>((n >> 8) & 0xFF)),
        false, 1);
}

void TProtocoloGarmin::Envia_Fin_Transferencia(TPuertoCom& port, int comando) {
    Envia_Orden(
        port,
        TPaqueteTx(kPidFin, 2, static_cast<uint8_t>(comando & 0xFF), static_cast<uint8_t>(comando >> 8)),
        false, 1);
}

void TProtocoloGarmin::Envia_Baliza_Garmin(TPuertoCom& port, const TBaliza& b, bool en_ruta) {
    const TProtCaps& c = Caps(port);
    int id;
    // The link protocol decides the packet numbers. An unknown one throws before the retry loop,
    // since repeating couldn't help.
    if (c.enlace == 1)
        id = en_ruta ? kPidBalizaRuta : kPidBaliza;
    else if (c.enlace == 2)
        id = en_ruta ? 39 : 43;
    else
        throw TErrorPr(1,
                       en_ruta ? "Error en L0XX en Pid_Rte_Wpt_Data()" : "Error en L0XX en Pid_Wpt_Data()");
    TErrorPr ultimo;
    for (int i = 0; i < 5; ++i) {
        try {
            // The record is built anew on each attempt because Escribe_Baliza_Garmin may shorten
            // the one it fills. Errors while encoding are therefore retried like those while
            // sending, and the last one is thrown.
            TRegistroGarmin r = Nuevo_Registro(c.tipo_baliza);
            Escribe_Baliza_Garmin(r, b);
            Envia_Orden(port, Paquete_Registro(id, r), true, 1);
            return;
        } catch (TErrorPr& e) {
            ultimo = e;
        }
    }
    throw ultimo;
}

void TProtocoloGarmin::Envia_Balizas_Garmin(TContextoComm& ctx, TBalizas& lista, TPuertoCom& port) {
    const int n = lista.Num_Balizas();
    Envia_Numero_Registros(ctx, port, n);
    for (int i = 0; i < n; ++i) {
        const TBaliza* b = lista.GetBaliza(i);
        if (!b) continue;
        Envia_Baliza_Garmin(port, *b, false);
        ctx.Paso(-1);
        // A cancel noticed after the last waypoint is ignored: everything has been sent, and the
        // transfer can close normally.
        if (ctx.Cancelado() && i + 1 < n) Cancelado(1);
    }
    Envia_Fin_Transferencia(port, kOrdenTracks);
}

// Returns true when the list is over and b was not filled, and false when b holds a waypoint.
bool TProtocoloGarmin::Lee_Baliza_Recibida(TContextoComm& ctx, TPuertoCom& port, TBaliza& b) {
    TPaqueteRx p;
    Recibe_Paquete(port, p, Timeout_Setting());
    // The count opens the transfer. It is acknowledged here and the packet after it is read in the
    // same call, so the caller still gets a waypoint or the end.
    if (p.id == kPidRegistros) {
        const int n = S16(p.datos);
        ctx.Inicia_Pasos(n);
        if (n < 1) return true;
        Envia_Paquete(port, TPaqueteTx::Ack(kPidRegistros), true);
        Recibe_Paquete(port, p, Timeout_Setting());
    }
    if (p.id == kPidFin) return true;
    if (p.id == kPidNak)
        throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 67).c_str(), p.Descripcion().c_str());
    if (p.id != kPidBaliza) Error_Paquete("Error en un paquete, Bajar Balizas", p);
    Lee_Baliza_Garmin(TRegistroGarmin(Caps(port).tipo_baliza, p.datos), b);
    // Sent after decoding, so a record that fails to decode throws without being acknowledged.
    Envia_Paquete(port, TPaqueteTx::Ack(kPidBaliza), true);
    return false;
}

void TProtocoloGarmin::Recibe_Balizas_Garmin(TContextoComm& ctx, TBalizas& lista, TPuertoCom& port) {
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenBalizas), true, 1);
    bool fin = false;
    while (!fin) {
        if (ctx.Cancelado()) Cancelado(0);
        // Made before it is known whether a waypoint will come. It is deleted here if the read
        // throws or reports the end; otherwise it passes to the list.
        TBaliza* b = new TBaliza(nullptr);
        try {
            fin = Lee_Baliza_Recibida(ctx, port, *b);
        } catch (...) {
            delete b;
            throw;
        }
        if (fin)
            delete b;
        else
            lista.Anyade_Baliza(b, -1, true);
        ctx.Paso(-1);
    }
}

// ---- tracks -------------------------------------------------------------------------------------------

void TProtocoloGarmin::Envia_Cabecera_Track(TPuertoCom& port, const TVolGPS& t) {
    const TProtCaps& c = Caps(port);
    // A negative type means that the receiver takes no track headers, so nothing is sent.
    if (c.tipo_cabecera_track < 0) return;
    TRegistroGarmin r = Nuevo_Registro(c.tipo_cabecera_track);
    Escribe_Cabecera_Track(r, t);
    Envia_Orden(port, Paquete_Registro(kPidCabeceraTrack, r), false, 1);
}

void TProtocoloGarmin::Envia_Punto_Track(TPuertoCom& port, const TPuntVol& p) {
    TRegistroGarmin r = Nuevo_Registro(Caps(port).tipo_punto_track);
    // Encoded once, outside the loop: an unsupported point type throws straight to the caller, and
    // only the sending is repeated.
    Escribe_Punto_Track(r, p);
    for (int i = 0; i < 10; ++i) {
        try {
            Envia_Orden(port, Paquete_Registro(kPidPuntoTrack, r), false, 1);
            return;
        } catch (TErrorPr&) {
            // Gives the receiver a moment before the same point is sent again.
            Pausa_Comm(20);
            DString m("Reintento Envio Punto track ");
            m << i;
            Registra_Garmin(m.c_str());
        }
    }
}

// A result of 0 stops the upload. Envia_Track_Garmin treats the other values alike, so they make
// no difference there. nombre is the title for the first track and is filled only by the last two
// exits.
int TProtocoloGarmin::Pregunta_Envio_Track(TContextoComm& ctx, TPuertoCom& port, VectorP<TVolGPS>& tracks,
                                           DString& nombre) {
    const TProtCaps& c = Caps(port);
    // Leaving nombre empty does no harm here: by the same test, Envia_Cabecera_Track sends no
    // header that could carry it.
    if (c.tipo_cabecera_track < 0) return 1;
    const int opciones = c.prot_tracks != 302 ? 3 : 0;
    if (c.cursos) return 3;
    if (tracks.Num_Elem() == 0) return 0;
    if (!g_pregunta) {
        // No host to ask: the track goes under its own name, as to a receiver without headers.
        nombre = tracks.Elem(0)->nombre.nom_fitx_sinext();
        return 1;
    }
    return g_pregunta(ctx, *tracks.Elem(0), nombre, opciones);
}

void TProtocoloGarmin::Envia_Track_Garmin(TContextoComm& ctx, VectorP<TVolGPS>& tracks, TPuertoCom& port) {
    DString nombre;
    if (Pregunta_Envio_Track(ctx, port, tracks, nombre) == 0) return;
    for (int k = 0; k < tracks.Num_Elem(); ++k) {
        TVolGPS* t = tracks.Elem(k);
        if (!t) continue;
        const int n = t->Puntos.Num_Elem();
        // Each track is a transfer of its own, with its count, header, points and end packet.
        Envia_Numero_Registros(ctx, port, n + 1);
        if (k == 0) {
            // The chosen title is lent to the track just for its header, because the writer takes
            // the name from there. Both ways out of the try put the old name back, so the caller's
            // track isn't renamed.
            const TStringNomFitx guardado = t->nombre;
            t->nombre.Set_nom_total(nombre);
            try {
                Envia_Cabecera_Track(port, *t);
            } catch (...) {
                t->nombre = guardado;
                throw;
            }
            t->nombre = guardado;
        } else {
            // Tracks after the first keep their own names, since the question is asked once.
            Envia_Cabecera_Track(port, *t);
        }
        for (int i = 0; i < n; ++i) {
            Envia_Punto_Track(port, t->Puntos[i]);
            if (i % 5 == 0) ctx.Progreso(2, i);
            // As with waypoints, a cancel after the last point lets the transfer finish. An
            // earlier one throws, and the end packet isn't sent.
            if (ctx.Cancelado() && i + 1 < n) Cancelado(0);
            Pausa_Comm(0);
        }
        Pausa_Comm(20);
        try {
            Envia_Fin_Transferencia(port, kOrdenTracks);
        } catch (TErrorPr&) {
            // Only logged: by now the points have gone out, and the remaining tracks can still
            // follow.
            Registra_Garmin("Error en Envia_Transfer_Complete");
        }
    }
}

// Handles packets until one is accepted or the download ends. It returns true at the end and false
// after a count, header or point, which adds one to registros. The new data goes into the last
// track of the list.
bool TProtocoloGarmin::Lee_Record_Track(TContextoComm& ctx, TPuertoCom& port, VectorP<TVolGPS>& tracks,
                                        bool cabeceras, int& registros) {
    const TPaqueteTx ack = TPaqueteTx::Ack(kPidPuntoTrack);
    const bool rapido = Config_LeeBool("Com", "Comm_Fast_Garmin", true);
    const TProtCaps& c = Caps(port);
    // Local to the call, so accepted packets clear it: two errors in a row are tolerated and the
    // third throws.
    int errores = 0;
    for (;;) {
        TPaqueteRx p;
        DString error;
        bool hay_error = false;
        bool punto_contestado = false;
        try {
            if (rapido)
                RecibeTrans(port, p, ack);
            else
                Recibe_Paquete(port, p, Timeout_Setting());
        } catch (TErrorPr& e) {
            hay_error = true;
            error = e.Texto;
        }
        if (!hay_error) {
            if (p.id == kPidFin) return true;
            if (p.id == kPidNak) {
                hay_error = true;
                error = Texto_Idioma(SECCION_COMUNICACIONES, 67);
            } else if (p.id == kPidRegistros) {
                const int n = S16(p.datos);
                ctx.Inicia_Pasos(n);
                if (n <= 0) return true;
            } else if (p.id == kPidPuntoTrack || p.id == kPidPuntoCurso) {
                // In normal mode a point is acknowledged before it is decoded, and the flag keeps
                // the common reply at the end from answering it twice.
                if (!rapido) {
                    Envia_Paquete(port, ack, true);
                    punto_contestado = true;
                }
                TPuntVol* pv = new TPuntVol();
                try {
                    Lee_Punto_Track(TRegistroGarmin(c.tipo_punto_track, p.datos), *pv);
                    // A receiver that sends no header still gets a track, made when its first
                    // point arrives.
                    TVolGPS& t = tracks.Num_Elem() ? *tracks.Ultimo() : Track_Nuevo(tracks);
                    // One such point marks the whole track. A time field of 0 decodes to 631065600
                    // and falls under the limit of 631152000.
                    if (pv->tiempo < k1990) t.sin_tiempos = 1;
                    t.Anyade_Punt(pv);
                } catch (TErrorPr& e) {
                    delete pv;
                    hay_error = true;
                    error = e.Texto;
                } catch (...) {
                    // Any other exception is turned into an ordinary error, so one bad point can
                    // be retried without ending the download.
                    delete pv;
                    hay_error = true;
                    error = "Undefined error in TProtocoloGarmin::Lee_Record_Track";
                }
            } else if (p.id == kPidCabeceraTrack) {
                // Without cabeceras the header is still acknowledged and counted, but it opens no
                // track, so all points gather in one.
                if (cabeceras) {
                    TVolGPS& t = Track_Nuevo(tracks);
                    try {
                        Lee_Cabecera_Track(TRegistroGarmin(c.tipo_cabecera_track, p.datos), t);
                    } catch (TErrorPr& e) {
                        hay_error = true;
                        error = e.Texto;
                    }
                }
            } else if (p.id == kPidCabeceraCurso) {
                TVolGPS& t = Track_Nuevo(tracks);
                t.sin_tiempos = 0;
                // Keeps the course number where Escribe_Cabecera_Track looks for it when it writes
                // a D311.
                t.Entero_V_A = S16(p.datos);
            } else {
                // Other packets are passed over without a reply and without counting as errors.
                continue;
            }
        }
        if (hay_error) {
            if (++errores > 2)
                throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(), error.c_str(),
                               p.Descripcion().c_str());
            if (!rapido) Envia_Paquete(port, TPaqueteTx(kPidNak, 2, kPidPuntoTrack, 0), true);
            continue;
        }
        if (!rapido && !punto_contestado) Envia_Paquete(port, ack, true);
        ++registros;
        return false;
    }
}

void TProtocoloGarmin::Recibe_Tracks_Garmin(TContextoComm& ctx, VectorP<TVolGPS>& tracks, TPuertoCom& port,
                                            bool cabeceras) {
    const uint64_t inicio = plat::Tick_Ms64();
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenTracks), true, 1);
    int registros = 0;
    bool fin = false;
    while (!fin && !ctx.Cancelado()) {
        fin = Lee_Record_Track(ctx, port, tracks, cabeceras, registros);
        if (registros % 5 == 0) ctx.Progreso(3, registros);
    }
    // Runs after a cancel as well, so the tracks received until then are finished before Cancelado
    // throws below.
    for (int i = 0; i < tracks.Num_Elem(); ++i) {
        TVolGPS* t = tracks.Elem(i);
        if (!t) continue;
        t->Interpola_Posiciones();
        t->Recalculate(1, false);
    }
    // The first track keeps the duration of the download in milliseconds.
    if (tracks.Num_Elem()) tracks.Elem(0)->Entero_V_B = static_cast<int32_t>(plat::Tick_Ms64() - inicio);
    if (!fin) Cancelado(0);
    // Laps come last because they are matched against points already received.
    if (!Caps(port).vueltas) return;
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenVueltas), true, 1);
    for (;;) {
        if (ctx.Cancelado()) break;
        TPaqueteRx p;
        TErrorPr e;
        // This receive reports failure by its result. Laps are an extra, so a timeout or a cancel
        // ends them quietly and the tracks stand.
        if (!Recibe(port, p, e, Timeout_Setting())) break;
        if (p.id == kPidFin) break;
        if (p.id == kPidRegistros) {
            const int n = S16(p.datos);
            ctx.Inicia_Pasos(n);
            if (n < 1) break;
            continue;
        }
        // 38 bytes is the least that covers the last field read, the calories at 36 and 37.
        if (p.id != kPidVuelta || p.datos.size() < 38) continue;
        const uint32_t t0 = static_cast<uint8_t>(p.datos[4]) | (static_cast<uint8_t>(p.datos[5]) << 8) |
                            (static_cast<uint8_t>(p.datos[6]) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(p.datos[7])) << 24);
        const double hora = t0 + kEpocaGarmin;
        const unsigned calorias =
            static_cast<uint8_t>(p.datos[36]) | (static_cast<uint8_t>(p.datos[37]) << 8);
        for (int i = 0; i < tracks.Num_Elem(); ++i) {
            TVolGPS* t = tracks.Elem(i);
            if (!t) continue;
            int indice = -1;
            for (int k = 0; k < t->Puntos.Num_Elem(); ++k)
                if (std::fabs(t->Puntos[k].tiempo - hora) < 0.5) {
                    indice = k;
                    break;
                }
            // At index 0 the track already begins with the lap, so there is nothing to divide.
            if (indice > 0) t->Divide_Tramo(indice);
            if (indice >= 0) {
                // A negative energy means not set; adding to it directly would leave the total
                // short.
                if (t->Energia_Usuario < 0) t->Energia_Usuario = 0;
                // Kilocalories to joules: 100 become 418600. Laps matching the same track add up.
                t->Energia_Usuario += static_cast<float>(calorias * 1000.0 * 4.186);
            }
        }
    }
}

// ---- routes ---------------------------------------------------------------------------------------------

void TProtocoloGarmin::Envia_Ruta_Garmin(TContextoComm& ctx, TRuta& ruta, TPuertoCom& port) {
    const TProtCaps& c = Caps(port);
    const int n = ruta.Num_Balizas();
    // The header counts as a record, so a route of 4 waypoints announces 5.
    Envia_Numero_Registros(ctx, port, n + 1);
    TRegistroGarmin r = Nuevo_Registro(c.tipo_cabecera_ruta);
    Escribe_Cabecera_Ruta(r, ruta);
    Envia_Orden(port, Paquete_Registro(kPidCabeceraRuta, r), false, 1);
    ctx.Paso(-1);
    for (int i = 0; i < n; ++i) {
        Envia_Baliza_Garmin(port, *ruta.GetBaliza(i), true);
        // Only this route protocol has link records; one follows each waypoint.
        if (c.prot_rutas == 201) {
            TRegistroGarmin e = Nuevo_Registro(c.tipo_enlace_ruta);
            Escribe_Enlace_Ruta(e);
            Envia_Orden(port, Paquete_Registro(kPidEnlaceRuta, e), false, 1);
        }
        ctx.Paso(-1);
        if (ctx.Cancelado() && i + 1 < n) Cancelado(0);
    }
    Envia_Fin_Transferencia(port, kOrdenTracks);
}

void TProtocoloGarmin::Recibe_Rutas_Garmin(TContextoComm& ctx, VectorP<TRuta>& rutas, TPuertoCom& port) {
    const TProtCaps& c = Caps(port);
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenRutas), true, 1);
    // The route being filled. It belongs to rutas from the moment it is created, so this pointer
    // is never deleted here.
    TRuta* actual = nullptr;
    // Gives a refused packet something to repeat before any other has been answered.
    int anterior = kPidRegistros;
    bool fin = false;
    while (!fin && !ctx.Cancelado()) {
        TPaqueteRx p;
        TErrorPr e;
        // A NAK fails the receive but leaves its packet: the download answers it.
        if (!Recibe(port, p, e, Timeout_Setting()) && p.id != kPidNak) throw e;
        int contesta = p.id;
        if (p.id == kPidFin) {
            fin = true;
            break;
        }
        if (p.id == kPidNak) {
            // A refused packet is answered as if it were the one before.
            contesta = anterior;
        } else if (p.id == kPidRegistros) {
            const int n = S16(p.datos);
            ctx.Inicia_Pasos(n);
            if (n <= 0) {
                fin = true;
                break;
            }
        } else if (p.id == kPidCabeceraRuta) {
            actual = new TRuta();
            // Inserted before its header is decoded, so the route already has an owner if the
            // decoding throws.
            rutas.Inserta(actual);
            Lee_Cabecera_Ruta(TRegistroGarmin(c.tipo_cabecera_ruta, p.datos), *actual);
        } else if (p.id == kPidBalizaRuta) {
            // A waypoint needs a route to go into, so one that comes before any header ends the
            // download with an error.
            if (!actual)
                throw TErrorPr(1, "Error en Pid al recibir paquete de ruta", p.Descripcion().c_str());
            TBaliza* b = new TBaliza(actual);
            try {
                Lee_Baliza_Garmin(TRegistroGarmin(c.tipo_baliza, p.datos), *b);
            } catch (...) {
                // The waypoint isn't in the route yet, so it has to be deleted here.
                delete b;
                throw;
            }
            actual->Anyade_Baliza(b, -1, true);
        } else if (p.id != kPidEnlaceRuta) {
            Error_Paquete("Error en Pid al recibir paquete de ruta", p);
        }
        ctx.Paso(-1);
        // The reply goes out once the packet has been decoded and stored; a failure above leaves
        // it unanswered.
        Envia_Paquete(port, TPaqueteTx::Ack(contesta), true);
        anterior = contesta;
    }
    // Reached without fin only through a cancel, since errors throw from inside the loop. The
    // routes read so far stay in rutas.
    if (!fin) Cancelado(0);
}

// ---- the base's slots -------------------------------------------------------------------------------

namespace {

// Hands a download over to a list without whole elements, also when the download failed part way:
// what arrived before stays with the caller.
template <class F, class G>
void Descarga_Y_Entrega(F descarga, G entrega) {
    try {
        descarga();
    } catch (...) {
        // Delivery comes before the rethrow, so the caller holds the partial data by the time it
        // sees the error.
        entrega();
        throw;
    }
    entrega();
}

void Entrega_Tracks(const VectorP<TVolGPS>& recibidos, IListaTracksGPS& tracks) {
    // Null when the list can't take segments; it then gets bare points, and the breaks between
    // segments are lost.
    auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks);
    for (int k = 0; k < recibidos.Num_Elem(); ++k) {
        const TVolGPS* t = recibidos.Elem(k);
        if (!t) continue;
        // Clears the slot first, so the points replace what the list held under that number.
        if (tramos) tramos->Vacia_Track(k);
        for (int i = 0; i < t->Puntos.Num_Elem(); ++i) {
            const TPuntVol& p = t->Puntos[i];
            if (tramos)
                tramos->Anyade_Punto_Tramo(k, p.coord, p.tiempo, i > 0 && p.Continua());
            else
                tracks.Anyade_Punto(k, p.coord, p.tiempo);
        }
    }
}

void Entrega_Balizas(TBalizas& recibidas, IListaBalizasGPS& balizas) {
    // A list that accepts whole waypoints gets every field; the others get name and position.
    auto* completas = dynamic_cast<IReceptorBalizasGPS*>(&balizas);
    for (int i = 0; i < recibidas.Num_Balizas(); ++i) {
        const TBaliza* b = recibidas.GetBaliza(i);
        if (!b) continue;
        if (completas)
            completas->Anyade_Baliza_Completa(*b);
        else
            balizas.Anyade_Baliza(b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), b->coord);
    }
}

// Returns a new waypoint that the caller must place or delete, or null when the list has nothing
// at i. A whole waypoint is preferred and copied, so the list's own isn't altered.
TBaliza* Baliza_De_Lista(const IListaBalizasGPS& balizas, int i, TElementoGPS* padre) {
    const TBaliza* completa = balizas.Baliza_Completa(i);
    DString nombre;
    TPuntoCoord p;
    if (!completa && !balizas.Baliza(i, nombre, p)) return nullptr;
    auto* b = new TBaliza(padre);
    if (completa) {
        b->Copia(*completa);
    } else {
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        b->coord = p;
    }
    return b;
}

}  // namespace

void TProtocoloGarmin::Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port,
                                     bool cabeceras, int) {
    // A list that holds real tracks is filled directly and needs no delivery step, even if the
    // download fails half way.
    if (VectorP<TVolGPS>* v = tracks.Vector_Tracks()) return Recibe_Tracks_Garmin(ctx, *v, port, cabeceras);
    VectorP<TVolGPS> recibidos;
    Descarga_Y_Entrega([&] { Recibe_Tracks_Garmin(ctx, recibidos, port, cabeceras); },
                       [&] { Entrega_Tracks(recibidos, tracks); });
}

void TProtocoloGarmin::Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) {
    if (VectorP<TVolGPS>* v = tracks.Vector_Tracks()) return Envia_Track_Garmin(ctx, *v, port);
    VectorP<TVolGPS> enviados;
    for (int k = 0; k < tracks.Num_Tracks(); ++k) {
        auto* t = new TVolGPS();
        enviados.Inserta(t);
        for (int i = 0; i < tracks.Num_Puntos(k); ++i) {
            auto* p = new TPuntVol();
            // The point is created first because the list writes straight into its fields; if
            // there is none at i, it is discarded.
            if (tracks.Punto(k, i, p->coord, p->tiempo))
                t->Anyade_Punt(p);
            else
                delete p;
        }
    }
    Envia_Track_Garmin(ctx, enviados, port);
}

void TProtocoloGarmin::Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    TBalizas recibidas;
    Descarga_Y_Entrega([&] { Recibe_Balizas_Garmin(ctx, recibidas, port); },
                       [&] { Entrega_Balizas(recibidas, balizas); });
}

void TProtocoloGarmin::Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    TBalizas enviadas;
    for (int i = 0; i < balizas.Num_Balizas(); ++i)
        if (TBaliza* b = Baliza_De_Lista(balizas, i, &enviadas)) enviadas.Anyade_Baliza(b, -1, false);
    Envia_Balizas_Garmin(ctx, enviadas, port);
}

void TProtocoloGarmin::Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) {
    if (TRuta* r = ruta.Ruta_Completa()) return Envia_Ruta_Garmin(ctx, *r, port);
    TRuta enviada;
    for (int i = 0; i < ruta.Num_Puntos(); ++i) {
        DString nombre;
        TPuntoCoord p;
        // Points the list can't give are skipped, and the route closes up around them.
        if (!ruta.Punto(i, nombre, p)) continue;
        auto* b = new TBaliza(&enviada);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        b->coord = p;
        enviada.Anyade_Baliza(b, -1, false);
    }
    Envia_Ruta_Garmin(ctx, enviada, port);
}

void TProtocoloGarmin::Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) {
    auto* receptor = dynamic_cast<IReceptorRutasGPS*>(&rutas);
    VectorP<TRuta> recibidas;
    Descarga_Y_Entrega([&] { Recibe_Rutas_Garmin(ctx, recibidas, port); },
                       [&] {
                           // A list that can't take routes still has the whole exchange run with
                           // the receiver, but nothing is delivered.
                           if (!receptor) return;
                           for (int i = 0; i < recibidas.Num_Elem(); ++i)
                               if (const TRuta* r = recibidas.Elem(i)) receptor->Anyade_Ruta(*r);
                       });
}
