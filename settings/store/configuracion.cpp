/*
 * Stores the texts of settings in an ini file or the registry, and finds typed settings by section
 * and key. Access by name goes through an indexed setting, a registered one before a memory-only
 * one; the services hook at the end falls back to the raw stored text when there is none. An
 * ini-mode store needs Init first: until then reads of the store return false and writes do
 * nothing. Each list and its index change together under the settings lock, which nested calls
 * enter again.
 */
#include "settings/store/configuracion.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/ini/ini_manager.h"
#include "base/strings/dustring.h"
#include "platform/registro.h"
#include "settings/store/var_config.h"

// Built at the first call, so that settings constructed before main, in whatever order, find the
// lock ready.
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
    indice_registrados_.clear();
    indice_memoria_.clear();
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
    // The file is already loaded at this point, so other threads wait only for the exchange of
    // managers.
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // SetByDefault opens the file again by this name, so the absolute form is kept.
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
    // The registry takes 16-bit text; a null value is written as an empty one.
    DUString u(valor ? valor : "");
    plat::Registro_Escribe(Clave_Registro(seccion).c_str(), clave, std::u16string(u.c_str()));
}

bool TConfiguracion::Clave_Indice(const TvarConfig* v, std::string& clave) {
    const char* s = v ? v->GetSeccion() : nullptr;
    const char* k = v ? v->GetClau() : nullptr;
    if (!s || !k) return false;
    clave.assign(s);
    // The zero character keeps pairs apart: without it, section "ab" with key "c" and section "a"
    // with key "bc" would share an entry.
    clave += '\0';
    clave += k;
    return true;
}

TvarConfig* TConfiguracion::Busca_Indice(const TIndice& indice, const char* seccion, const char* clave) {
    if (indice.empty()) return nullptr;
    const size_t ls = std::strlen(seccion), lk = std::strlen(clave);
    // Look-ups are frequent, so a key of up to 128 bytes is built on the stack without allocating:
    // "General" and "UseProfiles" take 7 + 1 + 11 = 19. The string for longer keys is declared out
    // here because b must stay valid until the find.
    char corta[128];
    std::string larga;
    char* b = corta;
    if (ls + lk + 1 > sizeof corta) {
        larga.resize(ls + lk + 1);
        b = larga.data();
    }
    std::memcpy(b, seccion, ls);
    b[ls] = '\0';
    std::memcpy(b + ls + 1, clave, lk);
    const auto it = indice.find(std::string_view(b, ls + lk + 1));
    // The first to join wins. A per-profile setting and the text inside it register under the same
    // name, and the outer one joins first because its base is built before its members; look-ups
    // thus reach the value of the current slot, not the whole list.
    return it == indice.end() || it->second.empty() ? nullptr : it->second.front();
}

void TConfiguracion::Anyade_Indice(TIndice& indice, TvarConfig* v) {
    std::string k;
    if (Clave_Indice(v, k)) indice[std::move(k)].push_back(v);
}

TvarConfig* TConfiguracion::Busca(const char* seccion, const char* clave) {
    if (!seccion || !clave) return nullptr;
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (TvarConfig* v = Busca_Indice(indice_registrados_, seccion, clave)) return v;
    return Busca_Indice(indice_memoria_, seccion, clave);
}

// Does not check for duplicates, and entries cannot be removed singly: Olvida_Memoria drops them
// all.
void TConfiguracion::Nombra_Memoria(TvarConfig* v) {
    if (!v) return;
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    memoria_.Inserta(v, -1);
    Anyade_Indice(indice_memoria_, v);
}

void TConfiguracion::Olvida_Memoria() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    memoria_.Vacia(false);
    indice_memoria_.clear();
}

bool TConfiguracion::GetValorStr(const char* seccion, const char* clave, DString& valor) {
    // Held over both the look-up and the call, so that the setting cannot unregister in between.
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
    // The resets come first, while the old manager can still take what they write. Memory-only
    // settings keep their values, and in registry mode this loop is all that happens.
    for (int i = 0; i < registrados_.Num_Elem(); ++i)
        if (registrados_.Hay_Elem(i)) registrados_.Elem(i)->ResetValor();
    if (modo_ != kModoIni) return;
    // The old manager writes the defaults out as it goes; then the file starts anew.
    delete ini_;
    ini_ = new TIniManager;
    ini_->Borra_y_Abre(nombre_.c_str(), reemplazo.IsEmpty() ? nullptr : reemplazo.c_str());
}

// Clears the caller's text when nothing is stored, so that an earlier content cannot pass for the
// key.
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
    Anyade_Indice(indice_registrados_, v);
}

// Finds the index entry by the setting's section and key, so both must still be readable and the
// same as at registration; otherwise its pointer would stay in the index.
void TConfiguracion::Desregistra(TvarConfig* v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // A setting registers once, at its construction; the settings of one object go in the reverse
    // order, so the search starts from the last registered.
    registrados_.Elimina_Ptr_Ultimo(v);
    std::string k;
    if (!Clave_Indice(v, k)) return;
    const auto it = indice_registrados_.find(k);
    if (it == indice_registrados_.end()) return;
    std::vector<TvarConfig*>& lista = it->second;
    const auto p = std::find(lista.begin(), lista.end(), v);
    if (p != lista.end()) lista.erase(p);
    if (lista.empty()) indice_registrados_.erase(it);
}

int TConfiguracion::Num_Registrados() const {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return registrados_.Num_Elem();
}

// Positions shift when a setting leaves, so a loop over the list should hold Lock_Ajustes from the
// count to the last use.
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
    // Going through the setting keeps its value in memory in step with the store; a direct write
    // would leave the old value in it.
    if (c_.SetValorStr(seccion, clave, valor)) return;
    c_.WritePrivateProfileString2(seccion, clave, valor);
}
