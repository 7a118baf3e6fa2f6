// Shared set-up of the map view tests: a fresh program folder with its own configuration, the
// tick and UTC clocks of the test, and a map drawing context painting into an RGB565 picture.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/numeric/numeros.h"
#include "graphics/bitmaps/dib_ig.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registro.h"
#include "settings/config/config.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/idc_quorvgps.h"

namespace prueba_vista {
// The value sits in a function-local static handed out by reference, so the fixture writes the
// same counter that Fuente_Tick reads. As the function is inline, all test files linked into one
// program share that counter.
inline uint64_t& Tick() {
    static uint64_t t = 0;
    return t;
}
// Reads the counter anew on each call, so a change made through Tick() shows at once without
// installing the source again.
inline uint64_t Fuente_Tick() {
    return Tick();
}
inline int64_t& Hora() {
    static int64_t h = 0;
    return h;
}
inline int64_t Fuente_Hora() {
    return Hora();
}
}  // namespace prueba_vista

// A context that records its repaint requests.
class TVistaPrueba : public IDC_QuorvGPS {
  public:
    // Records the request instead of painting. A null pointer stores default options and clears
    // con_opciones, which is how a test tells "no options" from "options left at their defaults".
    void Repinta(const TOpcionesRepinta* o) override {
        ++repintados;
        ultimas_opciones = o ? *o : TOpcionesRepinta();
        con_opciones = o != nullptr;
    }
    using IDCcoord::Instala_Matrices;
    int repintados = 0;
    TOpcionesRepinta ultimas_opciones;
    bool con_opciones = false;
};

class VistaPrueba : public ::testing::Test {
  protected:
    static constexpr int W = 640, H = 720;

    void SetUp() override {
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char plantilla[] = "/tmp/quorv_vista_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // The real program folder is saved before the next line replaces it; TearDown puts it
        // back.
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
        plat::Registro_Set_Fichero((dir_ + "/registry.dat").c_str());
        prueba_vista::Tick() = 1000000;
        plat::Set_Fuente_Tick(prueba_vista::Fuente_Tick);
        prueba_vista::Hora() = 1700000000000LL;  // 2023-11-14 22:13:20 UTC
        plat::Set_Fuente_Hora_UTC(prueba_vista::Fuente_Hora);
        // Created only after the paths and both clocks point at the test's own, so the
        // configuration starts from the fresh folder.
        Crea_Config();
        Config()->Inicializa();
        ASSERT_TRUE(dib_.Crea(W, H));
        dc_ = std::make_unique<TVistaPrueba>();
        dc_->BeginPaint(dib_);
    }
    // Undoes SetUp: painting ends while dib_ still exists, then the context and the configuration
    // go, and the folder is deleted last, once the registry no longer names a file in it.
    void TearDown() override {
        dc_->EndPaint();
        dc_.reset();
        Libera_Config();
        plat::Set_Fuente_Tick(nullptr);
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Registro_Set_Fichero("");
        TStringNomFitx::Set_this_Path_Exe((programa_ + "/x").c_str());
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // Moves the tick clock only; the UTC clock stays where Hora() was set. After SetUp,
    // Avanza(250) makes the tick 1000250.
    static void Avanza(uint32_t ms) { prueba_vista::Tick() += ms; }
    TVistaPrueba& dc() { return *dc_; }

    // The view placed on a projected target at a scale, rotation, tilt and mode, then rebuilt.
    void Coloca(const vector3D& objetivo, float escala, float rotacion, float inclinacion, int modo) {
        dc().Set_Modo_3D(modo);
        dc().Rotacion = rotacion;
        dc().Inclinacion = inclinacion;
        dc().Centra_En_Punto3D(objetivo, nullptr, escala, nullptr);
        // A failed assertion here leaves Coloca but not the test that called it, which goes on
        // with the old matrices.
        ASSERT_TRUE(dc().Recalcula_Matrices());
    }

    std::string dir_, programa_;
    TDibIGrasterizable dib_;
    std::unique_ptr<TVistaPrueba> dc_;
};

// A stand-in elevation model: the terrain at a fixed height everywhere.
class TAlturasFijas : public TAltServer {
  public:
    // Altura_En and Punto3D_Con_Altura succeed for every point, and only the first adds to
    // consultas. The image, grid and screen queries answer false and leave their outputs
    // untouched, even though Hay_Datos_Relieve says there is data.
    explicit TAlturasFijas(float a) : altura(a) {}
    bool Imagen_Relieve_Area(TDibIG&, const TMatriz3&, int, int, int, int, int&, uint32_t&) override {
        return false;
    }
    bool Hay_Datos_Relieve() override { return true; }
    bool Rejilla_Alturas(int, const uint8_t*, int16_t*, const TMatriz3&, int, const vector2D&,
                         const vector2D&, int, uint32_t&) override {
        return false;
    }
    bool Altura_En(float& a, const TPuntoCoord&) override {
        ++consultas;
        a = altura;
        return true;
    }
    bool Punto3D_Con_Altura(vector3D& p, int) override {
        p.z = altura;
        return true;
    }
    bool Pantalla_A_Coord(const TPointIG&, TPuntoCoord&) override { return false; }
    float altura;
    int consultas = 0;
};
