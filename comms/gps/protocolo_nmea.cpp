/*
 * Turns the bytes of a port into NMEA sentences, the sentences into the current fix, and fixes or
 * waypoints back into sentences. Connecting waits for the first bytes and leaves them in the
 * port's receive buffer, where the later reads look before they ask the port for more. A position
 * request then loops: one sentence is cut from the buffer and interpreted into the same fix, until
 * one of them gives a position, a limit is reached or the user cancels. What must outlast a call,
 * such as the last depth or a half-received satellite list, is kept in the port's reading state.
 */
#include "comms/gps/protocolo_nmea.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/services/servicios.h"
#include "platform/clock.h"

namespace {

std::atomic<bool> g_log_nmea{false};
// Silence reports written to the log in this run.
std::atomic<int> g_informes_silencio{0};

void Registra(const char* t) {
    RegistraComun(t, true);
}

// The joined text goes on as a C string, so received bytes after a zero byte do not reach the log.
void Registra(const std::string& prefijo, const std::string& bytes) {
    std::string t = prefijo + bytes;
    RegistraComun(t.c_str(), true);
}

// Fills a default-built error field by field instead of using the constructor with three
// arguments; Lee_Sentencia_NMEA takes this way for silences it must not report. The code is
// narrowed to 8 bits, so it has to stay within 0 to 255.
TErrorPr Error_Sin_Registro(int codigo, const char* mensaje, const char* detalle) {
    TErrorPr e;
    e.Codigo = static_cast<uint8_t>(codigo);
    e.Texto = mensaje;
    e.Detalle = detalle;
    return e;
}

DString Cuerpo_Con_Dolar(const TMensajeNMEA& m) {
    DString s("$");
    s << m.cuerpo;
    return s;
}

}  // namespace

std::atomic<int> TProtocoloNMEA::intentos_deteccion{0};

bool Log_NMEA() {
    return g_log_nmea.load();
}

void Conmuta_Log_NMEA() {
    const bool on = !g_log_nmea.load();
    g_log_nmea.store(on);
    Registra(on ? "Log NMEA on" : "Log NMEA off");
}

// ---- TProtocolo_Terminal ------------------------------------------------------------------------

TProtocolo_Terminal::TProtocolo_Terminal(const char* nombre, int inicio, int timeout, const char* codigo)
    : TProtocolo(nombre, codigo), timeout_linea(timeout), caracter_inicio(inicio) {}

// Empties the receive buffer, then reads in rounds of 300 ms until usable bytes are buffered. With
// `espera` false a single round is made, and the result is true even when nothing arrived, so true
// does not prove that a device is talking.
bool TProtocolo_Terminal::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS&, int operacion, bool espera,
                                   TErrorPr& error) {
    port.buffer_rx.clear();
    // These operations succeed without touching the line: nothing is read and the buffer stays
    // empty.
    if (operacion == 1 || operacion == 3 || operacion == 6 || operacion == 15) return true;
    Registra("TerminalProtocol: Waiting for bytes");
    int silencio = 0;
    // Tells the catch block which step threw; keep it in step with the calls below, since 3 (the
    // read) selects a different error text from the others.
    int paso = 0;
    try {
        for (;;) {
            paso = 1;
            port.buffer_rx.clear();
            paso = 2;
            port.Funcion_Linea(plat::kPonDTR);
            paso = 3;
            std::string bytes;
            port.Lee(300, bytes, -1, true);
            paso = 4;
            if (Log_NMEA()) {
                if (bytes.empty())
                    Registra("No bytes received!");
                else
                    Registra("", bytes);
            }
            paso = 5;
            if (bytes.empty()) {
                // The test comes before the addition, so 900, 1200 and 1500 are met on the fourth,
                // fifth and sixth empty read. Rounds whose bytes are discarded below neither add
                // to the sum nor reset it. After the sixth, further silence sends no more events.
                if ((silencio == 900 || silencio == 1200 || silencio == 1500) && port.contador_sin_datos) {
                    *port.contador_sin_datos = 0;
                    if (ctx.Evento) ctx.Evento->Envia(kMsgTiempoReal, 4, 0);
                }
                silencio += 300;
            }
            // A start character of 0 turns this filter off and any byte ends the wait. Otherwise
            // the buffer must begin at the start character: "7,N$GP" is kept as "$GP".
            if (caracter_inicio && !bytes.empty()) {
                const size_t p = bytes.find(static_cast<char>(caracter_inicio));
                if (p != std::string::npos) {
                    bytes.erase(0, p);
                } else if (bytes.size() < 100) {
                    // A short piece without the start character may be the tail of a sentence or
                    // line noise, so it is dropped and the wait goes on. Each read is judged
                    // alone: two pieces of 60 bytes do not add up to the 100 that mean another
                    // protocol.
                    bytes.clear();
                } else {
                    error = TErrorPr(0, kTextoNoNMEA, bytes.c_str());
                    return false;
                }
            }
            port.Anyade_Rx(bytes.data(), bytes.size());
            if (!port.buffer_rx.empty() || ctx.Cancelado() || !espera) break;
        }
    } catch (...) {
        if (paso == 3) {
            error = TErrorPr(0, Texto_Idioma("Comunicaciones", 64).c_str(), "");
        } else {
            DString t("Undeferror en TProtocolo_Terminal::ConectaP, tr=");
            t << paso;
            Registra(t.c_str());
            error = TErrorPr(0, t.c_str(), "");
        }
        return false;
    }
    // Tested after the loop, so a cancellation wins even when bytes arrived in the same round.
    if (ctx.Cancelado()) {
        error = TErrorPr(0, Texto_Idioma("Comunicaciones", 8).c_str(), "");
        return false;
    }
    Registra("Terminal Protocol: Bytes received!");
    return true;
}

