#include "comms/web/cliente_http.h"

#include <cstring>
#include <algorithm>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "platform/clock.h"
#include "comms/web/respuesta_http.h"
#include "platform/http_curl.h"

namespace {

// What a text answer, or the error page of a file download, may hold.
constexpr int kMaxTexto = 64 * 1024 * 1024;

// Appends a piece of an answer to its text; false, with the flag set, when the text would grow past
// kMaxTexto.
bool Anyade_Respuesta(DString& respuesta, int& largo, const char* d, size_t n, bool& demasiado) {
    if (largo + static_cast<int64_t>(n) > kMaxTexto) {
        demasiado = true;
        return false;
    }
    Anyade_Bytes(respuesta, largo, d, static_cast<int>(n));
    return true;
}

constexpr const char* kFrontera = "MULTI-PARTS-FORM-DATA-BOUNDARY-PAOSODI";

// Connection settings, read at every request. The total bound serves answers that a caller waits
// for; a file download's progress is shown and it can be cancelled, so it is bounded only on ask.
void Ajustes(plat::TPeticionHttp& p, bool acotada = true) {
    p.ca_bundle = Config_LeeString("Internet", "CA_Bundle", "").c_str();
    p.timeout_conexion_s = Config_LeeInt("Internet", "Timeout_Conexion", 30);
    p.timeout_datos_s = Config_LeeInt("Internet", "Timeout_Datos", 60);
    p.timeout_total_s = acotada ? Config_LeeInt("Internet", "Timeout_Total", 60) : 0;
}

void Anyade_Cabeceras(plat::TPeticionHttp& p, const DString& cabeceras) {
    const char* c = cabeceras.c_str();
    while (*c) {
        const char* fin = std::strstr(c, "\r\n");
        std::string linea = fin ? std::string(c, fin) : std::string(c);
        if (!linea.empty() && linea.find_first_of("\r\n") == std::string::npos) p.cabeceras.push_back(linea);
        if (!fin) break;
        c = fin + 2;
    }
}

// The value of the named header line of a block, trimmed; empty when absent.
std::string Valor_Cabecera(const std::string& bloque, const char* nombre) {
    size_t n = std::strlen(nombre);
    size_t i = 0;
    while (i < bloque.size()) {
        size_t fin = bloque.find("\r\n", i);
        if (fin == std::string::npos) fin = bloque.size();
        if (fin - i > n && bloque[i + n] == ':' &&
            Dstrncmpi(bloque.c_str() + i, nombre, static_cast<int>(n)) == 0) {
            std::string v = bloque.substr(i + n + 1, fin - i - n - 1);
            size_t a = v.find_first_not_of(" \t");
            size_t b = v.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
        }
        i = fin + 2;
    }
    return std::string();
}

void Registra_Fallo(const char* url, const DString& error) {
    DString m("HTTP ");
    m << TClienteHTTP::URL_Para_Registro(url) << ": " << error;
    RegistraComun(m.c_str(), true);
}

// An answer other than 200 fails with its status, logged; false.
bool Falla_Estado(const char* url, int estado, DString* error) {
    *error = "Error HTTP Head: ";
    *error << estado;
    Registra_Fallo(url, *error);
    return false;
}

bool Nombre_Valido_Formulario(const char* t) {
    return t && !std::strpbrk(t, "\r\n\"");
}

// Installs the client's cancel function on a monitor that has the hook for the request's life.
class TGanchoCancel {
  public:
    TGanchoCancel(TMonitorProc* m, TFuncCancelMonitor f, void* c)
        : m_(m && m->VersionFuncCancel() ? m : nullptr) {
        if (!m_) return;
        m_->GetFuncCancel(f_, c_);
        m_->n_hecho = 0;
        if (m_->n_total <= 10) m_->n_total = 1;
        m_->SetFuncCancel(f, c);
    }
    ~TGanchoCancel() {
        if (m_) m_->SetFuncCancel(f_, c_);
    }

  private:
    TMonitorProc* m_;
    TFuncCancelMonitor f_ = nullptr;
    void* c_ = nullptr;
};

}  // namespace

// ---- data connection ------------------------------------------------------------------------------

TGestorConexion& GestorConexion() {
    static TGestorConexion g;
    return g;
}

TGestorConexion::~TGestorConexion() {
    TCriticalSectionKVXEntra e(lock_);
    if (libera_ && conexion_ != -1) libera_(conexion_, 1);
    conexion_ = -1;
    referencias_ = 0;
}

