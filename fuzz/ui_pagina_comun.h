// What the page targets share: the bytes become one file of a small skin in the target's folder,
// which a headless harness loads as a page (the compiled page first, else the layout), lays out at
// two sizes, paints and drives with a tap and a drag. User controls are made by the tests' factory.
// Aborts only mark the engine.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/control_prueba.h"
#include "ui/harness/ui_harness.h"

namespace fuzz {

inline void Aborta_Sin_Salir(int) {}

inline void Muestra_Pagina(const uint8_t* data, size_t size, const char* fichero) {
    fuzz::Inicia();
    SetFuncionAbortaUI(&Aborta_Sin_Salir);
    const std::string skins = fuzz::Ruta("skins");
    std::filesystem::create_directories(skins + "/f");
    {
        std::ofstream(skins + "/f/skin.xml") << "<skin version=\"440\"><defaultSkinName value=\"f\"/></skin>";
        std::ofstream(skins + "/f/styles.css") << "label { fontSize:12 } button { background:#2E7D32 }";
        // User controls the pages may name: the test class's layout, and one that includes itself.
        std::ofstream(skins + "/f/usercontrolTest.xml") << "<box><label id=\"ucValor\" label=\"1\"/></box>";
        std::ofstream(skins + "/f/usercontrolSelf.xml") << "<box><usercontrol type=\"usercontrolSelf\"/></box>";
    }
    std::filesystem::remove(skins + "/f/pagina.cpage");
    std::filesystem::remove(skins + "/f/pagina.xml");
    std::ofstream(skins + "/f/" + fichero, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        UiHarness h(240, 320);
        std::string error;
        if (h.CargaSkin(skins, "f", "", 1.0f, false, false, error)) {
            h.Engine().shuttingDown = 0;
            h.Engine().callbacks.createUserControl = &Crea_Control_Prueba;
            TPaginaLayout* p = h.MuestraLayout("pagina");
            h.Tap(60, 100);
            h.Press(100, 200);
            h.Move(100, 120);
            h.Release(100, 120);
            h.Advance(120);
            p->SetBounds(0, 0, 800, 480);
            h.Engine().Repaint(1);
            h.Pump();
        }
    }
    SetFuncionAbortaUI(nullptr);
}

}  // namespace fuzz
