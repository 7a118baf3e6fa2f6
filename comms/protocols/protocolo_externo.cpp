#include "comms/protocols/protocolo_externo.h"

#include <cstring>
#include <string>

#include "base/dates/temps.h"
#include "base/strings/palabras.h"
#include "comms/magellan/protocolo_magellan.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/registro_baliza_externo.h"
#include "maps/plugins/lista_plugins.h"
#include "platform/clock.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// A text behind a plug-in pointer, read bounded.
std::string Texto_Acotado(const char* t) {
    return t ? std::string(t, strnlen(t, kMaxTextoPlugInGPS)) : std::string();
}

TPeticionDatosGPS Peticion(int tipo, void* contexto, decltype(TPeticionDatosGPS::registro) registro) {
    TPeticionDatosGPS p{};
    p.tam = sizeof p;
    p.contexto = contexto;
    p.registro = registro;
    p.tipo = tipo;
    return p;
}

[[noreturn]] void Falla(const DString& texto) {
    throw TErrorPr(1, texto.c_str(), "");
}

struct TContextoBalizas {
    IListaBalizasGPS* lista;
    int codepage;
};

int32_t Registro_Baliza(TPeticionDatosGPS* p, const void*, const void* segundo) {
    auto* c = static_cast<TContextoBalizas*>(p->contexto);
    TBaliza b;
    if (!segundo ||
        !b.Asigna_Registro_Externo(*static_cast<const TRegistroBalizaExterno*>(segundo), c->codepage))
        return 0;
    if (auto* completas = dynamic_cast<IReceptorBalizasGPS*>(c->lista))
        completas->Anyade_Baliza_Completa(b);
    else
        c->lista->Anyade_Baliza(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), b.coord);
    return 1;
}

struct TContextoRutas {
    IReceptorRutasGPS* receptor;
    int codepage;
    bool hay_ruta = false;
    std::string ultima;
};

int32_t Registro_Ruta(TPeticionDatosGPS* p, const void* primero, const void* segundo) {
    auto* c = static_cast<TContextoRutas*>(p->contexto);
    TBaliza b;
    if (!segundo ||
        !b.Asigna_Registro_Externo(*static_cast<const TRegistroBalizaExterno*>(segundo), c->codepage))
        return 0;
    const auto* cabecera = static_cast<const TCabeceraDatosGPS*>(primero);
    const std::string nombre = cabecera ? Texto_Acotado(cabecera->nombre) : std::string();
    TRuta r;
    r.Anyade_Punto(b.coord, b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    if (!c->receptor) return 1;
    if (!c->hay_ruta || (!nombre.empty() && nombre != c->ultima)) {
        r.nombre = nombre.c_str();
        c->receptor->Anyade_Ruta(r);
        c->hay_ruta = true;
        c->ultima = nombre;
    } else {
        c->receptor->Amplia_Ultima_Ruta(r);
    }
    return 1;
}

struct TContextoTracks {
    IListaTracksGPS* tracks;
    TContextoComm* ctx;
    std::string texto;
};

void Entrega_Punto(IListaTracksGPS& tracks, const TPuntoCoord& c, double t, bool continua) {
    if (auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks))
        tramos->Anyade_Punto_Tramo(0, c, t, continua);
    else
        tracks.Anyade_Punto(0, c, t);
}

int32_t Registro_Track(TPeticionDatosGPS* p, const void*, const void* segundo) {
    auto* c = static_cast<TContextoTracks*>(p->contexto);
    c->ctx->Paso(-1);
    const auto* r = static_cast<const TPuntoTrackGPS*>(segundo);
    if (!r) return 0;
    if (r->texto) {
        // Flight-log pieces are joined and read as one log afterwards.
        if (c->texto.size() < 64u * 1024 * 1024) c->texto += Texto_Acotado(r->texto);
        return 1;
    }
    TPuntoCoord coord;
    TPuntoGrados g(r->lon, r->lat);
    coord.Grados_a_Coord(g);
    TPuntoCoord::Cambia_Datum(coord, 0, -1);
    coord.altura = static_cast<float>(r->alt > -999 ? r->alt : r->alt2);
    Entrega_Punto(*c->tracks, coord, r->tiempo, true);
    return 1;
}