void TGestorConexion::Enlaza(FuncEstablece establece, FuncLibera libera) {
    TCriticalSectionKVXEntra e(lock_);
    establece_ = establece;
    libera_ = libera;
    referencias_ = 0;
    conexion_ = -1;
}

int TGestorConexion::Referencias() const {
    TCriticalSectionKVXEntra e(lock_);
    return referencias_;
}

bool TGestorConexion::Establece(DString* error) {
    TCriticalSectionKVXEntra e(lock_);
    if (!establece_ || !libera_) return true;
    if (referencias_ > 0) {
        ++referencias_;
        return true;
    }
    if (establece_(&conexion_, 20000) != 0) {
        conexion_ = -1;
        if (error) *error = "Error In Establish Connection";
        return false;
    }
    referencias_ = 1;
    return true;
}

void TGestorConexion::Libera() {
    TCriticalSectionKVXEntra e(lock_);
    if (!establece_ || !libera_) return;
    if (referencias_-- <= 1 && conexion_ != -1) {
        libera_(conexion_, 1);
        conexion_ = -1;
        referencias_ = 0;
    }
    if (referencias_ < 0) referencias_ = 0;
}

// ---- client -------------------------------------------------------------------------------------

TClienteHTTP::TClienteHTTP(const char* l, const char* p, void* ventana)
    : window(ventana), login(l), password(p) {}

TClienteHTTP::~TClienteHTTP() {
    if (tookConnection_) GestorConexion().Libera();
}

void TClienteHTTP::Cancela(void* cliente) {
    static_cast<TClienteHTTP*>(cliente)->cancelado_.store(true);
}

bool TClienteHTTP::Abre_Internet(DString* error) {
    if (sesion_) return true;
    if (!GestorConexion().Establece(error)) return false;
    tookConnection_ = true;
    sesion_ = true;
    return true;
}

bool TClienteHTTP::Descarga_Texto(const char* url, DString& respuesta, DString* error,
                                  TMonitorProc* monitor) {
    return Peticion(url, 0, respuesta, nullptr, error, monitor, nullptr, nullptr);
}

bool TClienteHTTP::Descarga_Fichero(const char* url, const char* fichero, DString* error,
                                    TMonitorProc* monitor, DString* nombre_fichero, DString* tipo_contenido,
                                    bool, DString* copia) {
    DString respuesta;
    bool ok = Peticion(url, 1, respuesta, fichero, error, monitor, nombre_fichero, tipo_contenido);
    if (copia) *copia = respuesta;
    return ok;
}

