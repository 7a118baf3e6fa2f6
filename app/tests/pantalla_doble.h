// The destination pages' screenshots at both screen sizes: a fixture over any application fixture
// with a Tamanyo hook, parametrised by the size, that compares the screen with the golden of a page.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ui/harness/golden_gtest.h"

struct TAspectoPantalla {
    int w, h;
    const char* sufijo;
};

template <class Base>
class TPantallaDoble : public Base, public ::testing::WithParamInterface<TAspectoPantalla> {
  protected:
    void Tamanyo(int& w, int& h) override {
        w = this->GetParam().w;
        h = this->GetParam().h;
    }
    // The screen against the golden "PAGE_SIZE_green.png".
    void Compara(const char* pagina) {
        int w = 0, h = 0;
        const auto f = this->Pantalla(w, h);
        ASSERT_EQ(w, this->GetParam().w);
        Compara_Con_Golden(f, w, h, std::string(pagina) + "_" + this->GetParam().sufijo + ".png");
    }
};

// The two sizes: portrait 480 x 640 and landscape 800 x 480, in the default green skin.
inline auto Dos_Aspectos() {
    return ::testing::Values(TAspectoPantalla{480, 640, "480x640_green"}, TAspectoPantalla{800, 480, "800x480_green"});
}
inline std::string Nombre_Aspecto(const ::testing::TestParamInfo<TAspectoPantalla>& i) {
    return i.param.sufijo;
}
