/*
 * Drives the receiver by writing PMGNCMD commands and reading its sentences back one line at a
 * time. A download sends its command, then loops over Lee_Mensaje and hands on what it parses
 * until PMGNCMD,END arrives. The caller's list is probed with dynamic_cast for the richer
 * receiving interfaces. Routes need the waypoints first, because their sentences carry only names.
 * Uploads write one sentence at a time, pause after it and read no reply. Failures and
 * cancellation leave as TErrorPr exceptions, except in ConectaP and Identifica, which also return
 * false.
 */
#include "comms/magellan/protocolo_magellan.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "base/services/servicios.h"
#include "comms/magellan/sentencias_magellan.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "platform/puerto_serie.h"
#include "settings/config/config_puertos.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

// Guards g_inesperada, which belongs to no protocol object and so is shared by all of them.
std::mutex g_mtx_inesperada;
DString g_inesperada;

[[noreturn]] void Cancelado() {
    throw TErrorPr(1, Texto_Idioma("Comunicaciones", 8).c_str(), "");
}

bool Es(const TMensajeNMEA& m, const char* direccion, const char* palabra1 = nullptr) {
    return m.Palabra(0) == direccion && (!palabra1 || m.Palabra(1) == palabra1);
}

}  // namespace

void Pon_Ultima_Linea_Inesperada(const char* linea) {
    std::lock_guard<std::mutex> l(g_mtx_inesperada);
    g_inesperada = linea;
}

// The returned object is built while the lock is still held, so a line being stored at the same
// moment cannot be seen half written.
DString Ultima_Linea_Inesperada() {
    std::lock_guard<std::mutex> l(g_mtx_inesperada);
    return g_inesperada;
}

void TProtocoloMagellan::Envia(TPuertoCom& port, const TMensajeNMEA& m) {
    DString s;
    m.Genera(s);
    port.Escribe(s.c_str(), s.strlen(), true);
}

// A null argument adds no word at all, not an empty one: STOP goes out as PMGNCMD,STOP and a track
// request as PMGNCMD,TRACK,2.
void TProtocoloMagellan::Comando(TPuertoCom& port, const char* orden, const char* argumento) {
    TMensajeNMEA m;
    m.Anyade_Palabra("PMGNCMD");
    m.Anyade_Palabra(orden);
    if (argumento) m.Anyade_Palabra(argumento);
    Envia(port, m);
}

// Answers a sentence with the checksum text that came with it, so m must be the message just read
// and not one built here.
void TProtocoloMagellan::Acusa(TPuertoCom& port, const TMensajeNMEA& m) {
    TMensajeNMEA a;
    a.Anyade_Palabra("PMGNCSM");
    a.Anyade_Palabra(m.checksum_texto.c_str());
    Envia(port, a);
}

// The line is read first and split second, and either failure is thrown with the error the reader
// filled in. The download loops rely on this: a silent receiver ends them by exception, so they
// need no timeout of their own.
void TProtocoloMagellan::Lee_Mensaje(TPuertoCom& port, TMensajeNMEA& m, int silencios) {
    std::string linea;
    int pos = 0;
    TErrorPr error;
    if (!Lee_Linea(port, linea, pos, error, true, silencios, 0)) throw error;
    if (!m.Lee(linea.c_str(), static_cast<int>(linea.size()), error)) throw error;
    // Every PMGN sentence carries its checksum: one that does not match may hold any position. Other
    // talk of the receiver is only looked at, never taken.
    if (!m.checksum_valido && std::strncmp(m.Palabra(0).c_str(), "PMGN", 4) == 0)
        throw TErrorPr(1, kTextoChecksumNMEA, linea.c_str());
}

// USB ports are turned down before anything is opened, and error is left untouched in that case.
// DTR is raised after the base class has tried the connection, whatever its result.
bool TProtocoloMagellan::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion,
                                  bool espera, TErrorPr& error) {
    for (DString& t : textos_) t = "";
    if (port.indice_pedido == kPuertoUSB || port.indice == kPuertoUSB) return false;
    const bool r = TProtocolo::ConectaP(ctx, port, id, operacion, espera, error);
    port.Funcion_Linea(plat::kPonDTR);
    return r;
}