bool TClienteHTTP::Peticion(const char* url, int modo, DString& respuesta, const char* fichero,
                            DString* error, TMonitorProc* monitor, DString* nombre_fichero,
                            DString* tipo_contenido) {
    DString error_local;
    if (!error) error = &error_local;
    if (!url) url = "";
    if (socketMode) {
        cancelado_.store(false);
        TGanchoCancel gancho(monitor, &TClienteHTTP::Cancela, this);
        return Get_Socket(url, modo != 0, respuesta, fichero, error);
    }
    if (!Abre_Internet(error)) return false;
    cancelado_.store(false);
    TGanchoCancel gancho(monitor, &TClienteHTTP::Cancela, this);

    respuesta = "";
    int largo = 0;
    TFicheroKVX f;
    if (modo) {
        if (!fichero || !f.Abre(fichero, ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, nullptr)) {
            *error = "Error opening the local file for HTTP download:  \"";
            *error << (fichero ? fichero : "") << "\"";
            return false;
        }
    }

    plat::TPeticionHttp p;
    p.url = url;
    p.agente = userAgent.c_str();
    Ajustes(p, modo == 0 || acotaFicheros);
    Anyade_Cabeceras(p, cabeceras);
    plat::TRespuestaHttp r;
    int64_t recibidos = 0;
    bool fallo_escritura = false;
    bool demasiado = false;
    bool agotado = false;
    const uint32_t inicio = plat::Tick_Ms();
    p.al_datos = [&](int estado, const char* d, size_t n) -> bool {
        if (recibidos == 0 && monitor) {
            monitor->n_hecho = 0;
            int len = Lee_Longitud_Contenido(r.cabeceras.c_str());
            if (monitor->n_total <= 10 && len > 10) monitor->n_total = len;
        }
        recibidos += static_cast<int64_t>(n);
        if (maxBytes > 0 && recibidos > maxBytes) {
            demasiado = true;
            return false;
        }
        if (estado == 200 && modo) {
            if (!f.PonTokenBin(d, static_cast<int>(n))) {
                fallo_escritura = true;
                return false;
            }
        } else {
            if (!Anyade_Respuesta(respuesta, largo, d, n, demasiado)) return false;
        }
        if (monitor) {
            monitor->n_hecho += static_cast<int32_t>(n);
            Actualiza_Progreso(monitor);
        }
        return true;
    };
    p.cancelado = [&] {
        if (maxSegundos > 0 && plat::Tick_Ms() - inicio > static_cast<uint32_t>(maxSegundos) * 1000u) {
            agotado = true;
            return true;
        }
        return cancelado_.load() || (monitor && monitor->HayStop());
    };

    int intentos = 0;
    for (;;) {
        recibidos = 0;
        respuesta = "";
        largo = 0;
        uint32_t t0 = plat::Tick_Ms();
        if (!plat::Http_Ejecuta(p, r)) {
            f.CierraEx(false, nullptr);
            if (fallo_escritura) {
                *error = "Error writing the downloaded file";
            } else if (demasiado) {
                *error = "Error reading HTTP : answer too long";
            } else if (agotado) {
                *error = "Error reading HTTP : time limit reached";
            } else if (r.error == plat::HTTP_ERROR_CANCELADA) {
                *error = "Operation Canceled";
            } else if (r.cabeceras_recibidas) {
                *error = "Error reading HTTP ";
                *error << r.error;
                if (r.error == plat::HTTP_ERROR_TIMEOUT)
                    *error << " TimeOUT Error  tout=" << static_cast<int>(plat::Tick_Ms() - t0);
            } else {
                *error = "Error opening URL ";
                *error << r.error;
                if (r.error == plat::HTTP_ERROR_NO_CONECTA && maxBytes == 0 && maxSegundos == 0) {
                    DString e2;
                    if (Get_Socket(url, modo != 0, respuesta, fichero, &e2)) {
                        socketMode = true;
                        *error = "";
                        return true;
                    }
                    *error << " Verify your PC Internet connection.";
                } else if (r.error == plat::HTTP_ERROR_TIMEOUT) {
                    *error << " TimeOUT Error  tout=" << static_cast<int>(plat::Tick_Ms() - t0);
                } else if (r.error == plat::HTTP_ERROR_NOMBRE) {
                    *error << " The server name could not be resolved";
                }
            }
            Registra_Fallo(url, *error);
            return false;
        }
        if ((r.estado == 401 || r.estado == 407) && login && *login) {
            if (++intentos >= 4) {
                f.CierraEx(false, nullptr);
                *error = "Error autentification ";
                *error << r.estado;
                Registra_Fallo(url, *error);
                return false;
            }
            bool servidor = r.estado == 401;
            p.autenticacion = servidor ? plat::EAutenticacionHttp::Servidor : plat::EAutenticacionHttp::Proxy;
            p.usuario = login;
            p.clave = password ? password : "";
            p.reto = Valor_Cabecera(r.cabeceras, servidor ? "WWW-Authenticate" : "Proxy-Authenticate");
            continue;
        }
        break;
    }
    if (r.cabeceras_recibidas) {
        if (nombre_fichero) *nombre_fichero = Lee_Nombre_Fichero(r.cabeceras.c_str());
        if (tipo_contenido) *tipo_contenido = Lee_Tipo_Contenido(r.cabeceras.c_str());
    }
    if (r.estado != 200) {
        f.CierraEx(false, nullptr);
        return Falla_Estado(url, r.estado, error);
    }
    if (recibidos == 0) {
        f.CierraEx(false, nullptr);
        *error = "Error reading HTTP : no response";
        Registra_Fallo(url, *error);
        return false;
    }
    if (modo) {
        DString e2;
        if (!f.CierraEx(true, &e2)) {
            *error = "Error writing the downloaded file ";
            *error << e2;
            return false;
        }
    }
    return true;
}

// ---- socket path --------------------------------------------------------------------------------

