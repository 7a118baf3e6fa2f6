// TPDAUIEngineElementKeyboardBox: the on-screen keyboard of the text input pages. It builds its own
// keys: a box of character keys for the current view of the engine's (or the page's) UTF-8 layouts
// text, and a bottom row of command keys. Keys reach the page as commands: "key" plus the UTF-16 code
// of the character shown, "back", "space", "left", "right". The keyboard switches views and capitals,
// times the auto-repeat of held keys and enables only the keys the page allows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"

class TPDAUIEngineElementKeyboardBox : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementKeyboardBox();
    ~TPDAUIEngineElementKeyboardBox() override = default;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void SetBounds(int left, int top, int width, int height) override;
    void OnCommand(TPDAUIEngineCommand& comando) override;
    // The box record without the keys, which every load builds again.
    void WriteCompiled(TFicheroKVX& flujo) override;

    void ShowLettersView();
    void ShowNumbersView();
    void ShowSymbolsView();
    void SetAllowedChars(const DString& permitidos);
    void RefreshView();
    // Replaces the views by those of a layouts text ("|" between views, a marker then the keys).
    void SetLayouts(const DString& texto);

    // The character keys of the current view, in order (row boxes included), and each one's code.
    // Kept from one call to the next while the view's keys stay the same.
    const std::vector<TPDAUIEngineElementButton*>& Teclas();
    const std::vector<uint32_t>& Codigos();
    static uint32_t CodigoDe(const TPDAUIEngineElement* tecla);

    bool showBackKey = true;
    DString allowedChars{"*"};
    std::vector<std::u32string> views;
    int currentView = 0;
    char initialView = '@';
    bool showCapitalLettersAsDefault = true;
    TPDAUIEngineElementButton keyTemplate;
    TPDAUIEngineElementBox* keysBox = nullptr;    // a child
    TPDAUIEngineElementBox* bottomRow = nullptr;  // a child
    TPDAUIEngineElementButton* keyChangeView = nullptr;
    TPDAUIEngineElementButton* keySpace = nullptr;
    TPDAUIEngineElementButton* keyCapital = nullptr;
    TPDAUIEngineElementButton* keyBack = nullptr;
    TPDAUIEngineElementButton* keyLeft = nullptr;
    TPDAUIEngineElementButton* keyRight = nullptr;

  private:
    void Construye(int vista);
    void AplicaPermitidos();
    TPDAUIEngineElementButton* Tecla(const char* etiqueta, const char* comando, int min_ancho);
    int anchoTecla_ = -1;
    int altoTecla_ = -1;
    // The keys found last, their codes, and the key box's children they were found under: the keys
    // are made only by Construye, which forgets them; the children tell a box changed otherwise.
    void Busca_Teclas();
    std::vector<TPDAUIEngineElementButton*> teclas_;
    std::vector<uint32_t> codigos_;
    std::vector<uint32_t> mayusculas_;  // each code's capital
    std::vector<const TPDAUIEngineElement*> hijosTeclas_;
    const TPDAUIEngineElementBox* cajaTeclas_ = nullptr;
    bool teclasValidas_ = false;
};
