// The signpost of the next manoeuvre, laid out and painted from its compact text: items separated by
// '~' (same line) and '@' (new line), '#' a line break that stays the first character of its item;
// each item's first character is its type ('6' a pictogram "signpost" + content, '4' a text behind
// the language's prefix, 'B' to 'J' boxed texts, anything else plain text).
#pragma once
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/objetos_ig.h"

class IDC;
class TDibIG;
class TDibIGyMask;

class TSignPostPaint {
  public:
    // Items beyond this many are dropped: the text comes from map data.
    static constexpr int kMaxItems = 64;

    TSignPostPaint() = default;
    ~TSignPostPaint() = default;
    TSignPostPaint(const TSignPostPaint&) = delete;
    TSignPostPaint& operator=(const TSignPostPaint&) = delete;

    // Prepares and measures; nothing is done when the text and the icon are those of the last call.
    // A line limit of 0 shows every line; the gap goes between lines.
    void NewSignPost(IDC& dc, const DString& texto, TDibIG* icono, int tam_font, int negrita, TColorIG color,
                     int limite_lineas, int separacion);
    // Paints the prepared signpost with its top-left corner at the point.
    void Pinta(IDC& dc, TPointIG p, bool translucido, bool caja, int, int, TColorIG color_texto, int limite_lineas,
               int separacion);
    TSizeIG Size() const { return TSizeIG(ancho_, alto_); }
    int Num_Items() const { return static_cast<int>(items_.size()); }
    // Lines of the prepared text, whatever the limit.
    int Num_Lineas() const;

    // The lane picture of a lane character (symbols/icons_lanes.zip); null once one is missing.
    static TDibIGyMask* GetDibLaneInfoChar(char16_t c);

  private:
    struct TItem {
        char tipo = 0;
        DString contenido;    // what is drawn: the text, or the pictogram's name
        bool nueva_linea = false;
    };
    // The pictogram of a type-'6' item, or null.
    static TDibIGyMask* Pictograma(const DString& nombre);
    // The drawn text of a non-pictogram item (the type-'4' prefix included).
    static DString Texto(const TItem& i);

    bool font_creado_ = false;
    TDibIG* icono_ = nullptr;  // not owned
    DString texto_;            // as the caller passed it
    DString preparado_;        // '#' made "@#"
    int ancho_ = 0, alto_ = 0;
    std::vector<TItem> items_;
    int icono_ancho_ = 0, icono_alto_ = 0;
    int icono_ancho_dib_ = 0, icono_alto_dib_ = 0;
    int alto_linea_ = 0;
    TFontIG font_;
};
