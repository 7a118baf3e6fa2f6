#include "app/pages/online/visor_paginas.h"

#include "app/shell/zelnor_app.h"

bool TVisorOnlineApp::Rect_Visible(TRectCoord& r) {
    return app_.Engine().Rect_Visible(r);
}

void TVisorOnlineApp::Avisa_EjecutaComanda(int comanda, const char* texto) {
    app_.ExecuteUICommand(comanda, nullptr, -1, DString(texto ? texto : ""));
}
