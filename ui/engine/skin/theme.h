// TPDAUIEngineTheme: the colour and image rules a skin's theme applies to the elements' colours and
// bitmaps. Until themes are read from the skin, a theme holds no rules: colours pass unchanged.
#pragma once
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"

class TPDAUIEngineTheme {
  public:
    virtual ~TPDAUIEngineTheme() = default;
    // The colour as the rules for the layout turn it; without rules, unchanged.
    virtual void ApplyColorRules(TColorIG& color, const DString& layout) const {
        (void)color;
        (void)layout;
    }
};