namespace {

// One read of up to ms that ends as soon as the terminator has arrived: a port read waits out its
// whole time unless its byte count is reached, so it is made in short slices.
void Lee_Hasta_Terminador(TRscombase& port, int ms, std::string& bytes, int max_bytes, char term) {
    constexpr int kTajada = 20;
    bytes.clear();
    const uint64_t inicio = plat::Tick_Sistema_Ms64();
    std::string trozo;
    for (;;) {
        const int pasado = static_cast<int>(plat::Tick_Sistema_Ms64() - inicio);
        const int resto = ms - pasado;
        if (resto <= 0) break;
        // The last slice is cut to the time left: with 490 of 500 ms gone it waits 10 ms, not 20.
        // The byte count shrinks likewise, which keeps the total within max_bytes.
        port.Lee(std::min(kTajada, resto), trozo, max_bytes - static_cast<int>(bytes.size()), true);
        bytes += trozo;
        // The search covers the whole text, and bytes that followed the terminator in the same
        // slice are kept; the caller has to split them off.
        if (bytes.find(term) != std::string::npos || static_cast<int>(bytes.size()) >= max_bytes) break;
        // Without this exit a port that reports itself exhausted would be polled in slices until
        // the time ran out.
        if (trozo.empty() && port.Agotado()) break;
    }
}

}  // namespace

// Gives one line without its terminator, with `pos` as the terminator's index. A line already
// whole in the port's buffer is returned without reading. When nothing arrives, `informa` decides
// whether that is an error or the call still returns true.
bool TProtocolo_Terminal::Lee_Linea(TRscombase& port, std::string& linea, int& pos, TErrorPr& error, bool informa,
                                    int max_silencios, int max_bytes) {
    if (max_bytes < 1) max_bytes = 1000;
    // The buffered bytes are taken out of the port here, so each way out has to put back what does
    // not belong to the line.
    linea = port.buffer_rx;
    port.buffer_rx.clear();
    const char term = static_cast<char>(terminador);
    size_t p = linea.find(term);
    if (p == std::string::npos) {
        std::string bytes;
        int silencios = 0;
        for (;;) {
            Lee_Hasta_Terminador(port, timeout_linea, bytes, max_bytes, term);
            // A short piece without its line end is followed at once by one more read.
            if (!bytes.empty() && bytes.size() < 100 && bytes.find(term) == std::string::npos) {
                std::string mas;
                Lee_Hasta_Terminador(port, timeout_linea, mas, max_bytes, term);
                bytes += mas;
            }
            if (!bytes.empty()) break;
            // The count is raised before the test, so at least one read is made even when
            // max_silencios is 0.
            if (++silencios >= max_silencios) break;
        }
        if (bytes.empty() && informa) {
            error = TErrorPr(1, Texto_Idioma("Comunicaciones", 1).c_str(), " Se han dejado de recibir paquetes");
            // Puts the unfinished line back, so that the next call continues it instead of losing
            // its beginning.
            port.buffer_rx = linea;
            return false;
        }
        // Counts calls that had to go to the port, not single reads; `lineas` counts those that
        // then found a terminator. Lines served straight from the buffer raise neither.
        lecturas.fetch_add(1);
        linea += bytes;
        p = linea.find(term);
        if (p != std::string::npos) {
            lineas.fetch_add(1);
        } else {
            if (!linea.empty()) linea.pop_back();
            pos = static_cast<int>(linea.size());
            return true;
        }
    }
    // The rest must be saved before the line is cut. For "$A\n$B" p is 2: the buffer gets "$B" and
    // the line becomes "$A". A CR before the LF stays at the end of the line.
    port.buffer_rx.assign(linea, p + 1, std::string::npos);
    linea.resize(p);
    pos = static_cast<int>(p);
    return true;
}

