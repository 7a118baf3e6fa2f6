// Shared pieces of the map tests: a surroundings record with a clock the test moves, free memory it
// sets and diagnostics it records, and a source of synthetic pixels that counts its reads.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/mapas_inicio.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/entorno_raster.h"

// The output folder of this test process. CTest runs the cases side by side, each in a process of
// its own, so every process writes its files apart and removes them when it ends.
inline const std::string& Carpeta_Salida() {
    struct Carpeta {
        std::string ruta;
        Carpeta() : ruta(std::string(QUORV_TEST_OUT) + "/proceso_" + std::to_string(getpid())) {
            std::filesystem::create_directories(ruta);
        }
        ~Carpeta() {
            std::error_code e;
            std::filesystem::remove_all(ruta, e);
        }
    };
    static Carpeta carpeta;
    return carpeta.ruta;
}

class TEntornoPrueba : public TEntornoRaster {
public:
    TEntornoPrueba() {
        paso_espera = 1;
        esperas_parada_global = 2000;
    }
    uint32_t Tick() override { return reloj.load(); }
    // Sleeping moves the clock, and gives the other threads a moment for real.
    void Duerme(uint32_t ms) override {
        reloj.fetch_add(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uint64_t Memoria_Libre() override { return libre.load(); }
    void Aviso(int codigo, const char* texto) override {
        std::lock_guard<std::mutex> l(m);
        avisos.push_back(codigo);
        textos.push_back(texto);
    }
    void Registra(const char* texto) override {
        std::lock_guard<std::mutex> l(m);
        registro.push_back(texto);
    }
    int Cuenta(int codigo) {
        std::lock_guard<std::mutex> l(m);
        int n = 0;
        for (int c : avisos) n += c == codigo;
        return n;
    }
    int Cuenta_Registro(const std::string& t) {
        std::lock_guard<std::mutex> l(m);
        int n = 0;
        for (auto& x : registro) n += x == t;
        return n;
    }
    std::atomic<uint32_t> reloj{1000000};
    std::atomic<uint64_t> libre{uint64_t(1) << 32};
    std::mutex m;
    std::vector<int> avisos;
    std::vector<std::string> textos;
    std::vector<std::string> registro;
};

// Pixels that tell where they come from: red = x & 255, green = y & 255, blue = level-free.
inline TColorIG Color_Sintetico(int x, int y) { return TColorIG(x & 255, y & 255, (x / 256 + y / 256) & 255); }

// A large source of synthetic 24-bit pixels; reads may wait on a gate, fail, and are counted.
class TFuenteSintetica : public TVisorGrandesBitmaps {
public:
    TFuenteSintetica(int w, int h) {
        ancho = w;
        alto = -h;
    }
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char*) override { return true; }
    bool Cabe_Entero() override { return cabe; }
    int Bits_Per_Pixel() override { return 24; }
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override {
        {
            std::unique_lock<std::mutex> l(m);
            ++lecturas;
            ++leyendo;
            cv.notify_all();
            bool cancelada = false;
            auto pasa = [&] {
                if (abierta) return true;
                if (para_al_cancelar && params.monitor && params.monitor->HayStop()) return cancelada = true;
                if (pases < 1) return false;
                --pases;
                return true;
            };
            // The monitor says nothing when it is cancelled: a cancellable read looks again now and then.
            while (!cv.wait_for(l, std::chrono::milliseconds(1), pasa)) {
            }
            --leyendo;
            if (cancelada) return false;
        }
        if (falla) return false;
        int dw = destino.Width(), dh = destino.Height();
        if (!params.dib || !params.dib->Crea(dw, -dh, 24)) return false;
        double sx = double(zona.Width()) / dw, sy = double(zona.Height()) / dh;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                int px = zona.left + int(x * sx), py = zona.top + int(y * sy);
                params.dib->SetPixel(x, y, Color_Sintetico(px, py), -1);
            }
        return true;
    }
    void Abre_Puerta(bool a) {
        std::lock_guard<std::mutex> l(m);
        abierta = a;
        cv.notify_all();
    }
    // Lets that many waiting or coming reads through a closed gate.
    void Deja_Pasar(int n) {
        std::lock_guard<std::mutex> l(m);
        pases += n;
        cv.notify_all();
    }
    bool Espera_Leyendo(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(10), [&] { return leyendo >= n; });
    }
    int Lecturas() {
        std::lock_guard<std::mutex> l(m);
        return lecturas;
    }
    bool cabe = false;
    std::atomic<bool> falla{false};
    std::atomic<bool> para_al_cancelar{false};  // a read waiting at the gate ends when cancelled
    std::mutex m;
    std::condition_variable cv;
    bool abierta = true;
    int pases = 0;
    int lecturas = 0;
    int leyendo = 0;
};

// A binary PNM image (P6 or P5, 8 or 16 bits a sample).
struct TPNM {
    int w = 0, h = 0, canales = 0, maximo = 0;
    std::vector<int> v;  // samples, row by row
};

inline bool Lee_PNM(const std::string& f, TPNM& p) {
    std::ifstream in(f, std::ios::binary);
    std::string magia;
    in >> magia >> p.w >> p.h >> p.maximo;
    in.get();
    if (!in || (magia != "P6" && magia != "P5")) return false;
    p.canales = magia == "P6" ? 3 : 1;
    int bytes = p.maximo > 255 ? 2 : 1;
    p.v.resize(size_t(p.w) * p.h * p.canales);
    for (int& x : p.v) {
        int a = in.get();
        x = bytes == 2 ? (a << 8) | in.get() : a;
    }
    return bool(in);
}

// Runs a command through the shell; its output and error output, and its exit status.
inline std::string Ejecuta(const std::string& comando, int& estado) {
    std::string salida;
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (!p) {
        estado = -1;
        return salida;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) salida += buf;
    estado = pclose(p);
    return salida;
}

// Each case gets a new global cache and the test's surroundings.
class Mapas : public ::testing::Test {
protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        SetEntornoRaster(&entorno);
        Mapas_Inicia();
    }
    void TearDown() override {
        Mapas_Libera();
        SetEntornoRaster(nullptr);
        Config_Memoria_Vacia();
    }
    TEntornoPrueba entorno;
};
