// What the element model reaches above itself or in subsystems built later, each behind a small
// interface with a safe default: the engine's message box (default No, so that nothing signed
// changes without a user), the field definitions of "properties.cxml" (no fields, no main or icon
// field until they are installed) and the shared single instances that are re-aimed at one element
// per use (they register here and are told when an element goes away).
#pragma once
#include "base/strings/dstring.h"

class TElementoGPS;
class TCampos;

// ---- the engine's message box ---------------------------------------------------------------------
// Styles and answers of the system's message boxes.
constexpr int kMB_SiNo = 4;
constexpr int kIDSi = 6;
constexpr int kIDNo = 7;

// The main program's message box as the engine installs it: the button the user pressed.
using FuncionMessageBoxEngine = int (*)(void* contexto, const char* texto, const char* titulo, int estilo);
// Null restores the default, which answers No (7) to every question.
void Set_MessageBox_Engine(FuncionMessageBoxEngine f, void* contexto);
int MessageBox_Engine(const char* texto, const char* titulo, int estilo);

// ---- field definitions of the element types -------------------------------------------------------
class ICamposXML {
  public:
    virtual ~ICamposXML() = default;
    // The fields (or the members of a group) defined for an element type and extension type.
    virtual bool Obten_Campos(TCampos& campos, int tipo_elemento, int flags, const char* tipo_extension) = 0;
    virtual bool Obten_SubCampos(int grupo, TCampos& campos, int tipo_elemento, int flags,
                                 const char* tipo_extension) = 0;
    // The id of the "main" and of the "icon" field of an element type for a tag name; -1 when none.
    virtual int Campo_Principal(int tipo_elemento, const char* etiqueta) = 0;
    virtual int Campo_Icono(int tipo_elemento, const char* etiqueta) = 0;
};
// Null restores the default: no definitions at all.
void Set_Campos_XML(ICamposXML* c);
ICamposXML& CamposXML();

// ---- shared instances aimed at one element at a time ---------------------------------------------
// The attachment manager, the sub-field element, the coordinate editor and the segment manager are
// single objects that each use aims at some element; they register so that an element's destruction
// clears what is aimed at it, and no instance keeps a dangling element.
class TInstanciaApuntada {
  public:
    virtual ~TInstanciaApuntada() = default;
    // The element is being destroyed: forget it wherever it is referred to.
    virtual void Elemento_Destruido(const TElementoGPS* e) = 0;
};
void Registra_Instancia_Apuntada(TInstanciaApuntada* i);
void Desregistra_Instancia_Apuntada(TInstanciaApuntada* i);
// Called by every element's destructor.
void Avisa_Elemento_Destruido(const TElementoGPS* e);
int Num_Instancias_Apuntadas();

// A reference to an element it does not own, which becomes null when the element is destroyed. It is
// registered only while it refers to one, so empty references cost nothing.
class TRefElemento : private TInstanciaApuntada {
  public:
    TRefElemento() = default;
    TRefElemento(const TRefElemento& o) : TInstanciaApuntada() { Set(o.elemento_); }
    TRefElemento& operator=(const TRefElemento& o) {
        if (this != &o) Set(o.elemento_);
        return *this;
    }
    ~TRefElemento() override { Set(nullptr); }
    TElementoGPS* Get() const { return elemento_; }
    void Set(TElementoGPS* e);

  private:
    void Elemento_Destruido(const TElementoGPS* e) override;
    TElementoGPS* elemento_ = nullptr;
};
// Forgets every registration (the subsystem's release; tests between cases).
void Libera_Instancias_Apuntadas();

// ---- numbered diagnostics --------------------------------------------------------------------------
// The elements' numbered diagnostics (code 16002: a delayed extension that could not be read) go to
// the base library's global notice; a hook installed here receives them instead (tests record them).
using FuncionAvisoElementos = void (*)(int codigo, const char* texto, int tipo);
void Set_Aviso_Elementos(FuncionAvisoElementos f);
void Avisa_Error_Elementos(int codigo, const char* texto, int tipo);
