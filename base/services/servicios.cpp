/*
 * Routes settings, language texts and log lines to whichever implementation is installed, with a
 * built-in fallback for the first two. Each installed service is held as a plain atomic pointer,
 * read once per call and not owned here, so an installed object must outlive its use. The typed
 * settings functions all go through the text interface of the current store, converting to and
 * from text on the way.
 */
#include "base/services/servicios.h"

#include <atomic>
#include <map>
#include <string>
#include <utility>

#include "base/threads/critical_section.h"

namespace {

// The in-memory settings store: text values by section and key.
class TConfigMemoria : public IServiciosConfig {
public:
    // Null section or key names count as empty strings. When the setting is missing, v keeps what
    // it held, which lets the callers supply their default.
    bool Lee_Valor(const char* s, const char* k, DString& v) override {
        TCriticalSectionKVXEntra e(lock_);
        auto it = valores_.find({s ? s : "", k ? k : ""});
        if (it == valores_.end()) return false;
        v = it->second.c_str();
        return true;
    }
    void Escribe_Valor(const char* s, const char* k, const char* v) override {
        TCriticalSectionKVXEntra e(lock_);
        // The index operator creates the entry or replaces the old text; a null value is stored as
        // an empty text, which a later read finds as present.
        valores_[{s ? s : "", k ? k : ""}] = v ? v : "";
    }
    void Vacia() {
        TCriticalSectionKVXEntra e(lock_);
        valores_.clear();
    }

private:
    TCriticalSectionKVX lock_;
    std::map<std::pair<std::string, std::string>, std::string> valores_;
};

TConfigMemoria& ConfigMemoria() {
    // Built on the first call, so the store is ready even for code that runs during the
    // initialisation of other static objects.
    static TConfigMemoria c;
    return c;
}

std::atomic<IServiciosConfig*> g_config{nullptr};

// Default texts of the lines the base library shows, in English.
class TIdiomaDefecto : public IServiciosIdioma {
public:
    DString Texto(const char* seccion, int linea) override {
        DString s(seccion);
        if (s == SECCION_DUVIDAZI) {
            if (linea == 1) return DString("QuorvGPS");
            if (linea == 81) return DString("Operation cancelled by the user");
            if (linea == 347) return DString("%d Kb / %d Kb  %d files  %s");
        } else if (s == SECCION_MENU) {
            if (linea == 372) return DString("Unexpected end of file %s (%s)");
            if (linea == 373) return DString("XML syntax error %d in file %s");
        }
        // An unknown section or line gives this visible marker instead of an empty text.
        return DString("_???_");
    }
};

TIdiomaDefecto g_idioma_defecto;
std::atomic<IServiciosIdioma*> g_idioma{nullptr};
std::atomic<FuncionRegistraComun> g_registra{nullptr};
std::atomic<FuncionRegistraComun> g_destino_registra{nullptr};

}  // namespace

void SetServiciosConfig(IServiciosConfig* s) { g_config.store(s); }

IServiciosConfig& ServiciosConfig() {
    // The pointer is copied once; testing and then loading it again could meet a null stored in
    // between by another thread.
    IServiciosConfig* c = g_config.load();
    return c ? *c : ConfigMemoria();
}

void Config_Memoria_Vacia() { ConfigMemoria().Vacia(); }

int Config_LeeInt(const char* s, const char* k, int d) {
    DString v;
    // The default serves only for a missing setting; a stored text is converted whatever it holds.
    return ServiciosConfig().Lee_Valor(s, k, v) ? v.atoi() : d;
}

bool Config_LeeBool(const char* s, const char* k, bool d) {
    DString v;
    if (!ServiciosConfig().Lee_Valor(s, k, v)) return d;
    // The words are tried first and anything else is read as a number, so the "1" and "0" that
    // Config_EscribeBool writes come back as true and false.
    if (v.Strcmpi("true") == 0 || v.Strcmpi("yes") == 0) return true;
    if (v.Strcmpi("false") == 0 || v.Strcmpi("no") == 0) return false;
    return v.atoi() != 0;
}

double Config_LeeDouble(const char* s, const char* k, double d) {
    DString v;
    return ServiciosConfig().Lee_Valor(s, k, v) ? v.atof(false) : d;
}

DString Config_LeeString(const char* s, const char* k, const char* d) {
    DString v;
    if (!ServiciosConfig().Lee_Valor(s, k, v)) v = d;
    return v;
}

void Config_EscribeInt(const char* s, const char* k, int valor) {
    DString v;
    v << valor;
    ServiciosConfig().Escribe_Valor(s, k, v.c_str());
}

void Config_EscribeBool(const char* s, const char* k, bool valor) {
    ServiciosConfig().Escribe_Valor(s, k, valor ? "1" : "0");
}

void Config_EscribeString(const char* s, const char* k, const char* valor) {
    ServiciosConfig().Escribe_Valor(s, k, valor);
}

void SetServiciosIdioma(IServiciosIdioma* s) { g_idioma.store(s); }

DString Texto_Idioma(const char* seccion, int linea) {
    IServiciosIdioma* i = g_idioma.load();
    return (i ? i : &g_idioma_defecto)->Texto(seccion, linea);
}

void RegistraComun(const char* texto, bool hora) {
    FuncionRegistraComun f = g_registra.load();
    // The hook and the destination have separate slots, so removing the hook with a null brings
    // the destination back without installing it again.
    if (!f) f = g_destino_registra.load();
    if (f) f(texto ? texto : "", hora);
}

void SetRegistraComun(FuncionRegistraComun f) { g_registra.store(f); }

void SetDestinoRegistraComun(FuncionRegistraComun f) { g_destino_registra.store(f); }
