#include "comms/online/envio_mlp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/dates/temps.h"
#include "base/services/servicios.h"
#include "comms/online/id_maquina.h"
#include "comms/online/servidores_online.h"
#include "platform/threads.h"
#include "settings/config/config.h"

namespace {

constexpr int kMaxPuntosPorPaquete = 70;
constexpr int kMaxKbyteReconexion = 1000;
constexpr int kEsperaPara = 100;  // steps of 10 ms

void Pon_BE(std::vector<uint8_t>& t, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) t.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Anota(const DString& linea) {
    RegistraComun(linea.c_str(), true);
}

// The live-tracking settings of section "GPRS": the settings hook reaches the engine's typed
// settings once the configuration exists, and the in-memory store before.
int Lee_Ajuste(const char* clave, int defecto) {
    return Config_LeeInt("GPRS", clave, defecto);
}

// A value above the cap is written back as the cap.
void Limita_Ajuste(const char* clave, int defecto, int tope) {
    if (Lee_Ajuste(clave, defecto) > tope) Config_EscribeInt("GPRS", clave, tope);
}

// The tracking id of an "imei" value: its leading digits, 0 when none or too large.
uint32_t Lee_Numero(const DString& v) {
    uint64_t n = 0;
    const char* p = v.c_str();
    if (*p < '0' || *p > '9') return 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        if (n > 0xFFFFFFFFu) return 0;
    }
    return static_cast<uint32_t>(n);
}

}  // namespace

// ---- frames -------------------------------------------------------------------------------------

int32_t Grados_a_MLP(double grados) {
    const double v = grados * 100000.0;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

bool Genera_Trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id, std::vector<uint8_t>& trama, int& largo,
                      int tipo, DString& error) {
    trama.clear();
    largo = 0;
    if (tipo != kTipoMLPPosicion) {
        error = "Unknown MLP record type";
        return false;
    }
    if (n <= 0 || !puntos) {
        error = "Information without localization data";
        return false;
    }
    const int64_t l = 5 + 14 * static_cast<int64_t>(n);
    if (l + 5 >= kMaxBytesTramaMLP) {
        error = "Maximum paquet size overflow.";
        return false;
    }
    trama.reserve(static_cast<size_t>(l + 5));
    trama.push_back(0x01);
    Pon_BE(trama, static_cast<uint32_t>(l), 2);
    trama.push_back(static_cast<uint8_t>(tipo));
    Pon_BE(trama, id, 4);
    for (int i = 0; i < n; ++i) {
        const TPuntoMLP& p = puntos[i];
        Pon_BE(trama, static_cast<uint32_t>(p.tiempo), 4);
        Pon_BE(trama, static_cast<uint32_t>(p.latitud), 4);
        Pon_BE(trama, static_cast<uint32_t>(p.longitud), 4);
        Pon_BE(trama, static_cast<uint16_t>(p.altitud), 2);
    }
    uint8_t suma = 0;
    for (size_t i = 1; i < trama.size(); ++i) suma ^= trama[i];
    trama.push_back(suma);
    trama.push_back(0x0F);
    largo = static_cast<int>(trama.size());
    return true;
}

bool Genera_Trama_Texto_MLP(const TPuntoMLP* puntos, int n, uint32_t id, DString& texto, int tipo) {
    texto = "";
    if (tipo != kTipoMLPPosicion || n <= 0 || !puntos) return false;
    std::string t = "dtp=";
    char b[80];
    for (int i = 0; i < n; ++i) {
        const TPuntoMLP& p = puntos[i];
        const int64_t lat = p.latitud;
        const int64_t lon = p.longitud;
        std::snprintf(b, sizeof b, "%010u%010u%c%07lld%c%08lld%s%04d%s", id, static_cast<uint32_t>(p.tiempo),
                      lat >= 0 ? 'N' : 'S', static_cast<long long>(lat >= 0 ? lat : -lat),
                      lon >= 0 ? 'E' : 'W', static_cast<long long>(lon >= 0 ? lon : -lon),
                      p.altitud >= 0 ? "+" : "", static_cast<int>(p.altitud), n > 1 ? "|" : "");
        t += b;
    }
    texto = t.c_str();
    return true;
}

