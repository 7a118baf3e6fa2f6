#include "base/logs/registra.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/dates/temps.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "platform/clock.h"

namespace {

// The common log. A common write takes the pointer under the lock and counts itself in use; a log
// that stops being the common one waits for the writes in use, so none reaches it once it is gone.
// The lock is never held during a write, so a write that logs again cannot deadlock.
TCriticalSectionKVX g_lock_comun;
TRegistra* g_comun = nullptr;
std::atomic<int32_t> g_escrituras_comunes{0};

TRegistraGPS* g_registro_gps = nullptr;

void Escribe_En_Comun(const char* texto, bool hora) {
    TRegistra* r;
    {
        TCriticalSectionKVXEntra e(g_lock_comun);
        r = g_comun;
        if (!r) return;
        g_escrituras_comunes.fetch_add(1);
    }
    r->Escribe_Linea(texto, hora);
    g_escrituras_comunes.fetch_sub(1);
}

constexpr int kAbreExistente = ABRE_LECTURA | ABRE_TEXTO | ABRE_ACTUALIZA;
constexpr int kAbreNuevo = ABRE_ESCRITURA | ABRE_TEXTO | ABRE_ACTUALIZA;
constexpr const char* kMarcaReapertura = "\r\n*****";
constexpr const char* kSinRotacion = "Can\xC2\xB4t open file REGISTRA to write";

// base-nn.ext of a log name.
TStringNomFitx Nombre_Numerado(const TStringNomFitx& nombre, int n) {
    TStringNomFitx r(nombre);
    char sufijo[8];
    std::snprintf(sufijo, sizeof sufijo, "-%02d", n);
    r.StrcatNom(sufijo);
    return r;
}

}  // namespace

// ---- common log ---------------------------------------------------------------------------------

TRegistra* TRegistra::Comun() {
    TCriticalSectionKVXEntra e(g_lock_comun);
    return g_comun;
}

void TRegistra::Set_Comun(TRegistra* registro) {
    TCriticalSectionKVXEntra e(g_lock_comun);
    g_comun = registro;
    SetDestinoRegistraComun(registro ? Escribe_En_Comun : nullptr);
}

// ---- life cycle ---------------------------------------------------------------------------------

TRegistra::TRegistra(const char* nombre, bool sin_marcas, bool mantiene_carpeta, bool sin_rotacion,
                     bool numerado)
    : nombre_(nombre),
      sin_marcas_(sin_marcas),
      mantiene_carpeta_(mantiene_carpeta),
      rotacion_(!sin_rotacion),
      numerado_(numerado) {
    TCriticalSectionKVXEntra e(g_lock_comun);
    if (!g_comun) Set_Comun(this);
}

TRegistra::~TRegistra() {
    bool era_comun;
    {
        TCriticalSectionKVXEntra e(g_lock_comun);
        era_comun = g_comun == this;
        if (era_comun) Set_Comun(nullptr);
    }
    // Common writes that took this log before it stopped being the common one end first.
    while (era_comun && g_escrituras_comunes.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        TCriticalSectionKVXEntra e(lock_);
        if (fichero_.Abierto() && !sin_marcas_) Escribe_Entrada("fin\r\n", true);
        fichero_.Cierra();
    } catch (...) {
    }
}

TStringNomFitx TRegistra::Nombre() const {
    TCriticalSectionKVXEntra e(lock_);
    return nombre_;
}

TStringNomFitx TRegistra::Nombre_Old() const {
    TCriticalSectionKVXEntra e(lock_);
    return nombre_old_;
}

bool TRegistra::Coloca_Nombre() {
    if (nombre_.IsEmpty()) return false;
    // With mantiene_carpeta a name that has a folder stays in it.
    if (mantiene_carpeta_ && !nombre_.npath().IsEmpty()) return true;
    return nombre_.Set_Path_AppData();
}

void TRegistra::Inicio() {
    try {
        {
            TCriticalSectionKVXEntra e(lock_);
            Coloca_Nombre();
            // A restarted log places its name again and reopens its file.
            fichero_.Cierra();
            preparado_ = false;
            tick_inicio_ = plat::Tick_Ms();
            habilitado_.store(true);
        }
        if (!sin_marcas_) {
            DString banner;
            for (int i = 0; i < 64; ++i) banner << '*';
            banner << "\r\n" << Hora_Actual() << " Start\r\n";
            Escribe_Linea(banner.c_str(), false);
        }
    } catch (...) {
    }
}

DString TRegistra::Hora_Actual() {
    TTemps t;
    t.Set_Ahora();
    DString s;
    t.Fecha_Hora_ISO(s);
    return s;
}

// ---- writing ------------------------------------------------------------------------------------

