// TPDAUIEngineElementProgressBar: a bar, or the matching part of a picture, as long as its value is
// of the maximum, in one of four directions; or one card of a picture strip. With a timer it runs
// as a busy indicator, its value wrapping from above 100 to 0.
#pragma once
#include "ui/engine/elements/element.h"

enum : int {
    kProgresoIzquierdaDerecha = 0,
    kProgresoDerechaIzquierda = 1,
    kProgresoArribaAbajo = 2,
    kProgresoAbajoArriba = 3,
    kProgresoCartas = 4,
};

class TPDAUIEngineElementProgressBar : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementProgressBar();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    void OnTimer() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    float EscalaImagen() const;
    // The card a value shows, of the cards kept within 1 to 100.
    int Carta() const;

    int value = 0;
    int minimumValue = 0;
    int maximumValue = 100;
    int direction = kProgresoIzquierdaDerecha;
    int increment = 5;
    int imageCardsCount = 5;
    float imageScale = 0.0f;
};
