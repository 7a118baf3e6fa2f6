// TPDAUIEngineElementVScrollBar: the vertical scroll bar. A "VerticalScroll" box makes one for itself
// and feeds it the content and page heights; as the element "vscrollbar" it drives the list box named
// by "forId". It keeps a range and a position that the scrolled element reads when it paints, and
// has six looks: a classic bar with arrows and thumb, a bare thumb, arrows in two halves, touch
// scrolling of the content with kinetic moves, arrows only, and a bar with bitmap-high arrows.
#pragma once
#include <cstdint>

#include "ui/engine/elements/element.h"

class TDibIG;

// Scroll modes of "scrollmode".
enum : int {
    kScrollAuto = 0,
    kScrollDefault = 1,
    kScrollSimple = 2,
    kScrollSimpleUpDown = 3,
    kScrollIScroll = 4,
    kScrollImages = 5,
    kScrollDefaultSimpleTrackBar = 6,
};

// Animations of the touch mode.
enum : int { kAnimNinguna = 0, kAnimAjuste = 1, kAnimPagina = 2, kAnimFinal = 3 };

// What a list box offers the bar that drives it (the list box family implements it): its visible
// length, content length, position and item height; and the range the bar sets back.
class IFuenteScrollVertical {
  public:
    virtual ~IFuenteScrollVertical() = default;
    virtual bool LeeRangoScroll(int& pagina, int& maximo, int& posicion, int& alto_item) = 0;
    virtual void PonRangoScroll(int pagina, int maximo, int posicion) = 0;
};

int PDAUIEngineScrollModeDeTexto(const char* texto);  // -1 for any other text
int PDAUIEngineSombraDeTexto(const char* texto);      // -1 for any other text

class TPDAUIEngineElementVScrollBar : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementVScrollBar();
    ~TPDAUIEngineElementVScrollBar() override = default;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    TRectIG GetScreenRect() override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    bool IsScrollInProgress() override;
    int GetScrollMode() override { return modo; }

    // Clamped to 0 and maximum - page; 0 with a page of 0.
    void SetPosition(int posicion);
    // Whether a point relative to the bar belongs to it (its strip or, in touch mode, its arrows).
    bool HitTestPart(int x, int y);
    // The width the bar takes from its box's content: its strip and, in touch mode, the column its
    // large arrows reach into, so that no arrow stands over a child's own controls.
    int AnchoColumna() const;
    // The range of the list box named by forId, when it scrolls; and back.
    void PullFromList();
    void PushToList();
    // The block a "VerticalScroll" box keeps for its bar in a compiled page.
    void LeeBloqueCaja(TFicheroKVX& f);
    void EscribeBloqueCaja(TFicheroKVX& f) const;
    // The effective mode from the requested one, the bitmaps and the minimum width of the mode.
    void PreparaModo();

    int maximum = 150;
    int pageSize = 50;
    int position = 0;
    int smallStep = 10;
    int modoPedido = kScrollAuto;
    int modo = kScrollAuto;
    bool scrollTrackVisible = true;
    bool autoScroll = false;
    bool smothScroll = true;
    int autoScrollPixelsPerSecond = 60;
    int iscrollShadowMode = 0;
    bool showFloating = false;
    DString forId;

    // The press.
    bool arribaPulsada = false;
    bool abajoPulsada = false;
    bool arrastrando = false;
    int posicionPulsacion = 0;
    int desplazamientoPulsacion = 0;
    unsigned tiempoPulsacion = 0;
    unsigned tiempoMovimiento = 0;
    // Touch mode.
    bool contenidoPulsado = false;
    bool arrastreIniciado = false;
    bool pulsacionTragada = false;
    float ultimaY = 0.0f;
    float velocidad = 0.0f;  // pixels per 10,000 ms while animating, per ms while dragging
    int posicionInicio = 0;
    int posicionDestino = 0;
    int animacion = kAnimNinguna;
    unsigned ultimoPaso = 0;
    float pulsacionY = 0.0f;

    enum {
        kInner, kUp, kUpP, kUpL, kUpLP, kDown, kDownP, kDownL, kDownLP,
        kHeader, kGrip, kFooter, kBack, kSimple, kEdge, kNumBitmaps
    };
    TDibIG* bitmaps[kNumBitmaps] = {};

  private:
    IFuenteScrollVertical* Lista();
    // One item of the list box the bar scrolls (its parent, or the one forId names): the item's
    // height and the list's inner padding; 0 over any other element.
    int PasoItem();
    TDibIG* Bitmap(const char* nombre);
    float Escala() const;
    int LargoPista() const;
    int LargoPulgar(int pista) const;
    int AlturaFlecha(bool arriba) const;
    // How far the large arrows reach from the strip into the content (touch mode); 0 without them.
    int AnchoFlechasGrandes() const;
    void Arriba();
    void Abajo();
    void SigueArrastre(int y, bool desde_cero);
    void Repinta();
    void Animando(bool on);
    void PasoAnimacion();
    void PintaPulgar(IDC& dc, const TRectIG& pista, int x0, int y0);
};