// One entry of the receiver's track list: its start as date and time (the entry's date text when it
// gives one), then its duration when positive; the receiver's number of the track kept with it.
int32_t Registro_Lista_Track(TPeticionDatosGPS* p, const void* primero, const void* segundo) {
    auto* lista = static_cast<TVectorTracksDisp*>(p->contexto);
    const auto* cabecera = static_cast<const TCabeceraDatosGPS*>(primero);
    const auto* entrada = static_cast<const TEntradaTrackGPS*>(segundo);
    if (!lista || !entrada) return 0;
    TTemps inicio;
    inicio.Set_Segundos1970(entrada->inicio);
    const std::string fecha = Texto_Acotado(entrada->fecha);
    if (!fecha.empty()) {
        int v[6] = {0, 0, 0, 0, 0, 0};
        int n = 0;
        for (size_t i = 0; i < fecha.size() && n < 6;) {
            if (fecha[i] < '0' || fecha[i] > '9') {
                ++i;
                continue;
            }
            int x = 0;
            for (int d = 0; i < fecha.size() && fecha[i] >= '0' && fecha[i] <= '9' && d < 9; ++i, ++d)
                x = x * 10 + (fecha[i] - '0');
            v[n++] = x;
        }
        if (n >= 3) inicio = TTemps(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    auto* t = new TTracksDisp;
    inicio.Fecha_Hora_ISO(t->nombre);
    if (cabecera && cabecera->duracion > 0) {
        DString d;
        TDifTemps(cabecera->duracion).A_String(d);
        t->nombre << "     " << d;
    }
    t->numero = cabecera ? cabecera->numero : -1;
    lista->Inserta(t);
    return 1;
}

int32_t Registro_Nada(TPeticionDatosGPS*, const void*, const void*) {
    return 0;
}

// The engine's port behind an open record.
TPuertoCom* Puerto(TPuertoGPSPlugIn* p) {
    return p ? static_cast<TPuertoCom*>(p->puerto) : nullptr;
}

}  // namespace

TProtocolo_Externo::TProtocolo_Externo(const char* descriptor) : TProtocolo("Extern Source", "") {
    const std::string d = descriptor ? descriptor : "";
    const size_t barra = d.find('|');
    if (barra == std::string::npos) return;
    nombre_ = d.substr(0, barra).c_str();
    id_ = d.substr(barra + 1).c_str();
    codigo_ = id_;
    if (const TListaMapasPlugIn* l = ListaPlugIns()) plugin_ = l->Busca_PlugIn_GPS(id_.c_str());
}

TProtocolo_Externo::~TProtocolo_Externo() {
    Desconecta();
}

const TDatosProtocoloGPSPlugIn& TProtocolo_Externo::Capacidades() {
    std::lock_guard<std::mutex> l(mtx_);
    if (!capacidades_) {
        capacidades_ = std::make_unique<TDatosProtocoloGPSPlugIn>();
        capacidades_->tam = sizeof(TDatosProtocoloGPSPlugIn);
        if (plugin_ && plugin_->f.GPS_GetProtocolData)
            plugin_->f.GPS_GetProtocolData(id_.c_str(), capacidades_.get());
    }
    return *capacidades_;
}

intptr_t TProtocolo_Externo::Handle() {
    std::lock_guard<std::mutex> l(mtx_);
    if (!plugin_ || !handle_) throw TErrorPr(1, "The plug-in source is not open", nombre_.c_str());
    return handle_;
}

void TProtocolo_Externo::Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) {
    const TDatosProtocoloGPSPlugIn& c = Capacidades();
    const std::string bauds = Texto_Acotado(c.bauds);
    size_t i = 0;
    while (i < bauds.size()) {
        size_t j = bauds.find(',', i);
        if (j == std::string::npos) j = bauds.size();
        const std::string n = bauds.substr(i, j - i);
        if (!n.empty() && n.size() < 10 && n.find_first_not_of("0123456789 ") == std::string::npos) {
            int b = std::stoi(n);
            if (b > 0) lista.Anyade(&b);
        }
        i = j + 1;
    }
    defecto = c.baud;
    nota = Texto_Acotado(c.texto).c_str();
}