// With `segundo`, a first line lacking "$" is replaced by the next one, which helps when reading
// starts in the middle of a sentence. The second line is not tested, so the caller may still
// receive one without "$".
bool TProtocolo_Terminal::Lee_Sentencia(TRscombase& port, std::string& linea, TErrorPr& error, bool segundo,
                                        bool informa, int max_silencios) {
    int pos = 0;
    if (!Lee_Linea(port, linea, pos, error, informa, max_silencios, 1000)) return false;
    if (linea.find('$') == std::string::npos && segundo) {
        if (!Lee_Linea(port, linea, pos, error, informa, max_silencios, 1000)) return false;
    }
    if (Config_LeeBool("Com", "Comm_Register_All", false)) Registra("", linea);
    return true;
}

// Returns true as soon as a sentence gives a fix; the other sentences fill their own fields of the
// same fix on the way. The NMEA reader and interpreter are called by name, so a derived protocol
// with another line format has to override this method.
bool TProtocolo_Terminal::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int, TErrorPr& error,
                                                TContextoComm& ctx) {
    TDatosGPSActual& f = l.Actual();
    f.codigo_fuente = codigo_;
    const TConexionNMEA conexion(port.config);
    const int limite = Config_LeeInt("TiempoReal", "Num_Mensajes_NMEA_Error", 50);
    TEstadoLecturaNMEA& estado = port.estado_nmea;
    // Raised by Interpreta_Sentencia for part of the sentence types only. It starts at 0 in each
    // call, and the satellite branch there depends on it.
    int sin_posicion = 0;
    // Every sentence without a fix counts towards the limit, also those the reader refuses or
    // skips (bad checksums, unknown types), so that a stream of them cannot hold the call for ever.
    int sin_fijo = 0;
    std::string s;
    for (;;) {
        int estadistica = f.estadistica_lectura;
        if (TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, true, estadistica, error) < 0) return false;
        f.estadistica_lectura = estadistica;
        // Takes the error of a refused sentence, so that the caller's `error` is not filled by one
        // the loop simply passes over.
        TErrorPr e;
        const bool fijo =
            TProtocoloNMEA::Interpreta_Sentencia(estado, s, f, sin_posicion, estado.ultimo_tipo, conexion, e);
        // The auxiliary port is drained before the result is tested, so its data travel with this
        // fix. Its sentences write to the same fix and reading state, but have their own counter
        // and type: they do not use up the limit, nor does a position among them end the call. At
        // most 100 are taken per round, which bounds a fast sender.
        if (port.aux_entrada) {
            std::string s2;
            for (int i = 0; i < 100; ++i) {
                TErrorPr e2;
                int est2 = 0;
                if (TProtocoloNMEA::Lee_Sentencia_NMEA(*port.aux_entrada, s2, false, est2, e2) < 0) break;
                int otra = 0;
                DString t2;
                TProtocoloNMEA::Interpreta_Sentencia(estado, s2, f, otra, t2, conexion, e2);
            }
        }
        // The sentence is passed on whole, from "$" to LF, whether or not it was accepted above.
        if (port.aux_salida) port.aux_salida->Escribe(s.data(), static_cast<int>(s.size()), true);
        if (fijo) return true;
        ++sin_fijo;
        if (sin_posicion >= limite || sin_fijo >= limite || ctx.Cancelado()) break;
    }
    if (ctx.Cancelado()) {
        error = TErrorPr(1, Texto_Idioma("Comunicaciones", 8).c_str(), "");
    } else {
        // Opens the way for GLL, which is read only while this flag is set. A receiver that sends
        // no GGA or RMC can thus reach the limit once and deliver its GLL positions from the next
        // call on.
        estado.sin_posicion = true;
        f.nuevo_fijo = false;
        error = TErrorPr(1, kTextoSinPosicionNMEA, "");
    }
    return false;
}

