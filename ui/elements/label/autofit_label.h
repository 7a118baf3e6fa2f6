// TPDAUIEngineElementAutoFitLabel: a text that takes, each time its text or size changes, the largest
// font size between two limits at which it fits its box, drawn centred in one or two lines or, with
// autoCalculateMaxLines, reflowed freely (a single long word split in its middle).
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementAutoFitLabel : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementAutoFitLabel();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // The base's bounds, and the next paint fits the font again.
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    int minimumFontSize = 10;
    int maximumFontSize = 999;
    int maxLines = -1;
    bool autoCalculateMaxLines = false;
    DString fittedText;  // the label the present font size was chosen for
};

// The text with a line feed inserted at the character boundary at or before half its length in
// bytes, so that a UTF-8 character is never cut.
DString PartePorLaMitad(const DString& texto);