int32_t TProtocolo_Externo::Escribe_Callback(TPuertoGPSPlugIn* p, const uint8_t* datos, int32_t n) {
    TPuertoCom* port = Puerto(p);
    if (!port || !datos || n < 0) return 0;
    try {
        return port->Escribe(reinterpret_cast<const char*>(datos), n, false) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int32_t TProtocolo_Externo::Lee_Callback(TPuertoGPSPlugIn* p, int32_t timeout_ms, uint8_t* buffer,
                                         int32_t maximo) {
    TPuertoCom* port = Puerto(p);
    if (!port || !buffer || maximo <= 0) return 0;
    try {
        std::string bytes;
        if (p->terminador == 0) {
            if (port->Lee(timeout_ms, bytes, maximo, false) <= 0) return 0;
            const size_t n = std::min(bytes.size(), static_cast<size_t>(maximo));
            std::memcpy(buffer, bytes.data(), n);
            return static_cast<int32_t>(n);
        }
        // With a terminator: slices of 10 ms until one holds it, the room is full or the time is up;
        // the text and its zero fit in the buffer.
        const size_t cabe = static_cast<size_t>(maximo) - 1;
        const char term = static_cast<char>(p->terminador);
        const uint32_t inicio = plat::Tick_Ms();
        std::string texto;
        while (texto.size() < cabe) {
            std::string trozo;
            port->Lee(10, trozo, static_cast<int>(cabe - texto.size()), false);
            texto += trozo;
            if (trozo.find(term) != std::string::npos) break;
            if (plat::Tick_Ms() - inicio >= static_cast<uint32_t>(timeout_ms < 0 ? 0 : timeout_ms)) break;
        }
        if (texto.size() > cabe) texto.resize(cabe);
        std::memcpy(buffer, texto.data(), texto.size());
        buffer[texto.size()] = 0;
        return static_cast<int32_t>(texto.size());
    } catch (...) {
        return 0;
    }
}

bool TProtocolo_Externo::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int, bool,
                                  TErrorPr& error) {
    if (!plugin_) return false;
    Desconecta();
    auto apertura = std::make_unique<TPuertoGPSPlugIn>();
    apertura->tam = sizeof(TPuertoGPSPlugIn);
    apertura->puerto = &port;
    apertura->valor = port.indice;
    apertura->baud = 9600;
    apertura->terminador = static_cast<int8_t>(Capacidades().terminador);
    apertura->escribe = Escribe_Callback;
    apertura->lee = Lee_Callback;
    DString texto;
    const intptr_t h = plugin_->GPS_Open(id_.c_str(), apertura.get(), &texto);
    if (!h) {
        error = TErrorPr(0, texto.c_str(), "");
        return false;
    }
    {
        std::lock_guard<std::mutex> l(mtx_);
        apertura_ = std::move(apertura);
        handle_ = h;
    }
    if (Capacidad(1)) return Identifica(ctx, id, port, false, 0, error);
    id.producto = nombre_;
    return true;
}

void TProtocolo_Externo::Desconecta() {
    intptr_t h = 0;
    std::unique_ptr<TPuertoGPSPlugIn> apertura;
    {
        std::lock_guard<std::mutex> l(mtx_);
        h = handle_;
        handle_ = 0;
        apertura = std::move(apertura_);
    }
    if (h && plugin_) plugin_->GPS_Close(h);
}

bool TProtocolo_Externo::Identifica(TContextoComm&, TIdentidadGPS& id, TPuertoCom&, bool, int,
                                    TErrorPr& error) {
    DString version, texto;
    if (!plugin_ || !handle_ || !plugin_->GPS_GetVersion(Handle(), version, &texto)) {
        error = TErrorPr(0, texto.IsEmpty() ? "Unknow plug-in error reading GPS version data" : texto.c_str(),
                         "");
        return false;
    }
    VectorP<TItemDicc> dicc(10, 10, true);
    Lee_Diccionario_Str(dicc, version);
    id.producto = Valor_Diccionario(dicc, "version");
    id.serie = Valor_Diccionario(dicc, "SN");
    id.usuario = Valor_Diccionario(dicc, "user");
    return true;
}

void TProtocolo_Externo::Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom&) {
    TContextoBalizas c{&balizas, plugin_ ? plugin_->codepage : 1};
    TPeticionDatosGPS p = Peticion(QUORV_GPS_BALIZAS, &c, Registro_Baliza);
    DString error;
    const intptr_t h = Handle();
    if (!plugin_->GPS_Download_Data(h, 0, &p, &error, ctx.Monitor)) Falla(error);
}

