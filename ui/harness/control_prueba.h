// TUserControlTest: the user control the tests and the fuzz targets use as an application's would be:
// the kind "usercontrolTest", which binds its child "ucValor" after the base has loaded its layout.
// Crea_Control_Prueba is the application factory they install: this class for its tag, the base
// class for every other user control.
#pragma once
#include "ui/elements/usercontrol/user_control.h"

class TUserControlTest : public TPDAUIEngineElementUserControl {
  public:
    TUserControlTest() { tag = "usercontrol/usercontrolTest"; }
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;

    TPDAUIEngineElement* valor = nullptr;  // the bound child, a descendant
    static int& Cargas();                  // loads of the class, for the tests
};

TPDAUIEngineElement* Crea_Control_Prueba(void* usuario, const char* tag);
