// The short-list pages: TPageInputOptionsBox answers the engine's radio question, TPageInputComboBox
// shows another page's combo-box list as a full page and writes the choice back, and
// TPageInputSaveFiles lists the modified elements with a tick each and saves the ticked ones,
// then, by its mode, closes the data (command 2613) or leaves the program (675).
#pragma once
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TElementoGPS;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementListBox;

// A radio question goes full screen above this many options or characters (code points).
constexpr int kMaxOpcionesCompactas = 4;
constexpr int kMaxCaracteresCompactos = 50;
bool Opciones_A_Pantalla_Completa(const DString& mensaje, int opciones);

class TPageInputOptionsBox : public TPDAUIEngineElementPage {
  public:
    TPageInputOptionsBox(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                         const std::vector<DString>& opciones, int inicial, bool pantalla_completa);
    ~TPageInputOptionsBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title, message;
    std::vector<DString> options;
    int initialIndex = -1;
    bool fullScreen = false;
    int answer = -1;  // the index answered on OK

  private:
    TZelnorApp& app_;
    TPDAUIEngineElementBox* boxOptions_ = nullptr;
    TPDAUIEngineElement* rbtTemplate_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
};

class TPageInputComboBox : public TPDAUIEngineElementPage {
  public:
    TPageInputComboBox(TZelnorApp& app, const DString& titulo, TPDAUIEngineElementComboBox* combo);
    ~TPageInputComboBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title;

  private:
    static void Pinta_Item(void* pagina, IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado,
                           bool con_label);

    TZelnorApp& app_;
    TPDAUIEngineElementComboBox* combo_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
};

class TPageInputSaveFiles : public TPDAUIEngineElementPage {
  public:
    enum : int { kGuardar = 0, kGuardarYCerrar = 1, kGuardarYSalir = 2 };
    // The follow-up commands of modes 1 and 2.
    enum : int { kCmdCerrarDatos = 2613, kCmdSalir = 675 };

    TPageInputSaveFiles(TZelnorApp& app, int modo, const DString& titulo, const DString& mensaje);
    ~TPageInputSaveFiles() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    int mode = kGuardar;
    DString title, message;
    VectorP<TElementoGPS> elements{10, 10, false};

  private:
    void Sigue();

    TZelnorApp& app_;
    TPDAUIEngineElementBox* boxOptions_ = nullptr;
    TPDAUIEngineElement* chkTemplate_ = nullptr;
};