void TProtocolo_Externo::Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom&) {
    TContextoRutas c{dynamic_cast<IReceptorRutasGPS*>(&rutas), plugin_ ? plugin_->codepage : 1, false, {}};
    TPeticionDatosGPS p = Peticion(QUORV_GPS_RUTAS, &c, Registro_Ruta);
    DString error;
    const intptr_t h = Handle();
    if (!plugin_->GPS_Download_Data(h, 0, &p, &error, ctx.Monitor)) Falla(error);
}

void TProtocolo_Externo::Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom&, bool,
                                       int indice) {
    TContextoTracks c{&tracks, &ctx, std::string()};
    TPeticionDatosGPS p = Peticion(QUORV_GPS_TRACKS, &c, Registro_Track);
    DString error;
    const intptr_t h = Handle();
    if (!plugin_->GPS_Download_Data(h, indice, &p, &error, ctx.Monitor)) Falla(error);
    if (c.texto.empty()) return;
    // The flight log is read into the first track itself, which keeps its text; a list of points
    // only takes the points.
    VectorP<TVolGPS>* v = tracks.Vector_Tracks();
    if (v && v->Num_Elem() > 0 && v->Hay_Elem(0)) {
        // Read aside first, so that a log that does not read leaves the track as it was.
        TVolGPS vuelo;
        if (!vuelo.Lee_IGC_Texto(DString(c.texto.c_str()), error, nullptr)) Falla(error);
        if (!v->Elem(0)->Lee_IGC_Texto(DString(c.texto.c_str()), error, nullptr)) Falla(error);
        return;
    }
    TVolGPS vuelo;
    if (!vuelo.Lee_IGC_Texto(DString(c.texto.c_str()), error, nullptr)) Falla(error);
    for (int i = 0; i < vuelo.Puntos.Num_Elem(); ++i) {
        const TPuntVol& q = vuelo.Puntos[i];
        Entrega_Punto(tracks, q.coord, q.tiempo, i == 0 || q.Continua());
    }
}

void TProtocolo_Externo::Lista_Tracks(TPuertoCom&, TVectorTracksDisp& lista) {
    TPeticionDatosGPS p = Peticion(QUORV_GPS_TRACKS, &lista, Registro_Lista_Track);
    DString error;
    const intptr_t h = Handle();
    // What the entry answers is not looked at: the entries it handed over are the list.
    plugin_->GPS_GetTrackList(h, &p, &error, nullptr);
}

