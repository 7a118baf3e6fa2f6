// TPageInitialSteps: the start-up steps the setting "UIPageInitialSteps" lists (a video, the about
// page, the language choice, whether to go on with an interrupted navigation, the category filter,
// a navigation to start). The page shows nothing: it opens the pages one after the other, each of
// which answers through its return command, and after the last step writes the list back (some
// steps rewrite themselves) and closes.
#pragma once
#include <vector>

#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageInitialSteps : public TPDAUIEngineElementPage {
  public:
    TPageInitialSteps(TZelnorApp& app, const DString& pasos);
    ~TPageInitialSteps() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    const std::vector<DString>& Pasos() const { return pasos_; }
    int Indice() const { return indice_; }
    // The question's text: the translation of "{R197}" with its one "%s" replaced by the name, by
    // hand, so that no outside text is ever read as a format.
    static DString Pregunta(const DString& plantilla, const DString& nombre);
    // The destination's name a stored navigation text shows: its "N>", "W>", "T>" and "R>" marks
    // removed, cut at the first ">", and of that file name its name with extension.
    static DString Nombre_Destino(const DString& navegacion);

  private:
    void Envia(const char* comando);
    void Envia(const DString& comando);
    bool Paso(TPDAUIEngineCommand& c, bool resultado);
    void Termina();

    TZelnorApp& app_;
    TPDAUIEngineElement* titulo_ = nullptr;
    std::vector<DString> pasos_;
    int32_t indice_ = -1;
    bool en_pasos_ = false;
    bool otro_paso_ = false;
};