// Sends STOP, HANDON and VERSION and looks for PMGNVER among the next eight sentences, since
// others may still be arriving. A read failure ends it at once with false. With espera the whole
// round repeats until an answer or a cancellation; without it there is one round.
bool TProtocoloMagellan::Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera, int,
                                    TErrorPr& error) {
    for (;;) {
        Comando(port, "STOP");
        Pausa_Comm(100);
        Comando(port, "HANDON");
        Pausa_Comm(200);
        Comando(port, "VERSION");
        for (int i = 0; i < 8 && !ctx.Cancelado(); ++i) {
            TMensajeNMEA m;
            try {
                Lee_Mensaje(port, m, espera ? 8 : 2);
            } catch (const TErrorPr& e) {
                error = e;
                return false;
            }
            if (Es(m, "PMGNVER") && m.Num_Palabras() >= 3) {
                DString t(m.Palabra(2).c_str());
                t += " ";
                t += m.Palabra(3).c_str();
                id.producto = t;
                Acusa(port, m);
                return true;
            }
        }
        Pausa_Comm(200);
        if (!espera || ctx.Cancelado()) break;
    }
    // Eight readable sentences without a PMGNVER still give true, and id.producto then keeps the
    // value it came in with. Only a cancellation with no product known is reported as an error.
    if (!ctx.Cancelado()) return true;
    if (!id.producto.IsEmpty()) return true;
    error = TErrorPr(1, Texto_Idioma("Comunicaciones", 8).c_str(), "");
    return false;
}

// Reads PMGNTRK sentences into track 0 until END. None of them is acknowledged here, unlike
// waypoints and routes, and HANDOFF is sent before the request.
void TProtocoloMagellan::Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool,
                                       int) {
    auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks);
    if (tramos) tramos->Vacia_Track(0);
    ctx.Inicia_Pasos(-1);
    Comando(port, "HANDOFF");
    Comando(port, "TRACK", "2");
    int fallos = 0, puntos = 0;
    double anterior = 0;
    while (!ctx.Cancelado()) {
        TMensajeNMEA m;
        Lee_Mensaje(port, m, 8);
        if (Es(m, "PMGNTRK") && m.Num_Palabras() >= 3) {
            // A good point clears the count, so it takes 21 other sentences in a row to give up.
            fallos = 0;
            TPuntVol p;
            // Points without a time all get the same fixed instant from Lee_PMGNTRK, so the gap
            // between two of them is 0 and they stay in one segment. With times 1000 and 1601 the
            // gap is 601 and a new segment starts; a jump back in time counts the same way.
            const double t = Lee_PMGNTRK(m, p);
            // A gap of more than ten minutes starts a new segment.
            const bool continua = puntos == 0 || std::fabs(t - anterior) <= 600;
            if (tramos)
                tramos->Anyade_Punto_Tramo(0, p.coord, t, continua);
            else
                tracks.Anyade_Punto(0, p.coord, t);
            anterior = t;
            ctx.Paso(++puntos);
        } else if (Es(m, "PMGNCMD", "END")) {
            return;
        } else if (++fallos > 20) {
            throw TErrorPr(1, "Error reading tracks, there are no PMGNTRK messages", m.texto.c_str());
        }
    }
    Cancelado();
}

// Each waypoint is acknowledged only after it has been parsed and delivered, so a malformed one
// throws before its acknowledgement. Recibe_Rutas also runs this to learn the waypoints that
// routes name.
void TProtocoloMagellan::Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    auto* completas = dynamic_cast<IReceptorBalizasGPS*>(&balizas);
    ctx.Inicia_Pasos(100);
    Comando(port, "WAYPOINT");
    // The count of other sentences is not reset by a good waypoint: the 19th in the whole download
    // throws.
    int otras = 0, n = 0;
    while (!ctx.Cancelado()) {
        TMensajeNMEA m;
        Lee_Mensaje(port, m, 8);
        if (Es(m, "PMGNWPL") && m.Num_Palabras() >= 3) {
            TBaliza b;
            Lee_PMGNWPL(m, b);
            if (completas)
                completas->Anyade_Baliza_Completa(b);
            else
                balizas.Anyade_Baliza(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), b.coord);
            Acusa(port, m);
            ctx.Paso(++n);
        } else if (Es(m, "PMGNCMD", "UNABLE")) {
            throw TErrorPr(1, "PMGNCMD,UNABLE", m.texto.c_str());
        } else if (Es(m, "PMGNCMD", "END")) {
            Acusa(port, m);
            return;
        } else {
            Pon_Ultima_Linea_Inesperada(m.texto.c_str());
            ctx.Mensaje_Estado(m.texto.c_str());
            if (++otras > 18)
                throw TErrorPr(1, "Error reading waypoints, there are no messages of type PMGNWPL",
                               m.texto.c_str());
        }
    }
    Cancelado();
}

namespace {

// The receiver's waypoints as a list that route sentences are read against.
class TBalizasReceptor : public IListaBalizasGPS, public IReceptorBalizasGPS {
  public:
    TBalizasBase lista{0, nullptr};
    void Anyade_Baliza(const char* nombre, const TPuntoCoord& p) override {
        auto* b = new TBaliza();
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
        b->coord = p;
        lista.Anyade_Baliza(b, -1, false);
    }
    // Recibe_Balizas finds this through its dynamic_cast and so delivers whole waypoints here. The
    // argument is the caller's local object, hence the copy on the heap that goes into the list.
    void Anyade_Baliza_Completa(const TBaliza& b) override {
        auto* c = new TBaliza();
        c->Copia(b);
        lista.Anyade_Baliza(c, -1, false);
    }
};

}  // namespace

