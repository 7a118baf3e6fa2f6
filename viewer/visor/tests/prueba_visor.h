// What the viewer's tests share: the headless map page started in a copy of the program folder,
// on the host's clock.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/tests/prueba_engine.h"
#include "platform/clock.h"
#include "viewer/host/host_visor.h"
#include "viewer/visor/visor_quorvgps.h"

// The lines of a recorded NMEA file, without their line ends and without empty lines.
inline std::vector<std::string> Sentencias_Fichero(const std::string& fichero) {
    std::vector<std::string> v;
    std::ifstream in(fichero);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (!l.empty()) v.push_back(l);
    }
    return v;
}

// 2024-05-06 12:00:00 UTC.
constexpr int64_t kHoraPrueba = 1714996800000LL;

class VisorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta_ = Copia_Programa_Prueba("visor_", {"skins", "ZelnorData", "Zelnor", "quorv", "idioma.fst",
                                                    "gps.ini", "quorvgps_log.txt", "frames"});
        ASSERT_FALSE(carpeta_.empty());
        // The viewer's cases start in the code's own road mode, off-road, whatever mode the shipped
        // defaults give the demo; a case on the roads sets it.
        std::ofstream(std::filesystem::path(carpeta_) / "gps.ini") << "[TiempoReal]\nOffRoadOnRoadMode=0\n";
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_);
        // The viewer's sounds are judged on the recorder, which the host's sound thread leaves in place;
        // without it they go to the sound thread, whose null sink writes them into "audio.log".
        if (grabar_sonidos_) Pon_Sonidos_Movil(&Sonidos_Grabados());
        host_ = std::make_unique<THostVisor>(800, 480);
        host_->Pon_Reloj(kHoraPrueba);
        DString error;
        ASSERT_TRUE(host_->Arranca(error)) << error.c_str();
        visor_ = host_->Visor();
        ASSERT_NE(visor_, nullptr);
        hub_ = visor_->Datos_Pocket;
        ASSERT_NE(hub_, nullptr);
    }
    void TearDown() override {
        host_.reset();
        Pon_Sonidos_Movil(nullptr);
        programa_.reset();
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
    }
    std::string Demo(const char* fichero) const { return carpeta_ + "/maps/demo/" + fichero; }

    bool grabar_sonidos_ = true;
    std::string carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    std::unique_ptr<THostVisor> host_;
    TVisor_QuorvGPSPocket* visor_ = nullptr;
    TDatos_QuorvGPS_Pocket* hub_ = nullptr;
};
