// TPageMenuGotoByCourseAndDistance: a destination computed from a typed bearing and distance,
// measured from the present position or from the last point of the route that is the current
// element; mode 0 moves the map there, mode 1 hands it back.
#pragma once
#include "app/pages/destinations/destinos_comun.h"

class TPageMenuGotoByCourseAndDistance : public TPaginaDestinos {
  public:
    enum : int { kNavega = 0, kElige = 1 };
    static constexpr int kCampoRumbo = 47;
    TPageMenuGotoByCourseAndDistance(TZelnorApp& app, int modo);
    ~TPageMenuGotoByCourseAndDistance() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // A whole number typed in a box; -1 for an empty text, one without digits, or anything else
    // after the number.
    static int Lee_Entero(const DString& texto);
    static bool Valores_Validos(int rumbo, int distancia) { return distancia >= 1 && rumbo >= 0 && rumbo <= 359; }

  private:
    // The start: the current route's (or its point's route's) last point, else the present position.
    bool Inicio(TPuntoCoord& p);

    int modo_;
    TPDAUIEngineElement* txtBearing_ = nullptr;
    TPDAUIEngineElement* txtDistance_ = nullptr;
    TPDAUIEngineElement* chkFixRoute_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