// ---- TProtocoloNMEA -----------------------------------------------------------------------------

int TProtocoloNMEA::Lee_Sentencia_NMEA(TRscombase& port, std::string& sentencia, bool espera, int& estadistica,
                                       TErrorPr& error) {
    // Finds the first LF that has a "$" before it and takes the last "$" ahead of that LF, so a
    // sentence broken off by a new one is skipped. In "12\n$A$B\n" the first LF is ignored,
    // `inicio` is 5 and `lf` is 7, which gives "$B\n".
    auto busca = [&](size_t& inicio, size_t& lf) {
        const std::string& b = port.buffer_rx;
        size_t dolar = std::string::npos;
        for (size_t i = 0; i < b.size(); ++i) {
            if (b[i] == '$')
                dolar = i;
            else if (b[i] == '\n' && dolar != std::string::npos) {
                inicio = dolar;
                lf = i;
                return true;
            }
        }
        return false;
    };
    // A sentence counts as dealt with when its reader comes back for the next one, not when it is
    // handed out.
    if (port.sentencia_en_curso) {
        port.sentencia_en_curso = false;
        port.sentencias_tratadas.fetch_add(1);
    }
    const int timeout = Config_LeeInt("Com", "Comm_NNEA_Timeout", 2000);
    const int limite = espera ? 100 : 1;
    size_t inicio = 0, lf = 0;
    bool hay = busca(inicio, lf);
    int transcurrido = 0;
    std::string bytes;
    while (!hay && transcurrido < timeout) {
        const uint64_t t0 = plat::Tick_Sistema_Ms64();
        port.Lee(limite, bytes, 1000, false);
        // Charging at least `limite` per read makes the loop advance even if the port returns at
        // once: with the default 2000 ms and reads of 100 ms, at most 20 empty reads are made.
        const int tomado = std::max(limite, static_cast<int>(plat::Tick_Sistema_Ms64() - t0));
        transcurrido += tomado;
        // A read that made no call adds no calls; the sum stops at the top of its range.
        const int64_t suma = int64_t(estadistica) + tomado + 10000 * int64_t(std::max(0, port.llamadas_lectura - 1));
        // The 64-bit sum avoids overflow before the clamp. A read charged 100 ms with
        // `llamadas_lectura` at 3 adds 100 + 2 * 10000 = 20100.
        estadistica = static_cast<int>(std::clamp<int64_t>(suma, 0, INT32_MAX));
        // Arriving bytes restart the timeout, so a slow sentence is not cut off. The size is that
        // before this piece is added; once 100 bytes are held without a sentence the clock keeps
        // running, and a steady stream of foreign data cannot hold the loop.
        if (espera && !bytes.empty() && port.buffer_rx.size() < 100) transcurrido = 0;
        port.Anyade_Rx(bytes.data(), bytes.size());
        if (!espera) transcurrido = 2999;
        hay = busca(inicio, lf);
    }
    if (!hay || lf == 0) {
        const std::string& b = port.buffer_rx;
        // Up to 100 bytes count as silence, with code 1, and stay buffered so that a later call
        // can complete the sentence. More than that without a sentence means another protocol,
        // with code 0.
        if (b.size() <= 100) {
            // The report count is shared by all connections, so after 100 logged silences in a run
            // they all become quiet.
            const bool calla = port.indice == kPuertoTexto || g_informes_silencio.load() >= 100;
            if (calla) {
                error = Error_Sin_Registro(1, "", "");
            } else {
                // Only the reports that are logged count towards the limit: the quiet reads of an
                // auxiliary port, made without waiting, would otherwise use it up.
                if (espera) {
                    g_informes_silencio.fetch_add(1);
                    Registra(kTextoSinMensajeNMEA, b + "@");
                }
                error = TErrorPr(1, kTextoSinMensajeNMEA, "");
            }
        } else {
            Registra(kTextoNoNMEA, b);
            error = TErrorPr(0, kTextoNoNMEA, b.c_str());
        }
        return -1;
    }
    sentencia.assign(port.buffer_rx, inicio, lf - inicio + 1);
    // Also drops whatever stood before the sentence, such as noise or a broken one.
    port.buffer_rx.erase(0, lf + 1);
    port.sentencia_en_curso = true;
    // An index into the buffer as it was before the erase; the callers here test only whether it
    // is negative.
    return static_cast<int>(lf);
}