bool Lee_Login_Broadcast(const char* respuesta, const char* id_maquina, uint32_t& id_seguimiento,
                         DString& motivo) {
    id_seguimiento = 0;
    motivo = "";
    bool aceptado = false;
    bool id_distinto = false;
    uint32_t id = 0;
    DString error;
    const std::string r = respuesta ? respuesta : "";
    size_t inicio = 0;
    while (inicio <= r.size()) {
        size_t fin = r.find_first_of("&\r\n", inicio);
        if (fin == std::string::npos) fin = r.size();
        DString trozo(r.substr(inicio, fin - inicio).c_str());
        inicio = fin + 1;
        trozo.Trim();
        if (trozo.IsEmpty()) continue;
        const int igual = trozo.strchr('=');
        DString clave = igual >= 0 ? trozo.SubString(0, igual) : trozo;
        DString valor = igual >= 0 ? trozo.SubString(igual + 1) : DString();
        clave.Trim();
        valor.Trim();
        if (clave == "ERROR") {
            error = valor;
            aceptado = false;
        } else if (clave == "imei") {
            id = Lee_Numero(valor);
            aceptado = true;
        } else if (clave == "id") {
            id_distinto = !(valor == (id_maquina ? id_maquina : ""));
            aceptado = true;
        } else if (clave == "login") {
            aceptado = true;
        }
    }
    if (!aceptado) {
        motivo = error.IsEmpty() ? DString("Error parsing QuorvGPS login.") : error;
        return false;
    }
    // An answer meant for another device must not give this one its tracking id.
    if (id_distinto) {
        motivo = "id not equal";
        return false;
    }
    id_seguimiento = id;
    return true;
}

// ---- sender -------------------------------------------------------------------------------------

TThreadEnvioPuntosMLP::TThreadEnvioPuntosMLP() : TThreadKVX("TThreadEnvioPuntosMLP") {
    running.store(0);
    socket_.cancelar = &parar_;
    cliente_.maxBytes = kMaxRespuestaMLP;
}

TThreadEnvioPuntosMLP::~TThreadEnvioPuntosMLP() {
    Para(true);
    // A running worker is never freed under it; every wait it may be in ends on the stop flag.
    while (Running()) plat::Duerme(5);
}

bool TThreadEnvioPuntosMLP::Es_Hilo_Propio() const {
    return Running() && hilo_.load() == plat::Hilo_IdActual();
}

void TThreadEnvioPuntosMLP::Pon_Estado(const DString& e) {
    std::lock_guard<std::mutex> l(mtx_);
    estado_ = e;
}

DString TThreadEnvioPuntosMLP::GetEstado() {
    std::lock_guard<std::mutex> l(mtx_);
    DString e = estado_;
    if (esperando_.load()) e << " " << static_cast<int>(std::max(0.0, segundos_faltan_));
    return e;
}

DString TThreadEnvioPuntosMLP::Texto_Pendiente() {
    std::lock_guard<std::mutex> l(mtx_);
    return error_;
}

int TThreadEnvioPuntosMLP::Registros_Pendientes() {
    std::lock_guard<std::mutex> l(mtx_);
    return static_cast<int>(buffer_.size());
}

bool TThreadEnvioPuntosMLP::Listo_Para_Enviar() {
    if (!iniciado_.load()) return true;
    if (!esperando_.load() || ocupado_.load()) return false;
    const int intervalo = Lee_Ajuste("GPRS_Sending_Timing", 30);
    std::lock_guard<std::mutex> l(mtx_);
    const double pasados = ultimo_lote_ <= 0 ? 1e12 : TTempsUTC::Ahora_Segundos1970() - ultimo_lote_;
    segundos_faltan_ = intervalo - pasados;
    return segundos_faltan_ <= 0;
}

