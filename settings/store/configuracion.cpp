#include "settings/store/configuracion.h"

#include <cstring>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/ini/ini_manager.h"
#include "base/strings/dustring.h"
#include "platform/registro.h"
#include "settings/store/var_config.h"

const TCriticalSectionKVX& Lock_Ajustes() {
    static TCriticalSectionKVX lock;
    return lock;
}

namespace {

std::string Clave_Registro(const char* seccion) {
    std::string k(kClaveRegistroQuorv);
    k += '\\';
    k += seccion ? seccion : "";
    return k;
}

}  // namespace

TConfiguracion::TConfiguracion(const char* nombre, int modo)
    : modo_(modo), nombre_(nombre), registrados_(100, 100, false), memoria_(8, 8, false) {}

TConfiguracion::~TConfiguracion() {
    // The manager writes its pending changes as it goes.
    delete ini_;
    // The settings outlive no store of theirs in normal use; any left behind forget it.
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    registrados_.Vacia(false);
    memoria_.Vacia(false);
}

void TConfiguracion::Init(bool en_memoria) {
    if (modo_ != kModoIni) return;
    TStringNomFitx n(nombre_);
    if (!n.Path_Absoluto()) n.Set_Path_Exe_o_AppData();
    TIniManager* nuevo = new TIniManager;
    if (en_memoria)
        nuevo->Abre_En_Memoria(n.nom_total());
    else
        nuevo->Abre(n.nom_total(), nullptr);
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    nombre_ = n.d_str();
    delete ini_;
    ini_ = nuevo;
}

void TConfiguracion::Flush() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (ini_) ini_->Flush();
}

bool TConfiguracion::GetPrivateProfileString2(DString& valor, const char* seccion, const char* clave) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (ini_ && modo_ == kModoIni) return ini_->Lee_Valor(valor, seccion, clave);
    if (modo_ != kModoRegistro) return false;
    std::u16string u;
    if (!plat::Registro_Lee(Clave_Registro(seccion).c_str(), clave, u)) return false;
    valor.Lee_Unicode(u.c_str(), -1);
    return true;
}

void TConfiguracion::WritePrivateProfileString2(const char* seccion, const char* clave, const char* valor) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (ini_ && modo_ == kModoIni) {
        ini_->Escribe_Valor(seccion, clave, valor);
        return;
    }
    if (modo_ != kModoRegistro) return;
    DUString u(valor ? valor : "");
    plat::Registro_Escribe(Clave_Registro(seccion).c_str(), clave, std::u16string(u.c_str()));
}

TvarConfig* TConfiguracion::Busca(const char* seccion, const char* clave) {
    if (!seccion || !clave) return nullptr;
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    for (int i = 0; i < registrados_.Num_Elem(); ++i) {
        if (!registrados_.Hay_Elem(i)) continue;
        TvarConfig* v = registrados_.Elem(i);
        const char* s = v->GetSeccion();
        const char* k = v->GetClau();
        if (s && k && std::strcmp(s, seccion) == 0 && std::strcmp(k, clave) == 0) return v;
    }
    for (int i = 0; i < memoria_.Num_Elem(); ++i) {
        if (!memoria_.Hay_Elem(i)) continue;
        TvarConfig* v = memoria_.Elem(i);
        const char* s = v->GetSeccion();
        const char* k = v->GetClau();
        if (s && k && std::strcmp(s, seccion) == 0 && std::strcmp(k, clave) == 0) return v;
    }
    return nullptr;
}

void TConfiguracion::Nombra_Memoria(TvarConfig* v) {
    if (!v) return;
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    memoria_.Inserta(v, -1);
}

void TConfiguracion::Olvida_Memoria() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    memoria_.Vacia(false);
}

bool TConfiguracion::GetValorStr(const char* seccion, const char* clave, DString& valor) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    TvarConfig* v = Busca(seccion, clave);
    if (!v) return false;
    v->GetValorStr(valor);
    return true;
}

bool TConfiguracion::SetValorStr(const char* seccion, const char* clave, const char* valor) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    TvarConfig* v = Busca(seccion, clave);
    if (!v) return false;
    v->SetValorStr(valor, true);
    return true;
}

bool TConfiguracion::SetValorDefault(const char* seccion, const char* clave) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    TvarConfig* v = Busca(seccion, clave);
    if (!v) return false;
    v->ResetValor();
    return true;
}

void TConfiguracion::SetByDefault(const DString& reemplazo) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    for (int i = 0; i < registrados_.Num_Elem(); ++i)
        if (registrados_.Hay_Elem(i)) registrados_.Elem(i)->ResetValor();
    if (modo_ != kModoIni) return;
    // The old manager writes the defaults out as it goes; then the file starts anew.
    delete ini_;
    ini_ = new TIniManager;
    ini_->Borra_y_Abre(nombre_.c_str(), reemplazo.IsEmpty() ? nullptr : reemplazo.c_str());
}

bool TConfiguracion::Clave_Cifrado(DString& clave) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (TvarConfig* v = Busca(kSeccionClaveCifrado, kClaveClaveCifrado))
        v->GetValorStr(clave);
    else if (!GetPrivateProfileString2(clave, kSeccionClaveCifrado, kClaveClaveCifrado))
        clave = "";
    return !clave.IsEmpty();
}

void TConfiguracion::Registra(TvarConfig* v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    registrados_.Inserta(v, -1);
}

void TConfiguracion::Desregistra(TvarConfig* v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    registrados_.Elimina_Ptr(v);
}

int TConfiguracion::Num_Registrados() const {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return registrados_.Num_Elem();
}

TvarConfig* TConfiguracion::Registrado(int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return registrados_.Hay_Elem(i) ? registrados_.Elem(i) : nullptr;
}

bool TServiciosConfigAjustes::Lee_Valor(const char* seccion, const char* clave, DString& valor) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (c_.GetValorStr(seccion, clave, valor)) return true;
    return c_.GetPrivateProfileString2(valor, seccion, clave);
}

void TServiciosConfigAjustes::Escribe_Valor(const char* seccion, const char* clave, const char* valor) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (c_.SetValorStr(seccion, clave, valor)) return;
    c_.WritePrivateProfileString2(seccion, clave, valor);
}