bool TClienteHTTP::Get_Socket(const char* url, bool a_fichero, DString& respuesta, const char* fichero,
                              DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    if (!url || Dstrncmpi(url, "http://", 7) != 0) {
        *error = "Error: only http:// addresses go over a socket";
        return false;
    }
    DString resto(url + 7);
    int barra = resto.strchr('/');
    DString host = barra > 0 ? resto.SubString(0, barra) : resto;
    DString ruta = barra >= 0 ? resto.SubString(barra) : DString("/");
    int hash = ruta.strchr('#');
    if (hash >= 0) ruta = ruta.SubString(0, hash);
    // Neither part may break the request's lines.
    if (std::strpbrk(host.c_str(), "\r\n \t") || std::strpbrk(ruta.c_str(), "\r\n \t") || host.IsEmpty()) {
        *error = "Error: bad address";
        return false;
    }
    DString nombre_host = host;
    int puerto = 80;
    int dos_puntos = host.strchr_inv(':');
    if (dos_puntos > 0 && host[0] != '[') {
        nombre_host = host.SubString(0, dos_puntos);
        puerto = host.SubString(dos_puntos + 1).atoi();
    }

    DString peticion("GET ");
    peticion << (useProxy ? DString(url) : ruta) << (useProxy ? " HTTP/1.0\r\n" : " HTTP/1.1\r\n");
    peticion << "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)\r\n";
    peticion << "Host: " << host << "\r\n";
    peticion << (useProxy ? "Proxy-Connection: Keep-Alive\r\n" : "Connection: Keep-Alive\r\n") << "\r\n";

    TSocketCliente s;
    s.host = useProxy ? proxyHost : nombre_host;
    s.port = useProxy ? proxyPort.atoi() : puerto;
    s.timeout = socketTimeout > 0 ? socketTimeout : Config_LeeInt("Internet", "Timeout_Datos", 60) * 1000;
    s.cancelar = &cancelado_;
    if (!s.Conecta(error)) return false;
    if (!s.Envia(peticion.c_str(), peticion.strlen(), error)) return false;

    TFicheroKVX f;
    respuesta = "";
    int largo = 0;
    bool abierto = false;
    TLectorRespuestaHTTP lector(nullptr);
    lector = TLectorRespuestaHTTP([&](const char* d, int n, DString* e) -> bool {
        if (lector.Estado() == 200 && a_fichero) {
            if (!abierto) {
                if (!fichero || !f.Abre(fichero, ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, nullptr)) {
                    if (e) *e = "Error creating file to download";
                    return false;
                }
                abierto = true;
            }
            if (!f.PonTokenBin(d, n)) {
                if (e) *e = "Error writing the downloaded file";
                return false;
            }
            return true;
        }
        if (largo + static_cast<int64_t>(n) >
            (maxBytes > 0 ? std::min<int64_t>(maxBytes, kMaxTexto) : kMaxTexto)) {
            if (e) *e = "Error reading HTTP : answer too long";
            return false;
        }
        Anyade_Bytes(respuesta, largo, d, n);
        return true;
    });
    DString buffer;
    bool ok = true;
    while (!lector.Completa()) {
        int n = 65535;
        if (!s.Recibe(buffer, n, error)) {
            ok = false;
            break;
        }
        if (n == 0) {
            ok = lector.Cierre(error);
            break;
        }
        if (!lector.Anyade(buffer.c_str(), n, error)) {
            ok = false;
            break;
        }
    }
    s.Cierra();
    if (ok && lector.Estado() != 200) {
        *error = "Error HTTP Head: ";
        *error << lector.Estado();
        ok = false;
    }
    if (ok && a_fichero && !abierto) {
        // A complete 200 answer without a body: an empty file.
        if (!fichero || !f.Abre(fichero, ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, nullptr)) {
            *error = "Error creating file to download";
            return false;
        }
        abierto = true;
    }
    if (abierto) {
        DString e2;
        if (!f.CierraEx(ok, &e2) && ok) {
            *error = "Error writing the downloaded file ";
            *error << e2;
            ok = false;
        }
    }
    if (!ok) Registra_Fallo(url, *error);
    return ok;
}

// ---- uploads ------------------------------------------------------------------------------------

