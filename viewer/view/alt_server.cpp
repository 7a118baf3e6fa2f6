/*
 * Adds up the time between Inicia_Consulta and Fin_Consulta and refuses new starts once the sum
 * exceeds the budget, until Reinicia_Consultas. A query already running is not interrupted.
 */
#include "viewer/view/alt_server.h"

#include "base/numeric/numeros.h"

bool TAltServer::Inicia_Consulta() {
    if (gastado_ms_ > kPresupuestoMs) {
        agotado_ = true;
        return false;
    }
    inicio_ = GetTickCountAdv();
    en_consulta_ = true;
    return true;
}

void TAltServer::Fin_Consulta() {
    // After a refused start no query is open, so nothing is added.
    if (!en_consulta_) return;
    en_consulta_ = false;
    gastado_ms_ += GetTickCountAdv() - inicio_;  // unsigned: a wrapped counter still subtracts right
    ++consultas_;
}

void TAltServer::Reinicia_Consultas() {
    gastado_ms_ = 0;
    consultas_ = 0;
    en_consulta_ = false;
    agotado_ = false;
}
