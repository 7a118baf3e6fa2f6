// The main window's message poster, of the data hub and of the receiver transfers: posts to the
// window's queue. The real-time threads send their bursts through PostEventoSinRepetir, so that at
// most one message of a number waits; both operations answer whether the message was queued, and a
// sender whose message was not queued frees what its parameters carry.
#pragma once
#include <cstdint>
#include <mutex>

#include "comms/gps/error_pr.h"

namespace plat {
class TVentanaUI;
}

class TEventoGPShWin : public TEventoGPS {
  public:
    explicit TEventoGPShWin(plat::TVentanaUI* ventana) : ventana_(ventana) {}

    bool PostEvento(uint32_t mensaje, intptr_t w_param, intptr_t l_param);
    // Checks for a queued message of that number and queues under one lock.
    bool PostEventoSinRepetir(uint32_t mensaje, intptr_t w_param, intptr_t l_param);

    bool Envia(int mensaje, intptr_t p1, intptr_t p2) override {
        return PostEvento(static_cast<uint32_t>(mensaje), p1, p2);
    }
    bool Envia_Unico(int mensaje, intptr_t p1, intptr_t p2) override {
        return PostEventoSinRepetir(static_cast<uint32_t>(mensaje), p1, p2);
    }
    plat::TVentanaUI* Ventana() const {
        std::lock_guard<std::mutex> g(m_);
        return ventana_;
    }
    // Aims the poster at another window, or at none before its window goes: the real-time threads
    // keep this poster, and a post already under way ends before the change returns.
    void Pon_Ventana(plat::TVentanaUI* ventana) {
        std::lock_guard<std::mutex> g(m_);
        ventana_ = ventana;
    }

  private:
    mutable std::mutex m_;
    plat::TVentanaUI* ventana_;  // not owned; guarded by m_
};