bool TClienteHTTP::Post_Multipart(const char* url, const char* fichero, const char* campos,
                                  const char* campo_fichero, DString& respuesta, DString* error,
                                  TMonitorProc* monitor) {
    DString error_local;
    if (!error) error = &error_local;
    if (!url) url = "";
    if (!Abre_Internet(error)) return false;
    TStringNomFitx nombre(fichero ? fichero : "");
    const char* nombre_corto = nombre.nom_fitx_ext();
    if (!Nombre_Valido_Formulario(campo_fichero) || !Nombre_Valido_Formulario(nombre_corto)) {
        *error = "Error: a form name holds CR, LF or a double quote";
        return false;
    }
    // Part head: every form field, then the file field's head.
    std::string cabeza = "\r\n";
    Vector<DString> palabras;
    DString(campos ? campos : "").Separa_En_Palabras_SinEspacios("&", palabras);
    for (int i = 0; i < palabras.Num_Elem(); ++i) {
        DString nombre_campo, valor;
        if (!palabras[i].Separa_Por_Asignacion(nombre_campo, valor)) {
            nombre_campo = palabras[i];
            valor = "";
        }
        if (!Nombre_Valido_Formulario(nombre_campo.c_str())) {
            *error = "Error: a form name holds CR, LF or a double quote";
            return false;
        }
        cabeza += "--";
        cabeza += kFrontera;
        cabeza += "\r\nContent-Disposition: form-data; name=\"";
        cabeza += nombre_campo.c_str();
        cabeza += "\"\r\n\r\n";
        cabeza += valor.c_str();
        cabeza += "\r\n";
    }
    cabeza += "--";
    cabeza += kFrontera;
    cabeza += "\r\nContent-Disposition: form-data; name=\"";
    cabeza += campo_fichero;
    cabeza += "\"; filename=\"";
    cabeza += nombre_corto;
    cabeza += "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    std::string pie = "\r\n--";
    pie += kFrontera;
    pie += "--\r\n";

    TFicheroKVX f;
    if (!f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO, error)) return false;
    int64_t tam = f.FileSize64();
    cancelado_.store(false);
    TGanchoCancel gancho(monitor, &TClienteHTTP::Cancela, this);
    if (monitor) {
        monitor->n_hecho = 0;
        monitor->n_total = static_cast<int32_t>(tam > 0x7FFFFFFF ? 0x7FFFFFFF : tam);
        Actualiza_Progreso(monitor);
    }

    plat::TPeticionHttp p;
    p.url = url;
    p.metodo = "POST";
    p.agente = userAgent.c_str();
    Ajustes(p, acotaFicheros);
    p.cabeceras.push_back(std::string("Content-Type: multipart/form-data; boundary=") + kFrontera);
    p.cabeceras.push_back("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    p.cabeceras.push_back("Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7");
    Anyade_Cabeceras(p, cabeceras);
    p.longitud_cuerpo = static_cast<int64_t>(cabeza.size() + pie.size()) + tam;
    size_t pos_cabeza = 0, pos_pie = 0;
    int64_t leido = 0;
    bool fallo_lectura = false;
    p.lee_cuerpo = [&](char* destino, size_t n) -> size_t {
        if (pos_cabeza < cabeza.size()) {
            size_t k = std::min(n, cabeza.size() - pos_cabeza);
            std::memcpy(destino, cabeza.data() + pos_cabeza, k);
            pos_cabeza += k;
            return k;
        }
        if (leido < tam) {
            size_t k = static_cast<size_t>(
                std::min<int64_t>(static_cast<int64_t>(std::min<size_t>(n, 1024)), tam - leido));
            if (!f.LeeTokenBin(destino, static_cast<int>(k))) {
                fallo_lectura = true;
                return n + 1;
            }
            leido += static_cast<int64_t>(k);
            if (monitor) {
                monitor->n_hecho = static_cast<int32_t>(leido);
                Actualiza_Progreso(monitor);
            }
            return k;
        }
        size_t k = std::min(n, pie.size() - pos_pie);
        std::memcpy(destino, pie.data() + pos_pie, k);
        pos_pie += k;
        return k;
    };
    respuesta = "";
    int largo = 0;
    bool demasiado = false;
    p.al_datos = [&](int, const char* d, size_t n) -> bool {
        return Anyade_Respuesta(respuesta, largo, d, n, demasiado);
    };
    p.cancelado = [&] { return cancelado_.load() || (monitor && monitor->HayStop()); };
    plat::TRespuestaHttp r;
    bool ok = plat::Http_Ejecuta(p, r);
    f.Cierra();
    if (!ok) {
        if (fallo_lectura) {
            *error = "Error Writiing HTTP File";
        } else if (demasiado) {
            *error = "Error reading HTTP : answer too long";
        } else if (r.error == plat::HTTP_ERROR_CANCELADA) {
            *error = "Operation Canceled";
        } else if (!r.cabeceras_recibidas) {
            *error = "Unable to conect to the WEB server ";
            *error << r.error;
        } else {
            *error = "Error in HttpEndRequest ";
            *error << r.error;
        }
        Registra_Fallo(url, *error);
        return false;
    }
    if (r.estado != 200) return Falla_Estado(url, r.estado, error);
    return true;
}

