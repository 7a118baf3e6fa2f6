// TUserControlLanes: the lane guidance of the next manoeuvre, one lane picture per character of the
// lane string (field 364), the lanes to take in upper case; a long string is cut round the lanes to
// take, its cut marked by a bracket.
#pragma once
#include <string>

#include "app/controls/control_app.h"

class TUserControlLanes : public TUserControlApp {
  public:
    explicit TUserControlLanes(TZelnorApp& app);
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* HitTest(int x, int y) override;

    // The last paint drew lanes.
    bool HayContenido() const { return contenido_; }
    // The width of the box the last paint drew (0 before any).
    int AnchoCaja() const { return ancho_caja_; }

  private:
    bool contenido_ = false;
    int ancho_caja_ = 0;
};

// Digits and brackets are the narrow lane characters (separators and marks); the rest are lanes.
bool Carril_Estrecho(char c);
// The lane string as drawn: without a leading '#' and, beyond 10 characters, cut round the lanes to
// take. Every index stays inside the text.
std::string Corta_Carriles(std::string texto);
// The width of the lanes: wide per run of lane characters, narrow per run of narrow ones.
int Ancho_Carriles(const std::string& texto, int ancho, int estrecho);
