// TPDAUIEngineSkinSettings: everything global to the user interface (screen geometry and scale,
// right-to-left flag, the loaded skin's identity and parameters, the themes and the names of the
// common bitmaps). The engine holds one and points the process-wide pointer at it; without an
// engine the pointer holds a default record, so elements and font descriptions made by tests and tools
// read scale 1.0 and the default face.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "ui/engine/skin/theme.h"
#include "ui/engine/styles/style_sheet.h"

class TvarConfig;

class TPDAUIEngineSkinSettings {
  public:
    static constexpr int kNumBitmapsComunes = 26;
    // The names of the common bitmaps, in the order of commonBitmaps.
    static const char* const kNombresBitmapsComunes[kNumBitmapsComunes];

    TPDAUIEngineSkinSettings();
    TPDAUIEngineSkinSettings(const TPDAUIEngineSkinSettings&) = delete;
    TPDAUIEngineSkinSettings& operator=(const TPDAUIEngineSkinSettings&) = delete;

    uint8_t debug = 0;
    DString applicationName{"Zelnor"};
    int width = 240;
    int height = 320;
    int x = 0;
    int y = 0;
    float scale = 1.0f;
    uint8_t autoScalePPI = 0;
    uint8_t autoScaleRes = 0;
    int bpp = 16;
    float ppi = 96.0f;
    float ppiDefault = 96.0f;
    uint8_t landscape = 0;
    uint8_t rtl = 0;
    int idLang = 0;
    int rotation = 0;
    int keyboardLayout = 1;  // 0 alphabetical, 1 QWERTY, 2 AZERTY
    uint8_t transitionsEnabled = 1;
    TvarConfig* openGLSetting = nullptr;  // not owned
    DString name{"default"};
    DString theme;
    DString theme2;
    DString themeList;
    int version = 0;
    int requiredVersion;
    DString defaultSkinName{"default"};
    DString defaultSkinTheme;
    DString author;
    DString title;
    DString description;
    uint8_t compiledSkin = 0;
    uint8_t checkVersion = 1;
    int fontSizeIncrement = 0;
    int fontSizeIncrementRTL = 0;
    DString embeddedFontNames;
    DString fontName{"Arial"};
    DString bitmapExtension{"png"};
    DString soundButton;
    DString soundClick;
    DString soundMessageBox;
    DString carMapPosition{"50;80"};
    DString carMapPosition3D{"50;80"};
    DString carMapPositionFullScreen;
    DString carMapPosition3DFullScreen;
    TColorIG transparentColor = TColoresIG::F_Magenta();
    DString soundExtension{"wav"};
    TPDAUIEngineTheme themeObject;
    TPDAUIEngineTheme theme2Object;
    TPDAUIEngineStyleSheet styleSheet;
    DString commonBitmaps[kNumBitmapsComunes];
};

// The process-wide skin settings: the engine's while one exists, else the default record.
TPDAUIEngineSkinSettings* GetPDAUIEngineSkinSettings();
// The engine points it at its own record, and passes null when it goes (back to the default).
void SetPDAUIEngineSkinSettings(TPDAUIEngineSkinSettings* ajustes);
// The default record back to its initial values, and the pointer at it (tests start each case so).
void ResetPDAUIEngineSkinSettings();
// The bitmap name the loaded skin gives a common bitmap ("commonCheck", ...); the key itself for a
// key that is not one of them.
DString PDAUIEngineNombreComun(const char* clave);