bool TClienteHTTP::Post_Formulario(const char* url, const char* campos, DString& respuesta, DString* error,
                                   TMonitorProc* monitor) {
    DString error_local;
    if (!error) error = &error_local;
    if (!url) url = "";
    if (!Abre_Internet(error)) return false;
    cancelado_.store(false);
    TGanchoCancel gancho(monitor, &TClienteHTTP::Cancela, this);
    std::string cuerpo = campos ? campos : "";
    plat::TPeticionHttp p;
    p.url = url;
    p.metodo = "POST";
    p.agente = userAgent.c_str();
    Ajustes(p);
    p.cabeceras.push_back("Content-Type: application/x-www-form-urlencoded");
    Anyade_Cabeceras(p, cabeceras);
    p.longitud_cuerpo = static_cast<int64_t>(cuerpo.size());
    size_t pos = 0;
    p.lee_cuerpo = [&](char* destino, size_t n) -> size_t {
        size_t k = std::min(n, cuerpo.size() - pos);
        std::memcpy(destino, cuerpo.data() + pos, k);
        pos += k;
        return k;
    };
    respuesta = "";
    int largo = 0;
    bool demasiado = false;
    p.al_datos = [&](int, const char* d, size_t n) -> bool {
        if (maxBytes > 0 && largo + static_cast<int64_t>(n) > maxBytes) {
            demasiado = true;
            return false;
        }
        return Anyade_Respuesta(respuesta, largo, d, n, demasiado);
    };
    p.cancelado = [&] { return cancelado_.load() || (monitor && monitor->HayStop()); };
    plat::TRespuestaHttp r;
    if (!plat::Http_Ejecuta(p, r)) {
        if (demasiado) {
            *error = "Error reading HTTP : answer too long";
        } else if (r.error == plat::HTTP_ERROR_CANCELADA) {
            *error = "Operation Canceled";
        } else {
            *error = r.cabeceras_recibidas ? "Error reading HTTP " : "Error opening URL ";
            *error << r.error;
        }
        Registra_Fallo(url, *error);
        return false;
    }
    if (r.estado != 200) return Falla_Estado(url, r.estado, error);
    return true;
}

// ---- helpers ------------------------------------------------------------------------------------

bool TClienteHTTP::Es_Fichero_Error(const char* fichero) {
    TFicheroKVX f;
    if (!fichero || !f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO, nullptr)) return true;
    int64_t tam = f.FileSize64();
    if (tam > 3000) return false;
    char b[11] = {};
    int n = static_cast<int>(tam < 10 ? tam : 10);
    if (n > 0 && !f.LeeTokenBin(b, n)) return true;
    return (n >= 9 && std::memcmp(b, "Error 404", 9) == 0) || (n >= 3 && std::memcmp(b, "<!D", 3) == 0);
}

int TClienteHTTP::Lee_Codigo_Estado(const char* cabecera) {
    if (!cabecera) return 0;
    const char* fin = std::strstr(cabecera, "\r\n");
    size_t largo = fin ? static_cast<size_t>(fin - cabecera) : std::strlen(cabecera);
    const char* b1 = static_cast<const char*>(std::memchr(cabecera, ' ', largo));
    if (!b1) return 0;
    int v = 0;
    int digitos = 0;
    for (const char* c = b1 + 1; c < cabecera + largo && *c >= '0' && *c <= '9' && digitos < 4;
         ++c, ++digitos)
        v = v * 10 + (*c - '0');
    return v;
}

namespace {

// What follows the mark on the first header line that holds it; false when no line does.
bool Tras_Marca_Cabecera(const char* cabecera, const char* marca, DString& valor) {
    const char* c = cabecera ? cabecera : "";
    while (*c) {
        const char* fin = std::strstr(c, "\r\n");
        std::string linea = fin ? std::string(c, fin) : std::string(c);
        size_t k = linea.find(marca);
        if (k != std::string::npos) {
            valor = linea.substr(k + std::strlen(marca)).c_str();
            return true;
        }
        if (!fin) break;
        c = fin + 2;
    }
    return false;
}

}  // namespace

