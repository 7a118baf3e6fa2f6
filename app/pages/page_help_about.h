// Two pages of the program's own. TPageHelpAbout shows the version over the splash picture, flips
// to the skin's two detail pictures, and opens the notices of the libraries, fonts and map data
// ("licenses.txt" of the program folder) in the text viewer. TPageUIEngineStatus writes a plain
// report of the UI engine's state, the resources of every page, the skin, the device's
// capabilities and the engine's folders.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageHelpAbout : public TPDAUIEngineElementPage {
  public:
    explicit TPageHelpAbout(TZelnorApp& app);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void SetBounds(int x, int y, int w, int h) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The notices file, by its full path in the program folder.
    static DString Fichero_Licencias();

  private:
    void Pon_Imagen(const char* nombre);

    TZelnorApp& app_;
    TPDAUIEngineElement* version_ = nullptr;
    TPDAUIEngineElement* imagen_ = nullptr;
};

class TPageUIEngineStatus : public TPDAUIEngineElementPage {
  public:
    explicit TPageUIEngineStatus(TZelnorApp& app);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The report, line by line; numbers as the text type writes them, never by the locale.
    static DString Informe(TPDAUIEngine& e);

  private:
    TZelnorApp& app_;
    TPDAUIEngineElement* mensaje_ = nullptr;
};