void TRegistra::Escribe_Linea(const char* texto, bool hora) {
    // An entry asked for while this thread writes one (something below the write logging) is
    // dropped: it would land in the middle of the entry.
    thread_local bool t_escribiendo = false;
    if (!habilitado_.load() || t_escribiendo) return;
    TCriticalSectionKVXEntra e(lock_);
    struct TMarca {
        bool& m;
        explicit TMarca(bool& b) : m(b) { m = true; }
        ~TMarca() { m = false; }
    } marca(t_escribiendo);
    try {
        Escribe_Entrada(texto ? texto : "", hora);
    } catch (...) {
        // An entry that cannot be written is lost; the log goes on.
        try {
            fichero_.CierraEx(true, nullptr);
        } catch (...) {
        }
    }
}

bool TRegistra::Abre_Numerado() {
    int n = 1;
    while (n <= 99 && TFitxUtils::Existe_Fichero(Nombre_Numerado(nombre_, n))) ++n;
    if (n > 1 && fichero_.Abre(Nombre_Numerado(nombre_, n - 1).nom_total(), kAbreExistente)) return true;
    return n <= 99 && fichero_.Abre(Nombre_Numerado(nombre_, n).nom_total(), kAbreNuevo);
}

bool TRegistra::Abre_Fichero() {
    if (!fichero_.Abre(nombre_.nom_total(), kAbreExistente) &&
        !fichero_.Abre(nombre_.nom_total(), kAbreNuevo) && !(numerado_ && Abre_Numerado()))
        return false;
    fichero_.Separador = 0;
    fichero_.Posicionate64(fichero_.FileSize64());
    if (!sin_marcas_) fichero_.GuardaBytes(kMarcaReapertura, static_cast<int>(std::strlen(kMarcaReapertura)));
    return true;
}

void TRegistra::Escribe_Entrada(const char* texto, bool hora) {
    if (!preparado_) {
        if (!Coloca_Nombre()) return;
        nombre_old_ = nombre_;
        nombre_old_.Cambia_Ext("OLD");
        preparado_ = true;
    }
    const bool salto = std::strchr(texto, '\n') != nullptr;
    if (!fichero_.Abierto() && !Abre_Fichero()) return;

    DString sangria;
    for (int i = 0, n = indentacion_.load(); i < n; ++i) sangria << "   ";
    DString s;
    if (!aviso_pendiente_.IsEmpty()) {
        s << "\r\n" << Hora_Actual() << "  " << aviso_pendiente_;
        aviso_pendiente_ = "";
    }
    s << "\r\n";
    if (hora) s << Hora_Actual() << "  " << sangria;
    s << texto;
    fichero_.GuardaBytes(s.c_str(), s.strlen());
    fichero_.Flush();

    const int64_t p = fichero_.PosActual64();
    const bool rota = rotacion_ && p > kMaxPosicion;
    // A multi-line entry is closed at once, so that it is whole on the card if power goes.
    if (salto || numerado_ || rota) fichero_.Cierra();
    if (rota) Rota();
}

void TRegistra::Rota() {
    // Reported once until a rotation succeeds again; the log keeps every entry meanwhile.
    auto avisa = [this](const DString& texto) {
        if (!fallo_rotacion_) {
            std::fprintf(stderr, "%s\n", texto.c_str());
            aviso_pendiente_ = texto;
        }
        fallo_rotacion_ = true;
    };
    TFitxUtils::Delete_File(nombre_old_);
    if (!TFitxUtils::Move_File(nombre_, nombre_old_)) {
        DString t("Log rotation failed: can't rename ");
        t << nombre_.d_str() << " to " << nombre_old_.d_str();
        avisa(t);
        return;
    }
    TFicheroKVX nuevo;
    if (!nuevo.Abre(nombre_.nom_total(), kAbreNuevo)) {
        DString t(kSinRotacion);
        t << ' ' << nombre_.d_str();
        avisa(t);
        return;
    }
    nuevo.Separador = 0;
    nuevo.GuardaBytes(" ", 1);
    nuevo.Cierra();
    fallo_rotacion_ = false;
}

// ---- engine log ---------------------------------------------------------------------------------

TRegistraGPS::TRegistraGPS() : TRegistra("quorvgps_log.txt", false, false, false, false) {
    Set_Comun(this);
}

void TRegistraGPS::Registra_Error_Comm(const char* origen, const char* mensaje) {
    if (!origen || !*origen) return;
    DString entrada("COMM Error: ");
    entrada << origen << ' ' << (mensaje ? mensaje : "");
    {
        TCriticalSectionKVXEntra e(lock_comm_);
        if (errores_comm_ < INT32_MAX) ++errores_comm_;
        if (errores_comm_ >= 20 || entrada == ultimo_error_comm_) return;
        ultimo_error_comm_ = entrada;
    }
    Escribe_Linea(entrada.c_str(), true);
}

TRegistraGPS* RegistroGPS() {
    TCriticalSectionKVXEntra e(g_lock_comun);
    return g_registro_gps;
}

void Inicia_Registro_GPS() {
    TCriticalSectionKVXEntra e(g_lock_comun);
    if (!g_registro_gps) g_registro_gps = new TRegistraGPS;
}

void Libera_Registro_GPS() {
    TRegistraGPS* r;
    {
        TCriticalSectionKVXEntra e(g_lock_comun);
        r = g_registro_gps;
        g_registro_gps = nullptr;
    }
    delete r;
}
