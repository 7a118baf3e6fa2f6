// TPageMenuSkinManager: the compiled skins (".cskin" containers of the skins folder) whose version is
// the one the program needs, the one in use ticked. Picking one loads it at once and stores its
// name in "UISkin_Name"; a skin that fails to load leaves the skin in use and the setting.
#pragma once
#include <vector>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementListBox;

class TPageMenuSkinManager : public TPDAUIEngineElementPage {
  public:
    // A "skin.xml" larger than this is no skin description.
    static constexpr int64_t kMaxDescripcion = 1 << 20;

    explicit TPageMenuSkinManager(TZelnorApp& app);
    ~TPageMenuSkinManager() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // Whether a skin's preview name stays inside its skin: not absolute, no ".." part.
    static bool Nombre_Imagen_Valido(const DString& nombre);

    std::vector<DString> skinNames;  // the file name of each list item, in item order

  private:
    void FillList();
    void Elige();

    TZelnorApp& app_;
    TPDAUIEngineElementListBox* lista_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
};