DString TClienteHTTP::Lee_Nombre_Fichero(const char* cabecera) {
    DString v;
    if (Tras_Marca_Cabecera(cabecera, "filename=", v)) v.Saca_Comillas();
    return v;
}

DString TClienteHTTP::Lee_Tipo_Contenido(const char* cabecera) {
    // Header names are case-blind: answers over HTTP/2 bring them in lower case.
    return DString(Valor_Cabecera(cabecera ? cabecera : "", "Content-Type").c_str());
}

int TClienteHTTP::Lee_Longitud_Contenido(const char* cabecera) {
    const char* c = cabecera ? cabecera : "";
    for (int linea = 0; linea < 40 && *c; ++linea) {
        const char* fin = std::strstr(c, "\r\n");
        size_t largo = fin ? static_cast<size_t>(fin - c) : std::strlen(c);
        if (largo > 15 && Dstrncmpi(c, "Content-Length:", 15) == 0) {
            const char* d = c + 15;
            const char* tope = c + largo;
            while (d < tope && (*d == ' ' || *d == '\t')) ++d;
            int64_t v = 0;
            int digitos = 0;
            for (; d < tope && *d >= '0' && *d <= '9'; ++d, ++digitos) {
                v = v * 10 + (*d - '0');
                if (v > 0x7FFFFFFF) return -1;
            }
            while (d < tope && (*d == ' ' || *d == '\t')) ++d;
            return (digitos > 0 && d == tope) ? static_cast<int>(v) : -1;
        }
        if (!fin) break;
        c = fin + 2;
    }
    return -1;
}

DString TClienteHTTP::URL_Para_Registro(const char* url) {
    std::string u = url ? url : "";
    size_t esquema = u.find("://");
    size_t inicio = esquema == std::string::npos ? 0 : esquema + 3;
    size_t fin_autoridad = u.find_first_of("/?#", inicio);
    std::string autoridad =
        u.substr(inicio, fin_autoridad == std::string::npos ? std::string::npos : fin_autoridad - inicio);
    size_t arroba = autoridad.rfind('@');
    if (arroba != std::string::npos) autoridad = autoridad.substr(arroba + 1);
    std::string ruta;
    if (fin_autoridad != std::string::npos && u[fin_autoridad] == '/') {
        size_t fin_ruta = u.find_first_of("?#", fin_autoridad);
        ruta = u.substr(fin_autoridad,
                        fin_ruta == std::string::npos ? std::string::npos : fin_ruta - fin_autoridad);
    }
    std::string r = esquema == std::string::npos ? "" : u.substr(0, esquema + 3);
    r += autoridad + ruta;
    return DString(r.c_str());
}

void TClienteHTTP::Actualiza_Progreso(TMonitorProc* monitor) {
    if (!monitor) return;
    int hecho = monitor->n_hecho.load() >> 10;
    int total = monitor->n_total.load();
    DString texto = total < 2
                        ? Formatea_Texto(Texto_Idioma("Comunicaciones", 330).c_str(), {hecho, total >> 10})
                        : Formatea_Texto(Texto_Idioma("Comunicaciones", 331).c_str(), {hecho, total >> 10});
    monitor->SetTexto(texto.c_str());
}

bool Ejecuta_Peticion_HTTP(TDownloadData& pet, DString* error, TMonitorProc* monitor) {
    DString error_local;
    if (!error) error = &error_local;
    TClienteHTTP cliente(pet.login.c_str(), pet.password.c_str(), nullptr);
    cliente.cabeceras = pet.cabeceras;
    if (pet.descarga) {
        if (pet.fichero.IsEmpty())
            return cliente.Descarga_Texto(pet.url.c_str(), pet.respuesta, error, monitor);
        return cliente.Descarga_Fichero(pet.url.c_str(), pet.fichero.c_str(), error, monitor, nullptr,
                                        &pet.tipo_contenido, false, &pet.respuesta);
    }
    bool ok =
        pet.fichero.IsEmpty()
            ? cliente.Post_Formulario(pet.url.c_str(), pet.campos.c_str(), pet.respuesta, error, monitor)
            : cliente.Post_Multipart(pet.url.c_str(), pet.fichero.c_str(), pet.campos.c_str(),
                                     pet.campo_fichero.c_str(), pet.respuesta, error, monitor);
    if (!ok && error->IsEmpty()) *error = "Error uploading the file.";
    return ok;
}
