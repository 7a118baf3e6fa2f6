// Services that the base library reaches above itself: the settings store, the language texts and
// the common log. The subsystems that own them install their own forms at start-up; until then the
// in-memory defaults below answer (and tests use them).
#pragma once
#include "base/strings/dstring.h"

// ---- settings -----------------------------------------------------------------------------------
class IServiciosConfig {
public:
    virtual ~IServiciosConfig() = default;
    // The stored text of a setting; false when the store has none.
    virtual bool Lee_Valor(const char* seccion, const char* clave, DString& valor) = 0;
    // Writes the setting through at once.
    virtual void Escribe_Valor(const char* seccion, const char* clave, const char* valor) = 0;
};
// Null restores the in-memory store.
void SetServiciosConfig(IServiciosConfig* s);
IServiciosConfig& ServiciosConfig();
// Empties the in-memory store (tests).
void Config_Memoria_Vacia();

int Config_LeeInt(const char* seccion, const char* clave, int defecto);
bool Config_LeeBool(const char* seccion, const char* clave, bool defecto);
double Config_LeeDouble(const char* seccion, const char* clave, double defecto);
DString Config_LeeString(const char* seccion, const char* clave, const char* defecto);
void Config_EscribeInt(const char* seccion, const char* clave, int valor);
void Config_EscribeBool(const char* seccion, const char* clave, bool valor);
void Config_EscribeString(const char* seccion, const char* clave, const char* valor);

// ---- language texts -----------------------------------------------------------------------------
class IServiciosIdioma {
public:
    virtual ~IServiciosIdioma() = default;
    // The text of a line of a language section in the current language; "_???_" when missing.
    virtual DString Texto(const char* seccion, int linea) = 0;
};
void SetServiciosIdioma(IServiciosIdioma* s);
DString Texto_Idioma(const char* seccion, int linea);
// Sections whose texts the base library uses.
constexpr const char* SECCION_DUVIDAZI = "DuvidAZI";
constexpr const char* SECCION_MENU = "Menu";

// ---- common log ---------------------------------------------------------------------------------
// Writes a line to the common log: to the installed hook when there is one (tests install recorders
// there), else to the destination the common log installs; nothing while neither is set.
void RegistraComun(const char* texto, bool hora = true);
using FuncionRegistraComun = void (*)(const char* texto, bool hora);
void SetRegistraComun(FuncionRegistraComun f);
// Installed by the common log (TRegistra) while one exists.
void SetDestinoRegistraComun(FuncionRegistraComun f);
