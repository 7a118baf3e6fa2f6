// The picture elements: one placed and scaled picture (ImageBox), one square frame of a picture
// strip chosen by index (ImageList), a strip cycled on the element timer (ImageAnimatedBox), and a
// picture the user pans and zooms (ImageZoomeableBox). All leave out the skin's transparent colour.
#pragma once
#include <vector>

#include "ui/engine/elements/element.h"

class TPDAUIEngineElementImageBox : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementImageBox();
    ~TPDAUIEngineElementImageBox() override = default;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // The drawing scale: imageScale when above 0.1, else the skin's scale factor.
    static float Escala(float imageScale);

    bool maintainAspect = false;
    float imageScale = 0.0f;
    bool maximizeImageSize = false;
    // Display modes, for a portrait (or square) and for a landscape screen: 0 follows the attributes
    // above, kModoAjusta fits the picture into the content keeping its aspect, kModoNatural shows it
    // at its drawing scale (smaller, keeping its aspect, when it does not fit); both centred. The
    // layout's "displayMode" gives both.
    static constexpr int32_t kModoAjusta = 2;
    static constexpr int32_t kModoNatural = 9;
    int32_t displayMode[2] = {0, 0};
    // The mode the screen's shape chooses.
    int32_t Modo() const;

  protected:
    // The bounds less the normal border and the paddings.
    TRectIG Contenido(int x, int y) const;
    // Preferred extent of a picture of the given size along one axis, within the limits.
    int Preferido(int extension, float escala, int inicio, int fin, int minimo, int maximo) const;
};

// The picture boxes whose records a compiled page writes or reads, in record order. Their display
// modes have no room in the picture box's record: the page stores them after its own last byte,
// where a reader that stops at that byte never looks, and gives them back by this order. The page
// sets the list for the time it writes or reads its records (null: nothing is collected) and gets
// the one set before back.
std::vector<TPDAUIEngineElementImageBox*>* Recoge_Cajas_Imagen(std::vector<TPDAUIEngineElementImageBox*>* lista);

class TPDAUIEngineElementImageList : public TPDAUIEngineElementImageBox {
  public:
    TPDAUIEngineElementImageList();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // Shows another frame; a negative index selects the first. The index is not checked against
    // the strip: a frame beyond it shows nothing.
    void SetSelectedIndex(int indice);

    int32_t selectedIndex = 0;
    float frameScale = 0.0f;  // the list's own "imageScale", the one it measures and paints with
};

class TPDAUIEngineElementImageAnimatedBox : public TPDAUIEngineElementImageBox {
  public:
    TPDAUIEngineElementImageAnimatedBox();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    void OnTimer() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // Kept, copied and stored; the frames always cycle.
    bool repeat = false;
    int32_t frames = 2;
    float frameScale = 0.0f;  // the box's own "imageScale"
    int32_t currentFrame = 0;
};

class TPDAUIEngineElementImageZoomeableBox : public TPDAUIEngineElement {
  public:
    static constexpr double kZoomMinimo = 0.1;
    static constexpr double kZoomMaximo = 3.0;

    TPDAUIEngineElementImageZoomeableBox();
    ~TPDAUIEngineElementImageZoomeableBox() override = default;

    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnDoubleClick(int x, int y, int kind) override;

    // The picture viewer page's zoom commands; without a picture they do nothing.
    void ZoomToFit();
    void ZoomActualSize();
    void ZoomIn();
    void ZoomOut();
    // Keeps the zoom within its limits and the picture inside the box, then tells the page.
    void Normaliza();
    // Where the picture lies on the screen at the current zoom and offsets.
    TRectIG RectanguloImagen(int x, int y) const;

    int32_t offsetX = 0;
    int32_t offsetY = 0;
    double zoom = 1.0;
    int32_t lastX = 0;
    int32_t lastY = 0;
};