// Chooses the reader by sentence type. True means the caller can stop with this fix; false means
// go on, although fields of the fix may have been filled. Types that pass through `cuenta` also
// raise `sin_posicion`.
bool TProtocoloNMEA::Interpreta_Sentencia(TEstadoLecturaNMEA& estado, const std::string& s, TDatosGPSActual& f,
                                          int& sin_posicion, DString& tipo_out, const TConexionNMEA& c,
                                          TErrorPr& error) {
    TMensajeNMEA m;
    if (!m.Lee(s.data(), static_cast<int>(s.size()), error)) return false;
    if (Log_NMEA()) {
        Registra("", s);
        if (!m.checksum_valido) Registra("ChecksumError!");
    }
    // A wrong checksum rejects the sentence only where the connection's settings ask for it;
    // otherwise it is interpreted like the rest.
    if (!m.checksum_valido && c.ajustes.usa_checksum) return false;
    const DString& t = m.tipo;
    // Depth comes in a sentence of its own, so the last one is remembered and replaces the height
    // of each later position. It must run after the position is read; a negative value means no
    // depth is known.
    auto profundidad = [&] {
        if (estado.profundidad >= 0) f.punto.altura = static_cast<float>(estado.profundidad);
    };
    auto cuenta = [&] {
        ++sin_posicion;
        tipo_out = t;
        return false;
    };
    // A GGA, RMC or GLL that is not preferred matches no branch below and ends in the final
    // `cuenta`, like an unknown type.
    const bool pref = c.ajustes.Preferido(t.c_str());
    if (t == "GGA" && pref) {
        const bool r = m.Lee_GGA(f, c);
        if (r) {
            profundidad();
            estado.sin_posicion = false;
            f.nuevo_fijo = true;
        }
        return r;
    }
    if (t == "RMC" && pref) {
        const bool r = m.Lee_RMC(f, c);
        if (r) {
            profundidad();
            estado.sin_posicion = false;
            f.nuevo_fijo = true;
        }
        return r;
    }
    // A fallback while GGA and RMC give nothing. The flag is left set, so further GLL sentences
    // are accepted until a GGA, RMC or GGAM fix clears it.
    if (t == "GLL" && estado.sin_posicion && pref) {
        // A sentence the reader refuses gives no fix.
        if (!m.Lee_GLL(f, c)) return false;
        profundidad();
        f.nuevo_fijo = true;
        return true;
    }
    // Taken whatever the preferred types are, unlike the three above.
    if (t == "GGAM") {
        if (!m.Lee_GGAM(f, c)) return false;
        profundidad();
        estado.sin_posicion = false;
        f.nuevo_fijo = true;
        return true;
    }
    if (t == "VTG") {
        m.Lee_VTG(f.velocidad, f.rumbo);
        return cuenta();
    }
    // The presence flag follows the result of the read, so a refused sentence also withdraws an
    // earlier value. VWT, MTW, VHW and HDT work the same way.
    if (t == "VWR") {
        f.Presente[TDatosGPSActual::kHayVientoRelativo] = m.Lee_Viento(f.viento_rel_velocidad, f.viento_rel_angulo);
        return cuenta();
    }
    if (t == "VWT") {
        f.Presente[TDatosGPSActual::kHayVientoReal] =
            m.Lee_Viento(f.Instrumentos[TDatosGPSActual::kValVientoRealVel], f.Instrumentos[TDatosGPSActual::kValVientoRealAng]);
        return cuenta();
    }
    if (t == "MTW") {
        f.Presente[TDatosGPSActual::kHayTempAgua] = m.Lee_MTW(f.temperatura_agua);
        return cuenta();
    }
    if (t == "VHW") {
        f.Presente[TDatosGPSActual::kHayVelAgua] = m.Lee_VHW(f.velocidad_agua);
        return cuenta();
    }
    if (t == "DBT") {
        double d;
        // Unlike the flags above, a refused depth leaves the previous one in force.
        if (m.Lee_DBT(d)) {
            estado.profundidad = d;
            f.profundidad = static_cast<float>(d);
            f.Presente[TDatosGPSActual::kHayProfundidad] = true;
        }
        tipo_out = t;
        return false;
    }
    if (t == "HDT") {
        f.Presente[TDatosGPSActual::kHayRumboProa] = m.Lee_HDT(f.rumbo_proa);
        tipo_out = t;
        return false;
    }
    if (t == "WPL" && estado.posicion_wpl) {
        m.Lee_WPL_DatosGPS(f, c);
        f.nuevo_fijo = true;
        return true;
    }
    // Satellites arrive in numbered parts: word 1 is the number of parts and word 2 the current
    // one. Parts 1 and 2 of 3 are only collected; at 3 of 3 the text goes to the fix and the
    // collector is emptied for the next series.
    if (t == "GSV") {
        if (m.Num_Palabras() > 3) {
            estado.acumulador_satelites << Cuerpo_Con_Dolar(m);
            if (m.Ent(2) == m.Ent(1)) {
                f.texto_satelites = estado.acumulador_satelites;
                estado.acumulador_satelites = "";
                // With more than 10 counted sentences and no position in this call, the complete
                // list is delivered as a new but invalid fix, so satellites can be shown before
                // there is a position.
                if (sin_posicion > 10) {
                    f.valido = false;
                    f.nuevo_fijo = true;
                    return true;
                }
            }
        }
        tipo_out = t;
        return false;
    }
    if (t == "GSA") {
        f.texto_gsa = Cuerpo_Con_Dolar(m);
        // VDOP is word 17, counted from the type as word 0, so at least 18 words are needed.
        if (m.Num_Palabras() > 17) f.vdop = static_cast<float>(m.Num(17));
        tipo_out = t;
        return false;
    }
    if (t == "D") {
        const bool r = m.Lee_D(f);
        if (r) f.nuevo_fijo = true;
        return r;
    }
    if (t == "d" || t == "VABD") {
        const bool r = t == "d" ? m.Lee_d(f) : m.Lee_VABD(f);
        if (r) {
            f.nuevo_fijo = true;
            return true;
        }
        tipo_out = t;
        return false;
    }
    return cuenta();
}

