#include "comms/online/protocolo_jhw.h"

#include <strings.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "base/threads/thread_kvx.h"
#include "comms/online/envio_mlp.h"
#include "comms/online/servidores_online.h"
#include "comms/web/cliente_http.h"
#include "geodesy/datums.h"
#include "settings/config/config.h"
#include "settings/menus/version_programa.h"

namespace {

constexpr double kSegundos1970a2000 = 946684800.0;
constexpr int kSesionFresca = 60;  // seconds a login stays good for a reconnect
constexpr int kMargenUltimaHora = 3600;
constexpr const char* kNombrePendiente = "XXXXXXXXXXXXXXXXXXXX";
constexpr const char* kMascara = "***";

// Polls of every instance, for the status request of every tenth one.
std::atomic<uint32_t> g_sondeos{0};

std::mutex g_mtx_registro;
TRegistra* g_registro = nullptr;

DString Codifica(const DString& t) {
    DString c = t;
    c.Codifica_String_url(true, true);
    return c;
}

std::string Recorta(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::vector<DString> Separa(const char* texto, const char* separadores) {
    std::vector<DString> v;
    const std::string s = texto ? texto : "";
    size_t i = 0;
    while (i <= s.size()) {
        size_t f = s.find_first_of(separadores, i);
        if (f == std::string::npos) f = s.size();
        if (f > i) v.emplace_back(s.substr(i, f - i).c_str());
        i = f + 1;
    }
    return v;
}

// A decimal integer with an optional sign, read up to the end of its field; false without digits.
bool Lee_Entero(const char* p, int largo, int64_t& v) {
    int i = 0;
    bool negativo = false;
    if (i < largo && (p[i] == '+' || p[i] == '-')) negativo = p[i++] == '-';
    const int inicio = i;
    v = 0;
    for (; i < largo && p[i] >= '0' && p[i] <= '9'; ++i) {
        if (v > 100000000000LL) return false;
        v = v * 10 + (p[i] - '0');
    }
    if (i == inicio) return false;
    if (negativo) v = -v;
    return true;
}

// A position word: fixed fields after the "B"; false when it does not read.
bool Lee_Posicion(const DString& palabra, TDatosGPSActual& r) {
    const int n = palabra.strlen();
    if (n <= 40) return false;
    const char* p = palabra.c_str();
    const int fin = n < 43 ? n : 43;
    int64_t segundos = 0, lat = 0, lon = 0, alt = 0;
    if (!Lee_Entero(p + 11, 10, segundos)) return false;
    if (p[21] != 'N' && p[21] != 'S') return false;
    if (!Lee_Entero(p + 22, 7, lat)) return false;
    if (p[29] != 'E' && p[29] != 'W') return false;
    if (!Lee_Entero(p + 30, 8, lon)) return false;
    if (!Lee_Entero(p + 38, fin - 38, alt)) return false;
    if (p[21] == 'S') lat = -lat;
    if (p[29] == 'W') lon = -lon;
    TPuntoGrados g(static_cast<double>(lon) / 100000.0, static_cast<double>(lat) / 100000.0);
    if (g.lat < -90 || g.lat > 90 || g.lon < -180 || g.lon > 180) return false;
    // Without a datum table the degrees stay as the service gave them (WGS 84).
    Transforma_Grados_Datum(g, 0, -1, nullptr);
    g.altura = static_cast<float>(alt);
    TTempsUTC t;
    t.Set_Segundos1970(static_cast<double>(segundos) + kSegundos1970a2000);
    if (!t.Es_Valida()) return false;
    r.punto.Grados_a_Coord(g);
    r.punto.altura = static_cast<float>(alt);
    r.hora = t;
    return true;
}

// Waits a second in steps that a cancel ends.
void Espera_Segundo(TContextoComm& ctx) {
    for (int i = 0; i < 10 && !ctx.Cancelado(); ++i) Pausa_Comm(100);
}

}  // namespace

DString Texto_Error_JHW(int codigo) {
    switch (codigo) {
        case 404:
            return "404 NO SE HA PODIDO INTRODUCIR LA SESSION O ESTA REPETIDO";
        case 405:
            return "405 EL CLIENTE NO ESTA EN LA BASE DE DATOS";
        case 406:
            return "406 LA AUTENTICACI\xC3\x93N NO ES CORRECTA";
        case 407:
            return "407 ERROR NO SE PUDO ACTUALIZAR EL DESLOGUEO";
        case 408:
            return "408 ERROR no se entraron todos los datos de entrada para desloguear";
        case 409:
            return "409 NO SE PUSO SESSION_ID que este abierta";
        case 411:
            return "411 NO SE HA PODIDO ELIMINAR SESIONES ANTERIORES";
        case 420:
            return "420 SESION FINALIZADA POR FALTA DE PETICIONES";
        case 500:
            return "500 Internal server error";
        default: {
            DString t("Unknown error: ");
            t << codigo;
            return t;
        }
    }
}

DString Enmascara_Sesion(const char* texto, const char* sesion) {
    std::string s = texto ? texto : "";
    // The id wherever it stands, then the values of its keys whatever they hold.
    if (sesion && *sesion)
        for (size_t i = s.find(sesion); i != std::string::npos; i = s.find(sesion, i + 3))
            s.replace(i, std::strlen(sesion), kMascara);
    for (const char* clave : {"sid=", "session_id="}) {
        const size_t largo = std::strlen(clave);
        for (size_t i = 0; i + largo <= s.size(); ++i) {
            if (strncasecmp(s.c_str() + i, clave, largo) != 0) continue;
            if (i > 0 && (std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_')) continue;
            const size_t v = i + largo;
            size_t f = s.find_first_of("& \r\n", v);
            if (f == std::string::npos) f = s.size();
            s.replace(v, f - v, kMascara);
            i = v;
        }
    }
    return DString(s.c_str());
}

DString Enmascara_Sesion_JHW(const char* texto, const char* sesion) {
    return Enmascara_Sesion(texto, sesion);
}

TRegistra& Registro_Interaccion_JHW() {
    std::lock_guard<std::mutex> l(g_mtx_registro);
    if (!g_registro) {
        g_registro = new TRegistra("regInterMLP.log", true);
        // It must never take the place of the engine log.
        if (TRegistra::Comun() == g_registro) TRegistra::Set_Comun(nullptr);
        g_registro->Inicio();
    }
    return *g_registro;
}

void Libera_Registro_Interaccion_JHW() {
    std::lock_guard<std::mutex> l(g_mtx_registro);
    delete g_registro;
    g_registro = nullptr;
}

// ---- the friends protocol -------------------------------------------------------------------

TProtocolo_JHW::TProtocolo_JHW() : TProtocolo_JHW("Quorv-Friends", "Friends") {}

TProtocolo_JHW::TProtocolo_JHW(const char* nombre, const char* codigo) : TProtocolo(nombre, codigo) {
    intervalo_min_ = Config_LeeInt("GPRS", "GPRS_Sending_Timing", 30);
    intervalo_ = intervalo_min_;
}

TProtocolo_JHW::~TProtocolo_JHW() = default;

DString TProtocolo_JHW::Peticion_Login() {
    DString q("?login=");
    q << Codifica(Config_LeeString("GPRS", "GPRS_User_Name", ""));
    return q;
}

void TProtocolo_JHW::Pon_Canal(const char* nombre) {
    canal_ = "";
    if (nombre && *nombre) canal_ << "X611=" << nombre;
}

bool TProtocolo_JHW::Lee_Campo_PRMLP(const char* texto, int& numero, DString& valor, bool prefijo) {
    numero = 0;
    valor = "";
    if (!texto) return false;
    const size_t salto = prefijo ? 7 : 1;
    if (std::strlen(texto) < salto) return false;
    const char* p = texto + salto;
    const char* igual = std::strchr(p, '=');
    if (!igual) return false;
    int64_t n = 0;
    if (!Lee_Entero(p, static_cast<int>(igual - p), n) || n < INT32_MIN || n > INT32_MAX) return false;
    numero = static_cast<int>(n);
    valor = igual + 1;
    return true;
}

bool TProtocolo_JHW::Peticion(const char* url, const char* campos, DString& respuesta, DString& error,
                              TContextoComm& ctx) {
    respuesta = "";
    error = "";
    if (transporte_) return transporte_(url, campos, respuesta, error, ctx);
    if (!cliente_) {
        cliente_ = std::make_unique<TClienteHTTP>("", "", nullptr);
        cliente_->maxBytes = kMaxRespuestaMLP;
    }
    return campos ? cliente_->Post_Formulario(url, campos, respuesta, &error, ctx.Monitor)
                  : cliente_->Descarga_Texto(url, respuesta, &error, ctx.Monitor);
}

DString TProtocolo_JHW::Campo_Sesion() const {
    DString c("sid=");
    c << Codifica(sesion_);
    return c;
}

void TProtocolo_JHW::Anota_Fallo(int codigo, const char* url, const char* respuesta,
                                 const char* descripcion) {
    DString m("MLPErr:errcode=");
    m << codigo << " tx=" << Enmascara_Sesion(url, sesion_.c_str())
      << "  rx=" << Enmascara_Sesion(respuesta, sesion_.c_str())
      << "  descr=" << Enmascara_Sesion(descripcion, sesion_.c_str());
    RegistraComun(m.c_str(), true);
}

void TProtocolo_JHW::Anota_Interaccion(const char* nombre, const char* url, const char* campos,
                                       const char* respuesta) {
    DString tx(url);
    if (campos) tx << " " << campos;
    DString e(nombre);
    TTemps ahora;
    ahora.Set_Ahora();
    DString hora;
    ahora.Fecha_Hora_ISO(hora);
    e << ": tx=" << Enmascara_Sesion(tx.c_str(), sesion_.c_str()) << "\r\n"
      << "rx=" << Enmascara_Sesion(respuesta, sesion_.c_str()) << "\r\n"
      << hora << "\r\n";
    Registro_Interaccion_JHW().Escribe_Linea(e.c_str(), false);
}

bool TProtocolo_JHW::Login(DString& error, TContextoComm& ctx) {
    TServidorOnline servidor;
    if (!Servidor_Seguimiento(servidor, &error)) return false;
    DString url = servidor.URL("/login.php");
    url << Peticion_Login() << "&version=" << kVersionPrograma;
    DString respuesta, transporte;
    if (!Peticion(url.c_str(), nullptr, respuesta, transporte, ctx)) {
        Anota_Fallo(1003, url.c_str(), respuesta.c_str(), transporte.c_str());
        error = Texto_Idioma(SECCION_COMUNICACIONES, 35);
        return false;
    }
    sesion_ = "";
    tiempo_servidor_ = 0;
    for (const DString& w : Separa(respuesta.c_str(), "&")) {
        const std::string palabra = Recorta(w.c_str());
        if (palabra.empty()) continue;
        const size_t igual = palabra.find('=');
        if (igual == std::string::npos) {
            error = "Error parseando respuesta de login";
            return false;
        }
        const std::string clave = Recorta(palabra.substr(0, igual));
        const std::string valor = Recorta(palabra.substr(igual + 1));
        if (clave == "ERROR") {
            Anota_Fallo(1001, url.c_str(), respuesta.c_str(), "");
            sesion_ = "";
            error = Texto_Error_JHW(std::atoi(valor.c_str()));
            return false;
        }
        if (clave == "SESSION_ID") sesion_ = valor.c_str();
    }
    if (sesion_.IsEmpty()) {
        error = "No se ha recibido session_id";
        return false;
    }
    return true;
}

bool TProtocolo_JHW::Consulta(const char* url, const char* campos, DString& respuesta,
                              std::vector<DString>& palabras, TContextoComm& ctx, DString& error) {
    palabras.clear();
    DString transporte;
    bool llegada = false;
    bool tardia = false;
    for (int intento = 1; intento <= 3 && !llegada; ++intento) {
        llegada = Peticion(url, campos, respuesta, transporte, ctx) && !respuesta.IsEmpty();
        if (llegada)
            tardia = intento == 3;
        else if (transporte.IsEmpty())
            transporte = "Empty answer";
        if (!llegada && ctx.Cancelado()) break;
    }
    if (!llegada) {
        Anota_Fallo(1004, url, respuesta.c_str(), transporte.c_str());
        error = "Error de Conexion con JHW: ";
        error << transporte;
        return false;
    }
    palabras = Separa(respuesta.c_str(), "&\r\n");
    if (palabras.empty()) {
        error = "Error: Mensaje incompleto. Falta F.";
        return false;
    }
    const std::string primera = Recorta(palabras[0].c_str());
    const size_t igual = primera.find('=');
    const std::string clave = Recorta(primera.substr(0, igual));
    const std::string valor = igual == std::string::npos ? "" : Recorta(primera.substr(igual + 1));
    if (clave == "ERROR") {
        const int codigo = std::atoi(valor.c_str());
        if (codigo == 420 && !tardia) {
            palabras.clear();
            sesion_ = "";
            return Login(error, ctx);
        }
        error = Texto_Error_JHW(codigo);
        return false;
    }
    if (clave != "STATUS") {
        if (!tardia) return true;
        error = primera.c_str();
        return false;
    }
    if (valor == "OK") return true;
    error = primera.c_str();
    return false;
}

bool TProtocolo_JHW::Interpreta(const std::vector<DString>& palabras, TListaDatosGPS& salida,
                                DString& error) {
    DString codigo;
    Codigo(codigo);
    DString nombre;
    bool hay_f = false;
    bool primera_nueva = true;
    const auto nuevo = [&]() -> TDatosGPSActual* {
        // The placeholder of the reader goes before the first record of an answer.
        if (primera_nueva && salida.Num_Elem() == 1) salida.Vacia();
        primera_nueva = false;
        auto* r = new TDatosGPSActual();
        r->etiqueta = nombre;
        r->codigo_fuente = codigo;
        r->estado_datos = 1;
        r->valido = true;
        return r;
    };
    for (size_t i = 1; i < palabras.size(); ++i) {
        const DString& w = palabras[i];
        const int n = w.strlen();
        if (n == 0) continue;
        const char* resto = w.c_str() + 1;
        switch (w[0]) {
            case 'A':
                nombre = resto;
                break;
            case 'B': {
                TDatosGPSActual r;
                if (!Lee_Posicion(w, r)) break;
                TDatosGPSActual* d = nuevo();
                d->punto = r.punto;
                d->hora = r.hora;
                salida.Inserta(d);
                break;
            }
            case 'C': {
                TDatosGPSActual* d = nuevo();
                d->registro_seguimiento = "PRMLP:X907=";
                d->registro_seguimiento << resto;
                d->registro_posicion = false;
                salida.Inserta(d);
                break;
            }
            case 'D': {
                if (n <= 6 || salida.Num_Elem() == 0) break;
                const int tipo =
                    static_cast<int>(std::strtol(std::string(w.c_str() + 1, 2).c_str(), nullptr, 16));
                const int64_t valor = std::strtoll(w.c_str() + 3, nullptr, 16);
                TDatosGPSActual& u = *salida.Ultimo();
                u.texto_extra1 = tipo == 0 ? "Panic" : tipo == 1 ? "Puerta" : "Other";
                u.texto_extra1 << " " << valor;
                u.estado_datos = 1;
                break;
            }
            case 'F':
                tiempo_servidor_ = std::atoi(resto);
                hay_f = true;
                break;
            case 'G': {
                const int g = std::atoi(resto);
                intervalo_ = g > intervalo_min_ ? g : intervalo_min_;
                break;
            }
            case 'M': {
                TDatosGPSActual* d = nuevo();
                d->texto_extra1 = resto;
                d->registro_posicion = false;
                salida.Inserta(d);
                break;
            }
            case 'U':
                valor_u_ = std::atoi(resto);
                break;
            case 'X':
            case 'Y': {
                TDatosGPSActual* d = nuevo();
                d->registro_seguimiento = "PRMLP:";
                d->registro_seguimiento << w;
                d->registro_posicion = false;
                salida.Inserta(d);
                break;
            }
            default:  // E and S words are read and ignored, as anything unknown
                break;
        }
    }
    if (!hay_f) {
        error = "Error: Mensaje incompleto. Falta F.";
        return false;
    }
    return true;
}

bool TProtocolo_JHW::Pide_Estado(TListaDatosGPS& salida, TContextoComm& ctx, DString& error) {
    TServidorOnline servidor;
    if (!Servidor_Seguimiento(servidor, &error)) return false;
    const DString url = servidor.URL(canal_.IsEmpty() ? "/getstatee.php" : "/getstatebroad.php");
    DString campos = Campo_Sesion();
    campos << "&channel=" << Codifica(canal_);
    DString respuesta;
    std::vector<DString> palabras;
    if (!Consulta(url.c_str(), campos.c_str(), respuesta, palabras, ctx, error)) return false;
    Anota_Interaccion("getstatee", url.c_str(), campos.c_str(), respuesta.c_str());
    return palabras.empty() || Interpreta(palabras, salida, error);
}

bool TProtocolo_JHW::Pide_Posiciones(TListaDatosGPS& salida, TContextoComm& ctx, DString& error,
                                     int64_t desde, int64_t hasta, const char* imei, bool fijo) {
    TServidorOnline servidor;
    if (!Servidor_Seguimiento(servidor, &error)) return false;
    const DString url = servidor.URL(canal_.IsEmpty() ? "/gete.php" : "/getbroad.php");
    DString campos = Campo_Sesion();
    campos << "&fecha=" << (desde == -1 ? static_cast<int64_t>(tiempo_servidor_) : desde);
    if (hasta > 0) campos << "&fechaf=" << hasta;
    if (imei) campos << "&imei=" << Codifica(imei);
    campos << "&channel=" << Codifica(canal_);
    if (fijo) campos << "&fgps=1";
    DString respuesta;
    std::vector<DString> palabras;
    bool ok = Consulta(url.c_str(), campos.c_str(), respuesta, palabras, ctx, error);
    if (ok) {
        Anota_Interaccion("gete", url.c_str(), campos.c_str(), respuesta.c_str());
        ok = palabras.empty() || Interpreta(palabras, salida, error);
    }
    if (!ok) Informa_Error(url.c_str(), error.c_str(), respuesta.strlen(), ctx);
    return ok;
}

void TProtocolo_JHW::Informa_Error(const char* url, const char* error, int largo, TContextoComm& ctx) {
    TServidorOnline servidor;
    if (!Servidor_Seguimiento(servidor, nullptr)) return;
    const DString u = servidor.URL("/regerror.php");
    const DString peticion(url ? url : "");
    const DString texto(error ? error : "");
    DString campos = Campo_Sesion();
    campos << "&urlerr=" << peticion.PasaHexL(peticion.strlen()) << "&err=" << texto.PasaHexL(texto.strlen())
           << "&rxlen=" << largo;
    DString respuesta, fallo;
    Peticion(u.c_str(), campos.c_str(), respuesta, fallo, ctx);
    DString m("JHW error report: ");
    m << u << " url=" << peticion << " err=" << texto;
    RegistraComun(Enmascara_Sesion(m.c_str(), sesion_.c_str()).c_str(), true);
}

bool TProtocolo_JHW::ConectaP(TContextoComm& ctx, TPuertoCom&, TIdentidadGPS& id, int, bool,
                              TErrorPr& error) {
    tiempo_servidor_ = 0;
    if (!sesion_.IsEmpty() && !ultimo_login_.Es_Nulo() &&
        TTempsUTC::Ahora_Segundos1970() - ultimo_login_.Segundos1970() < kSesionFresca)
        return true;
    ultimo_sondeo_.Set_Nulo();
    DString e;
    if (!Login(e, ctx)) {
        error = TErrorPr(1, e.c_str());
        return false;
    }
    Espera_Segundo(ctx);
    id.producto = "QuorvGPS JHW";
    ultimo_login_.Set_Ahora();
    return true;
}

bool TProtocolo_JHW::Envia_Punto(TPuertoCom&, const TDatosGPSActual&) {
    throw TErrorPr(0, " TProtocolo_JHW::Envia_Punto no debug!");
}

bool TProtocolo_JHW::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom&, int comprobar, TErrorPr& error,
                                           TContextoComm& ctx) {
    const auto falla = [&](const char* texto) {
        error = TErrorPr(1, texto);
        return false;
    };
    try {
        TThreadKVX::SetPrioridadActual(3);
        DString codigo;
        Codigo(codigo);
        l.Actual().codigo_fuente = codigo;
        if (comprobar) {
            l.Actual().valido = true;
            return true;
        }
        if (sesion_.IsEmpty()) return falla("Error , no hay login");
        l.Deja_Primero();
        l.Actual().etiqueta = kNombrePendiente;
        DString e;
        do {
            for (;;) {
                if (tiempo_servidor_ <= 1 || ultimo_sondeo_.Es_Nulo()) break;
                if (TTempsUTC::Ahora_Segundos1970() - ultimo_sondeo_.Segundos1970() >= intervalo_) break;
                Espera_Segundo(ctx);
                if (ctx.Cancelado()) return falla("Error orden STOP");
            }
            const uint32_t n = g_sondeos.fetch_add(1) + 1;
            if (tiempo_servidor_ == 0 || n % 10 == 0) {
                if (!Pide_Estado(l, ctx, e)) return falla(e.c_str());
                const int32_t guardado = Config_LeeInt("GPRS", "GPRS_Last_Time", 0);
                if (tiempo_servidor_ > 1) {
                    int32_t t = guardado;
                    if (t < tiempo_servidor_ - kMargenUltimaHora) t = tiempo_servidor_ - kMargenUltimaHora;
                    if (t > tiempo_servidor_) t = tiempo_servidor_;
                    tiempo_servidor_ = t;
                } else {
                    tiempo_servidor_ = guardado;
                }
            }
            if (!Pide_Posiciones(l, ctx, e, tiempo_servidor_)) return falla(e.c_str());
            Config_EscribeInt("GPRS", "GPRS_Last_Time", tiempo_servidor_);
            ultimo_sondeo_.Set_Ahora();
        } while (l.Num_Elem() == 1 && l.Actual().etiqueta == kNombrePendiente && !ctx.Cancelado());
        if (ctx.Cancelado()) return falla("Error orden STOP");
        if (l.Num_Elem() == 0) return falla("Error, no hay puntos tras el get");
        ultimo_sondeo_.Set_Ahora();
        return true;
    } catch (...) {
        return falla("Exception in TProtocolo_JHW::Pregunta_Datos_Actual");
    }
}

// ---- the broadcast protocol -----------------------------------------------------------------

TProtocolo_JHW_Broadcast::TProtocolo_JHW_Broadcast() : TProtocolo_JHW("Quorv-Broadcast", "Brod") {}

DString TProtocolo_JHW_Broadcast::Peticion_Login() {
    return "?login=BROADCAST";
}

bool TProtocolo_JHW_Broadcast::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int comprobar,
                                                     TErrorPr& error, TContextoComm& ctx) {
    const bool ok = TProtocolo_JHW::Pregunta_Datos_Actual(l, port, comprobar, error, ctx);
    if (comprobar || !ok) return ok;
    try {
        const double corte = TTempsUTC::Ahora_Segundos1970() - kMargenUltimaHora;
        std::vector<TDatosGPSActual> aparte;
        for (int i = l.Num_Elem() - 1; i >= 0 && l.Num_Elem() > 1; --i) {
            TDatosGPSActual* r = l.Elem(i + l.Base());
            if (r->hora.Segundos1970() >= corte) continue;
            aparte.push_back(*r);
            l.Elimina(i + l.Base());
        }
        const auto hay_nombre = [&](const DString& nombre) {
            for (int i = 0; i < l.Num_Elem(); ++i)
                if (l.Elem(i + l.Base())->etiqueta == nombre) return true;
            return false;
        };
        std::vector<bool> queda(aparte.size(), false);
        for (size_t k = aparte.size(); k-- > 0;) {
            const TDatosGPSActual& r = aparte[k];
            if (r.registro_seguimiento.IsEmpty() && r.texto_extra1.IsEmpty()) continue;
            queda[k] = hay_nombre(r.etiqueta);
        }
        for (size_t k = 0; k < aparte.size(); ++k)
            if (queda[k]) l.Inserta(new TDatosGPSActual(aparte[k]));
        if (ctx.Cancelado()) {
            error = TErrorPr(1, "");
            return false;
        }
        return true;
    } catch (...) {
        error = TErrorPr(1, "Exception in TProtocolo_JHW_Broadcast::Pregunta_Datos_Actual");
        return false;
    }
}