void TThreadEnvioPuntosMLP::Envia(const TPuntoMLP* puntos, int n) {
    int paso = 1;
    try {
        {
            std::lock_guard<std::mutex> l(mtx_);
            if (buffer_.capacity() < static_cast<size_t>(kCapacidadBufferMLP))
                buffer_.reserve(kCapacidadBufferMLP);
            if (puntos && n > 0) {
                const int libres = kCapacidadBufferMLP - 1;
                if (n > libres) {
                    puntos += n - libres;
                    n = libres;
                }
                if (static_cast<int>(buffer_.size()) + n > libres) {
                    buffer_.clear();
                    ++vaciados_;
                }
                buffer_.insert(buffer_.end(), puntos, puntos + n);
            }
        }
        paso = 7;
        if (!iniciado_.load()) {
            iniciado_.store(true);
            esperando_.store(true);
            if (!Start()) {
                Error_Envio("Start error");
                return;
            }
        }
        paso = 9;
        despertar_.SetEvent();
    } catch (...) {
        DString m("Undef err in TThreadEnvioPuntosMLP::Envia, tr=");
        m << paso;
        Anota(m);
    }
}

void TThreadEnvioPuntosMLP::Para(bool esperar) {
    parar_.store(true);
    monitor_.Cancelar();
    despertar_.SetEvent();
    if (!esperar || Es_Hilo_Propio()) return;
    for (int i = 0; i < kEsperaPara && !acabado_.load() && Running(); ++i) plat::Duerme(10);
}

void TThreadEnvioPuntosMLP::Error_Envio(const char* motivo) {
    Config_EscribeBool("GPRS", "GPRS_Sending_Enabled", false);
    if (TConfig* c = Config()) c->Flush();
    DString e("MLP sending err: ");
    e << (motivo ? motivo : "");
    {
        std::lock_guard<std::mutex> l(mtx_);
        estado_ = "Log Err.";
        error_ = e;
    }
    Anota(e);
    desactivado_.store(true);
    Para(true);
}

int TThreadEnvioPuntosMLP::Run() {
    hilo_.store(plat::Hilo_IdActual());
    int paso = 0;
    try {
        Pon_Estado("Thr");
        {
            std::lock_guard<std::mutex> l(mtx_);
            error_ = "";
        }
        fallos_.store(0);
        acabado_.store(false);
        iniciado_.store(true);
        for (;;) {
            paso = 10;
            esperando_.store(true);
            despertar_.WaitForSingleObject(plat::ESPERA_INFINITA);
            ocupado_.store(true);
            esperando_.store(false);
            if (!parar_.load()) {
                if (id_seguimiento_.load() == 0) {
                    Pon_Estado("Log..");
                    Login_Broadcast();
                }
                paso = 20;
                if (id_seguimiento_.load() != 0 && !parar_.load()) {
                    DString estado("Snd:");
                    estado << Registros_Pendientes();
                    Pon_Estado(estado);
                    {
                        std::lock_guard<std::mutex> l(mtx_);
                        error_ = "";
                    }
                    DString motivo;
                    const bool ok = Envia_Buffer(motivo);
                    if (ok) {
                        paso = 251;
                        Pon_Estado("Ok");
                        fallos_.store(0);
                    } else {
                        paso = 255;
                        Pon_Estado("Err");
                        fallos_.fetch_add(1);
                    }
                    paso = 26;
                    {
                        std::lock_guard<std::mutex> l(mtx_);
                        ultimo_lote_ = TTempsUTC::Ahora_Segundos1970();
                    }
                    paso = ok ? 27 : 28;
                    if (!ok) {
                        DString m("Tcp error: ");
                        m << motivo;
                        Anota(m);
                    }
                }
            }
            ocupado_.store(false);
            if (parar_.load()) break;
        }
    } catch (...) {
        Pon_Estado("Undef.Err");
        DString m("Undef. Error in TThreadEnvioPuntosMLP::Run tr=");
        m << paso;
        Anota(m);
    }
    ocupado_.store(false);
    esperando_.store(false);
    acabado_.store(true);
    return 0;
}

// The buffer goes in frames of at most 72 records, oldest first; the records of every frame that
// was sent leave the buffer, the others stay for the next batch.
bool TThreadEnvioPuntosMLP::Envia_Buffer(DString& motivo) {
    std::vector<TPuntoMLP> copia;
    uint64_t vaciados;
    {
        std::lock_guard<std::mutex> l(mtx_);
        copia = buffer_;
        vaciados = vaciados_;
    }
    const uint32_t id = id_seguimiento_.load();
    size_t hechos = 0;
    bool ok = true;
    while (ok && hechos < copia.size()) {
        if (parar_.load()) {
            motivo = "Stopped";
            ok = false;
            break;
        }
        const int n = static_cast<int>(std::min<size_t>(kMaxPuntosTramaMLP, copia.size() - hechos));
        ok = genera_trama_MLP(copia.data() + hechos, n, id, motivo);
        if (ok) hechos += static_cast<size_t>(n);
    }
    std::lock_guard<std::mutex> l(mtx_);
    if (vaciados == vaciados_ && hechos > 0)
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(hechos));
    return ok;
}