// With `saltar` the port is taken for NMEA unread. Otherwise up to five sentences are examined,
// and the first one with position data, or a GSV, settles it. Silence or a sentence that cannot be
// parsed ends the attempt at once.
bool TProtocoloNMEA::Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool saltar, int,
                                TErrorPr& error) {
    if (saltar) {
        Registra("Not Trying NMEA protocol... ");
        id.producto = "NMEA";
        return true;
    }
    port.Purga(true);
    Registra("Trying NMEA protocol...");
    const TConexionNMEA conexion(port.config);
    for (int n = 0;; ++n) {
        std::string s;
        int est = 0;
        if (Lee_Sentencia_NMEA(port, s, true, est, error) < 0 || s.empty()) return false;
        TMensajeNMEA m;
        if (!m.Lee(s.data(), static_cast<int>(s.size()), error)) return false;
        TDatosGPSActual f;
        if (m.Lee_Datos_Posicion(f, conexion, port.estado_nmea.ultimo_tipo.c_str()) || m.tipo == "GSV") {
            id.producto = "NMEA";
            Registra("NMEA protocol detected!");
            return true;
        }
        // Reached on the fifth sentence, when n is 4. It returns before the counter below, so a
        // detection that fails here adds 4 attempts, not 5.
        if (n + 1 >= 5) {
            error = TErrorPr(1, "Error in NMEA sentence received", "");
            return false;
        }
        // Remembered because the next round passes the previous type to Lee_Datos_Posicion.
        port.estado_nmea.ultimo_tipo = m.tipo;
        intentos_deteccion.fetch_add(1);
        if (ctx.Cancelado()) {
            error = TErrorPr(0, Texto_Idioma("Comunicaciones", 8).c_str(), "");
            return false;
        }
    }
}

