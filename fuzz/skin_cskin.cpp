// A compiled skin: the bytes are a skin container in the skins folder, loaded as the engine loads a
// skin (its skin.xml, themes, style sheets and fonts), then its bitmaps, a cell of a strip, a text
// and a compiled page are asked for. Nothing is judged but the sanitizers' findings.
#include <filesystem>
#include <memory>
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/fuzz_comun.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

class TMotorFuzz : public TPDAUIEngine {
  public:
    void InvalidateElement(TPDAUIEngineElement*) override {}
    int RunModalLoop(int) override { return 1; }
    bool ShowErrorMessage(const DString&, const DString&) override { return false; }
    void Repaint(int) override {}
    void Reservado27() override {}
    bool HasHardwareKeyboard() override { return false; }
    bool HasHardwareKeyboardMultiplexed() override { return false; }
    bool HasHardwareMouse() override { return true; }
    bool HasHardwareMouseTouchScreen() override { return true; }
    bool HasHardwareMouseTouchScreenDouble() override { return false; }
    void SetWindowMode(int, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::filesystem::create_directories(fuzz::Ruta("skins"));
    fuzz::Escribe("skins/x.cskin", data, size);
    {
        ResetPDAUIEngineSkinSettings();
        auto motor = std::make_unique<TMotorFuzz>();
        motor->skinsPath = fuzz::Ruta("skins").c_str();
        motor->skinSettings.checkVersion = 0;
        DString nombre("x"), error;
        if (motor->LoadSkin(nombre, "green", "greendark", "gray", error)) {
            TPDAUIEngineResourceManager pagina(motor.get());
            (void)pagina.GetBitmap("button");
            (void)pagina.GetBitmap("strip[1,8,8]");
            (void)motor->resourceManager.GetBitmap("commonCheck");
            for (uint8_t apaisado : {0, 1}) {
                motor->skinSettings.landscape = apaisado;
                DString texto("main.xml");
                (void)pagina.LoadTextResource(texto, error);
                DString p("main");
                delete pagina.OpenCompiledPage(p, error);
            }
            TColorIG c(255, 0, 0);
            motor->skinSettings.themeObject.ApplyColorRules(c, "main");
            motor->resourceManager.ReloadAll();
        }
    }
    ResetPDAUIEngineSkinSettings();
    fuzz::Vacia();
    return 0;
}