bool TThreadEnvioPuntosMLP::Login_Broadcast() {
    DString id;
    Id_Maquina(id);
    TServidorOnline servidor;
    DString error;
    if (!Servidor_Broadcast(servidor, &error)) {
        Error_Envio(error.c_str());
        return false;
    }
    DString url = servidor.URL("/loginbroad.php?");
    url << id;
    DString respuesta;
    cliente_.socketMode = false;
    if (!cliente_.Descarga_Texto(url.c_str(), respuesta, &error, &monitor_)) {
        // A stop is no failure of the service.
        if (!parar_.load()) Error_Envio(error.c_str());
        return false;
    }
    uint32_t seguimiento = 0;
    DString motivo;
    if (!Lee_Login_Broadcast(respuesta.c_str(), id.c_str(), seguimiento, motivo)) {
        Error_Envio(motivo.c_str());
        return false;
    }
    id_seguimiento_.store(seguimiento);
    return true;
}

bool TThreadEnvioPuntosMLP::genera_trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id, DString& error) {
    return Lee_Ajuste("GPRS_Envia_por_web", 0) == 1 ? Envia_Texto(puntos, n, id, error)
                                                    : Envia_Trama(puntos, n, id, error);
}

bool TThreadEnvioPuntosMLP::Envia_Texto(const TPuntoMLP* puntos, int n, uint32_t id, DString& error) {
    DString texto;
    if (!Genera_Trama_Texto_MLP(puntos, n, id, texto, kTipoMLPPosicion)) {
        error = "Information without localization data";
        return false;
    }
    TServidorOnline servidor;
    if (!Servidor_Seguimiento(servidor, &error)) return false;
    DString url = servidor.URL("/importtxt.php?");
    url << texto;
    // The direct socket speaks plain HTTP only; an https server goes through the ordinary client.
    cliente_.socketMode = servidor.Es_Http();
    DString respuesta;
    const bool ok = cliente_.Descarga_Texto(url.c_str(), respuesta, &error, &monitor_);
    cliente_.socketMode = false;
    return ok;
}

bool TThreadEnvioPuntosMLP::Envia_Trama(const TPuntoMLP* puntos, int n, uint32_t id, DString& error) {
    std::vector<uint8_t> trama;
    int largo = 0;
    try {
        if (!Genera_Trama_MLP(puntos, n, id, trama, largo, kTipoMLPPosicion, error)) return false;
    } catch (...) {
        error = "Undef Error in genera_trama_MLP";
        return false;
    }
    Limita_Ajuste("GPRS_Sending_PointsPerPacket", 4, kMaxPuntosPorPaquete);
    Limita_Ajuste("GPRS_Kbyte_reconnect", 500, kMaxKbyteReconexion);
    TServidorOnline servidor;
    if (!Servidor_Broadcast(servidor, &error)) return false;
    socket_.host = servidor.host;
    socket_.port = Puerto_MLP();
    socket_.timeout = Config_LeeInt("Internet", "Timeout_Datos", 60) * 1000;
    if (!socket_.Abierto() && !socket_.Conecta(&error)) return false;
    if (!socket_.Envia(trama.data(), largo, &error)) return false;
    // The answer is not interpreted: it only tells that the server took the frame.
    DString respuesta;
    int total = 0;
    const bool ok = socket_.RecibeTodo(respuesta, total, &error, kMaxRespuestaMLP);
    socket_.Cierra();
    return ok;
}

// ---- installation -------------------------------------------------------------------------------

namespace {
IEnvioPosiciones* Crea_Envio_MLP() {
    return new TThreadEnvioPuntosMLP();
}
}  // namespace

void Envio_MLP_Inicia() {
    Pon_Fabrica_Envio_Posiciones(&Crea_Envio_MLP);
}

void Envio_MLP_Libera() {
    Libera_Envio_Posiciones();
    Pon_Fabrica_Envio_Posiciones(nullptr);
}
