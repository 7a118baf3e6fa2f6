#include "elements/ficheros/registro_log_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "base/logs/registra.h"
#include "elements/campos/val_campo.h"
#include "platform/files.h"
#include "settings/lang/anota_texto_idioma.h"

namespace {

TRegistroLogData* g_log_data = nullptr;

void Anota_En_Log(char letra, int linea) {
    if (TRegistroLogData* r = g_log_data) r->Anota_Texto(letra, linea);
}

constexpr double kPi = 3.14159265358979323846;

TTempsLocal Ahora_Local() {
    TTempsUTC utc;
    utc.Set_Ahora();
    return TTempsLocal(utc);
}

bool Mismo_Dia(const TTemps& a, const TTemps& b) {
    return a.dia == b.dia && a.mes == b.mes && a.anyo == b.anyo;
}

double Valor_Global(IValoresGlobales& datos, TEnumCampo campo) {
    TValCampo v;
    if (!datos.Retorna_Val_Campo_Global(campo, v)) return 0;
    return v.AsDouble();
}

}  // namespace

TRegistroLogData* RegistroLogData() {
    return g_log_data;
}

void Crea_Registro_Log_Data() {
    if (g_log_data) return;
    g_log_data = new TRegistroLogData;
    SetAnotaTextoIdioma(Anota_En_Log);
}

void Libera_Registro_Log_Data() {
    SetAnotaTextoIdioma(nullptr);
    delete g_log_data;
    g_log_data = nullptr;
}

TRegistroLogData::~TRegistroLogData() {
    Cierra();
}

DString TRegistroLogData::Nombre_Fichero(const TTemps& dia) {
    DString carpeta = TStringNomFitx::Ret_Path_AppData();
    if (carpeta.IsEmpty()) carpeta = TStringNomFitx::Ret_Path_Exe();
    DString fecha;
    dia.Fecha_Compacta(fecha);
    DString hoja("data");
    hoja << fecha << ".txt";
    TStringNomFitx log;
    log.Set_Path_y_Fitx(carpeta.c_str(), "log");
    TStringNomFitx n;
    n.Set_Path_y_Fitx(log.nom_total(), hoja.c_str());
    return n.d_str();
}

bool TRegistroLogData::Abre_Dia(const TTemps& local, DString* error) {
    delete fichero_;
    fichero_ = nullptr;
    fecha_fichero_ = TTempsLocal(local);
    const TStringNomFitx nombre(Nombre_Fichero(local));
    // A folder that cannot be made leaves the log closed: nothing would reach a file.
    if (!TFitxUtils::Crea_Directorio(nombre, true) || !plat::Es_Carpeta(nombre.npath().c_str())) {
        if (error) {
            *error = "Error creating the folder ";
            *error << nombre.npath() << ": " << std::strerror(errno);
        }
        return false;
    }
    fichero_ = new TRegistra(nombre.nom_total(), true, true, true, false);
    // A journal of usage is never the engine's common log.
    if (TRegistra::Comun() == fichero_) TRegistra::Set_Comun(nullptr);
    fichero_->Inicio();
    return true;
}

bool TRegistroLogData::Abre(DString* error) {
    TCriticalSectionKVXEntra e(lock_);
    return Abre_Dia(Ahora_Local(), error);
}

void TRegistroLogData::Cierra() {
    TCriticalSectionKVXEntra e(lock_);
    delete fichero_;
    fichero_ = nullptr;
}

bool TRegistroLogData::Abierto() const {
    TCriticalSectionKVXEntra e(lock_);
    return fichero_ != nullptr;
}

void TRegistroLogData::Escribe(const char* evento, bool posicion) {
    TCriticalSectionKVXEntra e(lock_);
    if (!fichero_) return;
    const TTempsLocal ahora = Ahora_Local();
    if (posicion) {
        if (!ultima_posicion_.Es_Nulo() &&
            ahora.Segundos1970() - ultima_posicion_.Segundos1970() < kIntervaloPosiciones)
            return;
        ultima_posicion_ = ahora;
    }
    if (!Mismo_Dia(ahora, fecha_fichero_)) Abre_Dia(ahora);
    DString hora;
    ahora.Fecha_Hora_Compacta(hora);
    DString linea("BND");
    linea << identificador_ << " " << hora << " " << evento;
    *fichero_ << linea;
}

void TRegistroLogData::Registra_M(int modo) {
    Escribe(modo != 0 ? "M 3" : "M 2");
}

void TRegistroLogData::Registra_J(bool flag, int perfil, int numero) {
    char b[64];
    std::snprintf(b, sizeof b, "J JOU%04d %s%s", numero, flag ? "Y " : "N ", perfil == 1 ? "F " : "S ");
    Escribe(b);
}

void TRegistroLogData::Registra_E(int numero) {
    char b[48];
    std::snprintf(b, sizeof b, "J JOU%04d E ", numero);
    Escribe(b);
}

void TRegistroLogData::Registra_F(bool resultado, int comanda, bool flag) {
    char b[48];
    std::snprintf(b, sizeof b, "F %04d%c%01d", comanda, flag ? 'i' : 'v', resultado ? 1 : 0);
    Escribe(b);
}

void TRegistroLogData::Registra_R(int numero) {
    char b[32];
    std::snprintf(b, sizeof b, "R %02d", numero);
    Escribe(b);
}

const char* TRegistroLogData::Texto_Rumbo(double r) {
    if (r < kPi / 8) return "N  ";
    if (r < 3 * kPi / 8) return "NE ";
    if (r < 5 * kPi / 8) return "E  ";
    if (r < 7 * kPi / 8) return "SE  ";
    if (r < 9 * kPi / 8) return "S  ";
    if (r < 11 * kPi / 8) return "SW ";
    if (r < 13 * kPi / 8) return "W  ";
    if (r < 15 * kPi / 8) return "NW ";
    if (r <= 2 * kPi) return "N ";
    return "  ";
}

void TRegistroLogData::Registra_T(IValoresGlobales& datos) {
    {
        // Nothing is asked of the data hub while the log is closed.
        TCriticalSectionKVXEntra e(lock_);
        if (!fichero_) return;
    }
    const double lon = Valor_Global(datos, 198);
    const double lat = Valor_Global(datos, 199);
    double v90 = Valor_Global(datos, 90);
    double v21 = Valor_Global(datos, 21) * 3.6;
    double v99 = Valor_Global(datos, 99) * 3.6;
    const double v218 = Valor_Global(datos, 218);
    const double rumbo = Valor_Global(datos, 22);
    if (v90 < 0) v90 = 0;
    if (v21 < 0) v21 = 0;
    if (v99 < 0) v99 = 0;
    char b[256];
    std::snprintf(b, sizeof b, "T %+010.5f %+010.5f %02.0f %06.2f %03.0f %02.0f %s", lon, lat, v90, v21, v99,
                  v218, Texto_Rumbo(rumbo));
    Escribe(b, true);
}

void TRegistroLogData::Registra_W(const char* texto) {
    DString t("W ");
    t << (texto ? texto : "");
    Escribe(t.c_str());
}

void TRegistroLogData::Registra_Texto() {
    DString t("W ");
    {
        TCriticalSectionKVXEntra e(lock_);
        t << ultimo_texto_;
    }
    Escribe(t.c_str());
}

void TRegistroLogData::Anota_Texto(char letra, int linea) {
    if (letra == 'E' && linea == 1) return;
    char b[32];
    std::snprintf(b, sizeof b, "%c%03d", letra, linea);
    TCriticalSectionKVXEntra e(lock_);
    ultimo_texto_ = b;
}
