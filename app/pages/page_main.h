// TPageMain: the root page; its modal loop is the program's main loop. Its layout "pageMain" holds
// the frames of the hosted pages: the frame named "pageMap" gets the map page, the one named
// "pageArbolDeDatos" the viewer's data tree. It runs the start-up sequence (advice, radars,
// initial steps, then the engine's second stage), hands every other command, the wheel and the
// keys to its map page, the data broadcasts to its tree too, and switches the hosted pages between
// their portrait and landscape layouts when a frame changes shape.
#pragma once
#include "base/containers/vector_templates.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPageMap;
class TPageArbolDeDatos;

class TPageMain : public TPDAUIEngineElementPage {
  public:
    explicit TPageMain(TZelnorApp& app);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    void Reload() override;
    int WantsOpenGL() override { return 0; }
    bool IsAnimating() override;
    // The periodic refresh: the night mode, alarms, battery and the engine's beat, then the map page.
    void OnTimer() override;

    void RefreshMapPage();
    void UpdateFrameOrientation();

    TPageMap* MapPage() { return map_; }
    TPageArbolDeDatos* TreePage() { return arbol_; }
    // The start-up sequence's steps as they ran (tests read them).
    Vector<DString> pasos{10, 10, true};

  private:
    void Envia(const char* comando, TPDAUIEngineElement* emisor);
    void Empuja(TPDAUIEngineElementPage* pagina, const char* fin);
    // The page hosted in that frame, or none.
    TPDAUIEngineElementPage* Alojada(TPDAUIEngineElement* frame);

    TZelnorApp& app_;
    VectorP<TPDAUIEngineElement> frames_{10, 10, false};
    TPageMap* map_ = nullptr;  // a child of its frame
    TPageArbolDeDatos* arbol_ = nullptr;  // a child of its frame
};
