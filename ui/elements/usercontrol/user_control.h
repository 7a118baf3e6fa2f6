// TPDAUIEngineElementUserControl: a box whose children come from a layout of their own, one per kind
// of user control. The kind is the stem of the type name ("usercontrol/STEM"); the element loads the
// stem's compiled page from the skin, else its XML with the style sheet applied to it. Application
// user controls derive from it and bind their named children after its load; the element factory
// hands every "usercontrol..." tag to the application's factory.
#pragma once
#include "ui/elements/box/box.h"

// User controls inside user controls load at most this deep; the next one is refused with the
// missing layout's message, so a layout that includes itself ends instead of exhausting the stack.
constexpr int kMaxAnidamientoControles = 8;

class TPDAUIEngineElementUserControl : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementUserControl();

    // The box's load, then the expanded flag; an element not yet expanded loads its kind's layout.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    // Loads the element from the skin's compiled layout of that name; nothing when there is none.
    virtual void LoadCompiled(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                              const char* nombre);

    // The layout stem: the type name after its first '/', or all of it.
    DString Stem() const;

    bool expanded = false;

  private:
    void CargaLayout();
    // The compiled page of that name read whole into memory and loaded after its record's head;
    // false when the skin has none.
    bool CargaCompilada(const char* nombre, bool completa);
    void Falla(const DString& fichero, const DString& motivo);
};

// The factory the inspection tool installs as the application's: the base class under the tag, so
// that every user control shows its layout even without the application's classes.
TPDAUIEngineElement* CreaControlUsuarioBase(void* usuario, const char* tag);
