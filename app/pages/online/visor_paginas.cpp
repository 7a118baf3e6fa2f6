/*
 * Forwards the online clients' viewer calls to the application and its engine, and keeps no state
 * of its own.
 */
#include "app/pages/online/visor_paginas.h"

#include "app/shell/zelnor_app.h"

bool TVisorOnlineApp::Rect_Visible(TRectCoord& r) {
    return app_.Engine().Rect_Visible(r);
}

void TVisorOnlineApp::Avisa_EjecutaComanda(int comanda, const char* texto) {
    // A null text goes on as an empty one.
    app_.ExecuteUICommand(comanda, nullptr, -1, DString(texto ? texto : ""));
}

TClienteDropbox* TVisorOnlineApp::Cliente_Dropbox() {
    return app_.Engine().Cliente_Dropbox();
}

void TVisorOnlineApp::Pon_Cliente_Dropbox(TClienteDropbox* cliente) {
    app_.Engine().Pon_Cliente_Dropbox(cliente);
}