bool TProtocoloNMEA::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                                           TContextoComm& ctx) {
    return TProtocolo_Terminal::Pregunta_Datos_Actual(l, port, x, error, ctx);
}

void TProtocoloNMEA::Envia_Sentencia(TPuertoCom& port, const char* tipo, const TDatosGPSActual& fijo) {
    TMensajeNMEA m;
    m.Genera_Posicion(tipo, fijo, -1);
    DString s;
    m.Genera(s);
    port.Escribe(s.c_str(), s.strlen(), true);
}

void TProtocoloNMEA::Envia_WPL(TPuertoCom& port, const DString& nombre, const TPuntoCoord& p) {
    TMensajeNMEA m;
    m.Genera_WPL(p, nombre.c_str(), 3);
    DString s;
    m.Genera(s);
    port.Escribe(s.c_str(), s.strlen(), true);
    // Spaces the sentences out, so a list of waypoints does not reach the device in one burst.
    Pausa_Comm(500);
}

// The fix goes out as two sentences, a GGA and an RMC; GGAM takes the place of GGA when
// `texto_extra2` has text.
bool TProtocoloNMEA::Envia_Punto(TPuertoCom& port, const TDatosGPSActual& fijo) {
    Envia_Sentencia(port, fijo.texto_extra2.IsEmpty() ? "GGA" : "GGAM", fijo);
    Envia_Sentencia(port, "RMC", fijo);
    return true;
}

// Plays the points back as if they were live positions, each as GGA plus RMC followed by a pause.
// The progress total is set anew for each track, and cancelling ends the upload quietly, whereas
// Envia_Balizas throws.
void TProtocoloNMEA::Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) {
    for (int t = 0; t < tracks.Num_Tracks(); ++t) {
        const int n = tracks.Num_Puntos(t);
        ctx.Pon_Total(n);
        for (int i = 0; i < n; ++i) {
            TDatosGPSActual f;
            double s = 0;
            // A point the list cannot give is passed over without a pause or a progress step.
            if (!tracks.Punto(t, i, f.punto, s)) continue;
            f.hora.Set_Segundos1970(s);
            f.valido = true;
            Envia_Sentencia(port, "GGA", f);
            Envia_Sentencia(port, "RMC", f);
            ctx.Progreso(0, i);
            Pausa_Comm(2000);
            if (ctx.Cancelado()) return;
        }
    }
}

void TProtocoloNMEA::Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    ctx.Pon_Total(balizas.Num_Balizas());
    for (int i = 0; i < balizas.Num_Balizas(); ++i) {
        DString nombre;
        TPuntoCoord p;
        if (balizas.Baliza(i, nombre, p)) Envia_WPL(port, nombre, p);
        // Progress advances for waypoints that could not be read too, so it still reaches the
        // total.
        ctx.Progreso(0, -1);
        // Tested after the sending, so the waypoints up to this one have already gone out when the
        // error is thrown.
        if (ctx.Cancelado()) throw TErrorPr(0, Texto_Idioma("Comunicaciones", 8).c_str(), "");
    }
}

void TProtocoloNMEA::Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) {
    Lista_Baudios_Serie(lista, defecto, nota);
}

void Lista_Baudios_Serie(Vector<int>& lista, int& defecto, DString& nota) {
    static const int kBaudios[] = {4800, 9600, 19200, 38400, 57600, 115200};
    // The rates are added to what the list already holds; it is not emptied first.
    for (int b : kBaudios) lista.Anyade(&b);
    // The default is the rate itself, not its position in the list.
    defecto = 4800;
    nota = "";
}
