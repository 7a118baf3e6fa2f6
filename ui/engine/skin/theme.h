// TPDAUIEngineTheme: one theme of a skin, read from the "themes" element of its "skin.xml". Image
// rules run chains of image filters over the bitmaps chosen by name when they are loaded, colour
// rules replace exact element colours on chosen pages, and stock colours give named colours to
// drawing code. An empty theme (no "themes" element) changes nothing.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "ui/engine/filters/image_filters.h"

class TDibIG;
class TPDAUIEngineXml;

struct TThemeRuleImage {
    DString pattern;  // lower case, stars removed
    bool breaks = false;
    bool exact = false;  // written without "*": the name must equal the pattern
    VectorP<TPDAUIEngineImageFilter> filters{5, 5, true};
};

struct TThemeRuleColor {
    DString page;  // lower case, stars removed; empty for every page
    TColorIG from;
    TColorIG to;
    bool breaks = false;
};

struct TThemeStockColor {
    DString name;
    TColorIG color;
};

class TPDAUIEngineTheme {
  public:
    TPDAUIEngineTheme() = default;
    virtual ~TPDAUIEngineTheme() = default;
    TPDAUIEngineTheme(const TPDAUIEngineTheme&) = delete;
    TPDAUIEngineTheme& operator=(const TPDAUIEngineTheme&) = delete;

    // Merges the default skin's themes into the skin's "themes" tree: themes the skin lacks are
    // appended, and the default skin's rules go before the skin's own rules of the same theme.
    static void ParseTheme(TPDAUIEngineXml& temas, const TPDAUIEngineXml& temas_defecto);
    // Loads the theme of that name from the "themes" node (null: an empty theme). A name that
    // names no theme becomes the fallback, or else the first theme; the name is handed back.
    bool ParseRule(const TPDAUIEngineXml* temas, DString& nombre, const DString& alternativo);
    // Filters the bitmap in place by the image rules that match its name (file name without folder
    // and extension), then marks it premultiplied.
    bool ApplyImageRules(const DString& nombre, TDibIG* bitmap) const;
    // The colour as the colour rules for the page name turn it; rules chain.
    virtual bool ApplyColorRules(TColorIG& color, const DString& pagina) const;
    // The stock colour of that name (byte for byte); false and the colour unchanged when none.
    bool GetStockColor(const DString& nombre, TColorIG& color) const;
    // Empties the theme.
    void Clear();

    // Reads a filter chain ("opacity(50);grayscale") into filters, in order; unknown names are
    // skipped.
    static void ParseFilters(const char* texto, VectorP<TPDAUIEngineImageFilter>& filtros);

    VectorP<TThemeRuleImage> imageRules{25, 10, true};
    VectorP<TThemeRuleColor> colorRules{25, 10, true};
    VectorP<TThemeStockColor> stockColors{25, 10, true};
    // The application's state names: the on-road or off-road forms of the common bitmaps that the
    // present mode stands for, in the order given. Loading a theme keeps them.
    Vector<DString> names{4, 4, true};
};
