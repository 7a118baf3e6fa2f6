/*
 * Posts to the main window under the mutex, so the window cannot be exchanged during a post; with
 * no window set, both operations return false.
 */
#include "comms/gps/evento_ventana.h"

#include "platform/window/ventana_ui.h"

bool TEventoGPShWin::PostEvento(uint32_t mensaje, intptr_t w_param, intptr_t l_param) {
    std::lock_guard<std::mutex> g(m_);
    return ventana_ && ventana_->Post(mensaje, w_param, l_param);
}

bool TEventoGPShWin::PostEventoSinRepetir(uint32_t mensaje, intptr_t w_param, intptr_t l_param) {
    std::lock_guard<std::mutex> g(m_);
    return ventana_ && ventana_->Post_Sin_Repetir(mensaje, w_param, l_param);
}