// Loads the receiver's waypoints into a temporary list, then asks for the routes and resolves
// their names against it. A list without IReceptorRutasGPS still has its sentences read and
// acknowledged, but gets no route.
void TProtocoloMagellan::Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) {
    auto* receptor = dynamic_cast<IReceptorRutasGPS*>(&rutas);
    TBalizasReceptor balizas;
    Recibe_Balizas(ctx, balizas, port);
    Comando(port, "ROUTE");
    int otras = 0, n = 0;
    bool hay_ruta = false;
    while (!ctx.Cancelado()) {
        TMensajeNMEA m;
        Lee_Mensaje(port, m, 8);
        if (Es(m, "PMGNRTE") && m.Num_Palabras() >= 3) {
            TRuta r;
            int total = 0, numero = 0;
            Lee_PMGNRTE(m, r, balizas.lista, total, numero, 0);
            if (receptor) {
                // Sentence 1 opens a route and later ones extend it. Without the hay_ruta test, a
                // download that began with sentence 2 would try to extend a route that was never
                // added.
                if (numero == 1 || !hay_ruta)
                    receptor->Anyade_Ruta(r);
                else
                    receptor->Amplia_Ultima_Ruta(r);
            }
            hay_ruta = true;
            Acusa(port, m);
            ctx.Paso(++n);
        } else if (Es(m, "PMGNCMD", "END")) {
            return;
        } else if (++otras > 8) {
            throw TErrorPr(1, "Error reading tracks, no PMGNRTE are arriving", m.texto.c_str());
        }
    }
    Cancelado();
}

void TProtocoloMagellan::Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    const int n = balizas.Num_Balizas();
    ctx.Inicia_Pasos(n);
    for (int i = 0; i < n; ++i) {
        DString nombre;
        TBaliza b;
        // The whole waypoint where the list has it: its symbol and comment go up too.
        if (const TBaliza* completa = balizas.Baliza_Completa(i)) {
            b.Copia(*completa);
        } else {
            // A waypoint the list cannot give is skipped without a pause or a progress step.
            if (!balizas.Baliza(i, nombre, b.coord)) continue;
            b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        }
        TMensajeNMEA m;
        m.Anyade_Palabra("PMGNWPL");
        Escribe_PMGNWPL(m, b);
        Envia(port, m);
        // No acknowledgement is read, so this pause is all that spaces the sentences out.
        // Cancellation is looked at after it, once the current waypoint has gone.
        Pausa_Comm(500);
        ctx.Paso(i + 1);
        if (ctx.Cancelado()) Cancelado();
    }
}

// Sends the waypoints before the route that names them. The route then goes out as sentence 1 of
// 1, however many points it has.
void TProtocoloMagellan::Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) {
    TBalizasRuta balizas(ruta);
    Envia_Balizas(ctx, balizas, port);
    TRuta r;
    for (int i = 0; i < ruta.Num_Puntos(); ++i) {
        DString nombre;
        TPuntoCoord p;
        if (ruta.Punto(i, nombre, p)) r.Anyade_Punto(p, nombre.c_str());
    }
    TMensajeNMEA m;
    m.Anyade_Palabra("PMGNRTE");
    Escribe_PMGNRTE(m, r, 1, 1);
    Envia(port, m);
    Pausa_Comm(500);
}

// Sends the tracks one after another with nothing between them to mark where one ends; progress
// restarts with each track.
void TProtocoloMagellan::Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) {
    for (int t = 0; t < tracks.Num_Tracks(); ++t) {
        const int n = tracks.Num_Puntos(t);
        ctx.Inicia_Pasos(n);
        for (int i = 0; i < n; ++i) {
            TPuntVol p;
            if (!tracks.Punto(t, i, p.coord, p.tiempo)) continue;
            TMensajeNMEA m;
            m.Anyade_Palabra("PMGNTRK");
            Escribe_PMGNTRK(m, p);
            Envia(port, m);
            Pausa_Comm(100);
            ctx.Paso(i + 1);
        }
    }
}

void TProtocoloMagellan::Lista_Baudios(Vector<int>& lista, int& defecto, DString&) {
    for (int b : {1200, 4800, 9600, 19200, 57600, 115200}) lista.Anyade(&b);
    defecto = 4800;
}

TProtocolo* Nuevo_Protocolo_Magellan() {
    return new TProtocoloMagellan();
}
