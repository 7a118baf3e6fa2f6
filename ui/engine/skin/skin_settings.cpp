#include "ui/engine/skin/skin_settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The required version is kept as the last six digits of one stored text, so that a build can be
// stamped by patching the text.
const char kVersionRequerida[] = "SKINREQUIREDVERSION000440";

TPDAUIEngineSkinSettings*& Puntero() {
    static TPDAUIEngineSkinSettings* p = nullptr;
    return p;
}

TPDAUIEngineSkinSettings*& Defecto() {
    static TPDAUIEngineSkinSettings* d = nullptr;
    return d;
}

}  // namespace

const char* const TPDAUIEngineSkinSettings::kNombresBitmapsComunes[kNumBitmapsComunes] = {
    "commonCheck",
    "commonCheckBox",
    "commonMoreItems",
    "commonMoreItemsExpanded",
    "commonRadioButton",
    "commonRadioButtonChecked",
    "commonRadioButtonFocus",
    "commonComboBoxDown",
    "commonComboBoxDownPressed",
    "commonScrollBackground",
    "commonScrollInner",
    "commonScrollUp",
    "commonScrollUpPressed",
    "commonScrollUpLarge",
    "commonScrollUpLargePressed",
    "commonScrollDown",
    "commonScrollDownPressed",
    "commonScrollDownLarge",
    "commonScrollDownLargePressed",
    "commonScrollTrackHeader",
    "commonScrollTrack",
    "commonScrollTrackFooter",
    "commonScrollTrackBack",
    "commonScrollTrackSimple",
    "commonScrollTransparentVerticalBorder",
    "commonContextMenuAnimation",
};

TPDAUIEngineSkinSettings::TPDAUIEngineSkinSettings()
    : requiredVersion(std::atoi(kVersionRequerida + sizeof(kVersionRequerida) - 1 - 6)) {
    for (int i = 0; i < kNumBitmapsComunes; ++i) commonBitmaps[i] = kNombresBitmapsComunes[i];
}

TPDAUIEngineSkinSettings* GetPDAUIEngineSkinSettings() {
    if (!Puntero()) {
        // The default record lives for the process; it is reachable, never a leak.
        if (!Defecto()) Defecto() = new TPDAUIEngineSkinSettings();
        Puntero() = Defecto();
    }
    return Puntero();
}

void SetPDAUIEngineSkinSettings(TPDAUIEngineSkinSettings* ajustes) { Puntero() = ajustes; }

void ResetPDAUIEngineSkinSettings() {
    // The record owns its themes: a fresh one replaces it.
    delete Defecto();
    Defecto() = new TPDAUIEngineSkinSettings();
    Puntero() = Defecto();
}

DString PDAUIEngineNombreComun(const char* clave) {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    for (int k = 0; k < TPDAUIEngineSkinSettings::kNumBitmapsComunes; ++k)
        if (std::strcmp(clave, TPDAUIEngineSkinSettings::kNombresBitmapsComunes[k]) == 0) return s->commonBitmaps[k];
    return DString(clave);
}