void TProtocolo_Externo::Guarda_Balizas(IListaBalizasGPS& balizas, int tipo) {
    TPeticionDatosGPS p = Peticion(tipo, nullptr, Registro_Nada);
    DString error;
    const intptr_t h = Handle();
    const DString nombre = balizas.Nombre_Fichero();
    if (!plugin_->GPS_Save_Data_Open(h, nombre.c_str(), &p, &error)) Falla(error);
    for (int i = 0; i < balizas.Num_Balizas(); ++i) {
        TBaliza b;
        DString nombre;
        if (!balizas.Baliza(i, nombre, b.coord)) continue;
        b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        TRegistroBalizaExterno r{};
        DString n, c, s;
        b.Rellena_Registro_Externo(r, n, c, s);
        const DString n2 = plugin_->Texto_Plugin(n.c_str()), c2 = plugin_->Texto_Plugin(c.c_str()),
                      s2 = plugin_->Texto_Plugin(s.c_str());
        r.nombre = n2.c_str();
        r.comentario = c2.c_str();
        r.simbolo = s2.c_str();
        TCabeceraDatosGPS cabecera{};
        cabecera.tam = sizeof cabecera;
        cabecera.menos_uno = -1;
        if (!plugin_->GPS_Save_Data_NewPoint(h, &p, &cabecera, &r, &error)) Falla(error);
    }
    plugin_->GPS_Save_Data_Close(h, &p);
}

void TProtocolo_Externo::Envia_Balizas(TContextoComm&, IListaBalizasGPS& balizas, TPuertoCom&) {
    Guarda_Balizas(balizas, QUORV_GPS_BALIZAS);
}

void TProtocolo_Externo::Envia_Ruta(TContextoComm&, IRutaGPS& ruta, TPuertoCom&) {
    TBalizasRuta balizas(ruta);
    Guarda_Balizas(balizas, QUORV_GPS_RUTAS);
}

void TProtocolo_Externo::Borra(int tipo) {
    TPeticionDatosGPS p = Peticion(tipo, nullptr, Registro_Nada);
    DString error;
    const intptr_t h = Handle();
    if (!plugin_->GPS_Delete_Data(h, -1, &p, &error)) Falla(error);
}

bool TProtocolo_Externo::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int, TErrorPr& error,
                                               TContextoComm& ctx) {
    if (!plugin_ || !handle_) {
        error = TErrorPr(0, "NOP", nombre_.c_str());
        return false;
    }
    TPeticionDatosGPS p = Peticion(QUORV_GPS_TRACKS, nullptr, Registro_Nada);
    DString texto, mensaje;
    int32_t r = plugin_->GPS_GetRealTimeData(Handle(), texto, &p, &mensaje);
    // "Ask again": at once, but not for ever.
    for (int i = 0; r == 2 && i < kMaxRepeticionesTiempoReal && !ctx.Cancelado(); ++i)
        r = plugin_->GPS_GetRealTimeData(Handle(), texto, &p, &mensaje);
    if (ctx.Cancelado() || r == 0 || r == 2) {
        error = TErrorPr(0, mensaje.c_str(), "");
        return false;
    }
    if (texto.IsEmpty()) {
        error = TErrorPr(
            0, "nmea-string = NULL. (QuorvPlugIn_GPS_GetRealTimeData only works with nmea string...)", "");
        return false;
    }
    TDatosGPSActual& fijo = l.Actual();
    fijo.codigo_fuente = codigo_;
    const TConexionNMEA conexion(port.config);
    const std::string todo = Texto_Acotado(texto.c_str());
    bool hay = false;
    TErrorPr e;
    for (size_t i = todo.find('$'); i != std::string::npos; i = todo.find('$', i + 1)) {
        const size_t fin = todo.find_first_of("\r\n", i);
        const std::string s = todo.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
        int sin_posicion = 0;
        if (TProtocoloNMEA::Interpreta_Sentencia(port.estado_nmea, s, fijo, sin_posicion,
                                                 port.estado_nmea.ultimo_tipo, conexion, e))
            hay = true;
    }
    if (hay) return true;
    error = e.Texto.IsEmpty() ? TErrorPr(1, "Error en Prot.Trata_Sentencia_NMEA", "") : e;
    return false;
}
