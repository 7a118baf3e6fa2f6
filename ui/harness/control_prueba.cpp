#include "ui/harness/control_prueba.h"

#include <cstring>

int& TUserControlTest::Cargas() {
    static int n = 0;
    return n;
}

void TUserControlTest::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    ++Cargas();
    // Bound only once the layout is in place; a control loaded without an engine has none yet.
    if (expanded) valor = FindElementByName("ucValor", true);
}

TPDAUIEngineElement* Crea_Control_Prueba(void* usuario, const char* tag) {
    if (tag && std::strcmp(tag, "usercontrol/usercontrolTest") == 0) return new TUserControlTest();
    return CreaControlUsuarioBase(usuario, tag);
}
