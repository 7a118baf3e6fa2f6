// The fixture of the sound tests: a program folder with its settings, the null sink writing into it
// on an injected sleep, and the common log recorded.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/files.h"
#include "routing/tests/ogg_prueba.h"
#include "settings/config/config.h"
#include "settings/tests/ajustes_prueba.h"

namespace prueba_sonido {

inline std::atomic<uint64_t>& Dormido() {
    static std::atomic<uint64_t> d{0};
    return d;
}
// Time passes only for the sound thread: a sleep costs nothing but a yield.
inline void Espera_Falsa(uint32_t ms) {
    Dormido() += ms;
    std::this_thread::yield();
}

inline std::vector<std::string> Lineas(const std::string& texto) {
    std::vector<std::string> l;
    size_t p = 0;
    for (size_t q; (q = texto.find('\n', p)) != std::string::npos; p = q + 1) l.push_back(texto.substr(p, q - p));
    return l;
}

}  // namespace prueba_sonido

class SonidoPrueba : public AjustesPrueba {
  protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        Crea_Config();
        plat::Pon_Salida_Audio(plat::TSalidaAudio::kNula);
        plat::Pon_Espera_Audio(prueba_sonido::Espera_Falsa);
        prueba_sonido::Dormido() = 0;
    }
    void TearDown() override {
        plat::Pon_Espera_Audio(nullptr);
        plat::Pon_Salida_Audio(plat::TSalidaAudio::kAutomatica);
        plat::Pon_Volumen_Audio(0xFFFFFFFFu);
        Libera_Config();
        AjustesPrueba::TearDown();
    }
    std::vector<std::string> Audio() const { return prueba_sonido::Lineas(Contenido(Ruta("audio.log"))); }
    // Waits (a bounded real time) until the null sink has logged n lines.
    std::vector<std::string> Espera_Audio(size_t n) const {
        for (int i = 0; i < 500; ++i) {
            std::vector<std::string> a = Audio();
            if (a.size() >= n) return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Audio();
    }
    std::vector<std::string> Registro() {
        std::lock_guard<std::mutex> g(prueba_ajustes::Mtx_Log());
        return prueba_ajustes::Log();
    }
};
