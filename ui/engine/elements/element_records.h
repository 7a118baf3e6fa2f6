// The property records every element carries: five backgrounds and five borders (one per visual
// state), padding, margin and the shortcut key. Each record reads the attribute text skin authors
// write for it; backgrounds and borders paint themselves into a rectangle of a drawing context.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"

class IDC;
class TDibIG;
class TFicheroKVX;
class TPDAUIEngineResourceManager;

// Background kinds.
enum : int {
    kFondoNinguno = 0,
    kFondoColor = 1,
    kFondoBitmap = 2,
    kFondoRecorte = 3,
    kFondoNueve = 4,
    kFondoTresHorizontal = 5,
    kFondoMosaico = 6,
    kFondoArriba = 7,
    kFondoArribaEscalado = 8,
    kFondoCentrado = 9,
    kFondoAbajo = 10,
    kFondoAbajoEscalado = 11,
    kFondoExtendido = 12,
    kFondoTresVertical = 13,
};

class TPDAUIEngineBackground {
  public:
    // Sets the record from an attribute text; bitmaps come from the manager when one is given.
    void Parse(const DString& texto, TPDAUIEngineResourceManager* recursos);
    // Nothing for an empty rectangle, kind 0, or an image kind without a bitmap.
    void Paint(IDC& dc, const TRectIG& r) const;
    // Compiled pages: kind, colour, name (".bmp" stored as ".cbmp"), alpha and the five source
    // values; the bitmap and the offsets are not stored, a reader fetches the bitmap itself.
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);

    int kind = kFondoNinguno;
    TColorIG colour = TColoresIG::F_White();
    DString imageName;
    TDibIG* bitmap = nullptr;  // the resource manager's, not owned
    int alpha = 255;
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int capSize = 0;
    int offsetX = 0;
    int offsetY = 0;

  private:
    void PintaNueve(IDC& dc, TRectIG r) const;
    void PintaTresHorizontal(IDC& dc, const TRectIG& r) const;
    void PintaTresVertical(IDC& dc, const TRectIG& r) const;
    void PintaMosaico(IDC& dc, const TRectIG& r) const;
    void PintaExtendido(IDC& dc, const TRectIG& r) const;
};

// Border styles.
enum : int {
    kBordeNinguno = 0,
    kBordeSolid = 1,
    kBordeRound = 2,
    kBordeOutset = 3,
    kBordeDotted = 4,
    kBordeGroove = 5,
    kBordeTop = 6,
    kBordeLeft = 7,
    kBordeRight = 8,
    kBordeBottom = 9,
    kBordeBottomOutset = 10,
    kBordeLeftRightBottom = 11,
    kBordeLeftRightTop = 12,
    kBordeRightBottom = 13,
    kBordeLeftBottom = 14,
    kBordeLeftTop = 15,
};

class TPDAUIEngineBorder {
  public:
    // "style width colour [colour2]" ("Round": the fourth word is the radius); the widths and the
    // radius are multiplied by the skin scale.
    void Parse(const DString& texto);
    // Draws on the inside of the rectangle.
    void Paint(IDC& dc, const TRectIG& r) const;
    int GetTopWidth() const;
    int GetBottomWidth() const;
    int GetLeftWidth() const;
    int GetRightWidth() const;
    // Shrinks the rectangle by the border's inner thickness.
    void DeflateRect(TRectIG& r) const;
    // Compiled pages: width, style, both colours, alpha and radius; width and radius divided by
    // the skin scale into one byte when written, multiplied by it when read.
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);

    int width = 0;
    int style = kBordeNinguno;
    TColorIG colour = TColoresIG::F_Black();
    TColorIG colour2;
    int alpha = 255;
    int radius = 4;
};

// Compiled pages keep padding and margin values as signed bytes divided by the skin scale.
struct TPDAUIEnginePadding {
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);
    void Add(int v) {
        left += v;
        top += v;
        right += v;
        bottom += v;
        inner += v;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int inner = 0;  // the spacing a box leaves between its children
};

struct TPDAUIEngineMargin {
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class TPDAUIEngineShortcut {
  public:
    // "CTRL+S", "ctrl+shift+vk_f1", "0x41", "A": modifiers are only ever set, never cleared.
    void Parse(const DString& texto);
    // Compiled pages keep the text only; reading parses it again.
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);

    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    int key = 0;  // virtual-key code, 0 for none
    DString text;
};

// Draws the source part of a skin bitmap into the rectangle, the skin's transparent colour left out.
bool PintaBitmapSkin(IDC& dc, const TRectIG& destino, const TRectIG& origen, TDibIG& bitmap);
