// Bytes as a keyboard layouts text, as an application sets it for a country: every view is built
// on a headless keyboard, laid out and painted, and its grid must hold all its keys.
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/ui_harness.h"

namespace {
// Writes a one-page skin to disk, loads it in a headless harness and gives the input to the page's
// keyboard box as its layouts text. The no-op here stands in as the engine's abort hook meanwhile,
// and the harness is destroyed before the hook is set back to null.
void Sin_Salir(int) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    SetFuncionAbortaUI(&Sin_Salir);
    const std::string skins = fuzz::Ruta("skins");
    std::filesystem::create_directories(skins + "/k");
    std::ofstream(skins + "/k/skin.xml") << "<skin version=\"440\"><defaultSkinName value=\"k\"/></skin>";
    std::ofstream(skins + "/k/teclado.xml") << "<page id=\"teclado\"><keyboardbox id=\"k\" flex=\"1\"/></page>";
    {
        UiHarness h(240, 320);
        std::string error;
        if (!h.CargaSkin(skins, "k", "", 1.0f, size > 0 && (data[0] & 1), false, error)) return 0;
        h.Engine().shuttingDown = 0;
        // The first byte also stays in the text: 7 gives layout 3 here and true for the bit passed
        // to CargaSkin. Empty input gives layout 1.
        GetPDAUIEngineSkinSettings()->keyboardLayout = size > 0 ? data[0] % 4 : 1;
        TPaginaLayout* p = h.MuestraLayout("teclado");
        auto* k = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElementByName("k", false));
        if (!k) std::abort();
        const std::string texto(reinterpret_cast<const char*>(data), size);
        k->SetLayouts(DString(texto.c_str()));
        for (size_t v = 0; v < k->views.size(); ++v) {
            k->currentView = static_cast<int>(v);
            k->RefreshView();
            k->SetAllowedChars(DString(texto.substr(0, 8).c_str()));
            // A grid of 10 columns by 3 rows holds 30 keys, so 31 would abort; single-column grids
            // are exempt.
            if (k->keysBox->layoutColumns * k->keysBox->layoutRows < static_cast<int>(k->Teclas().size()) &&
                k->keysBox->layoutColumns != 1)
                std::abort();
            h.Engine().Repaint(1);
            h.Pump();
        }
    }
    SetFuncionAbortaUI(nullptr);
    return 0;
}
