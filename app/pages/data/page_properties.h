// TPageProperties: the one general editor. It shows one row per field of a GPS element (and, as
// every section of the options file is served as an element, of a settings page), picks each row's
// editor from the field's magnitude kind, writes edits back through the element, steps to sibling,
// parent and sub-elements and shows the element's context-menu commands as buttons.
//
// Every edit, step and dialog answer ends in RebuildFields, which first checks that the viewer still
// holds the element: a sheet whose element is gone closes with 0 and answers nothing.
#pragma once
#include <map>

#include "app/pages/data/botones_comandas.h"
#include "base/strings/dstring.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TPDAUIEngineElementComboBox;
class TZelnorApp;

class TPageProperties : public TPDAUIEngineElementPage {
  public:
    TPageProperties(TZelnorApp& app, TElementoGPS* elemento, int modo);
    ~TPageProperties() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The head, the rows and the buttons again for the current element; the editor of the field (or
    // -1) takes the focus.
    void RebuildFields(int campo);
    void Refresh() { RebuildFields(-1); }
    // The editor of a field's row; null when the field has none.
    TPDAUIEngineElement* Editor(int campo) const;

    TElementoGPS* current;
    TElementoGPS* requested;
    int mode;

  private:
    bool Fila(int i, int& salta, TPDAUIEngineElement*& foco_defecto, TPDAUIEngineElement*& foco,
              int campo_foco);
    TPDAUIEngineElement* Clona(TPDAUIEngineElement* plantilla);
    void Botones_Modo();
    void Botones_Comandas();
    int Campo_De(const TPDAUIEngineElement* e) const;
    // A write through the element; a failure with a reason shows it in a message box.
    bool Escribe(int campo, double numero, const DString& texto, bool por_engine = false);
    void Informa(const DString& error);
    void Comanda_Campo(int campo);
    void Abre_Fichero(int campo);
    void Abre_Coordenadas(int campo, TPDAUIEngineElement* editor);
    void Rellena_Lista(int campo, TPDAUIEngineElementComboBox& combo);
    bool Rellena_Pintado(int campo, TPDAUIEngineElementComboBox& combo);
    void Cambia_Combo(int campo, TPDAUIEngineElementComboBox& combo);
    void Cambia_Tema(int campo, TPDAUIEngineElementComboBox& combo);
    // What a closed file, folder or coordinate page chose; false for any other sender.
    static bool Resultado_Dialogo(TPDAUIEngineElement* pagina, DString& texto);
    bool Vuelve_Al_Padre();
    void Ok();
    void Cancela();
    // Closes without an engine answer when the element is gone; true then.
    bool Elemento_Perdido();

    TZelnorApp& app_;
    // The engine's element a group or editor of its own was entered from: the engine never holds
    // those, and they stand or fall with it.
    TElementoGPS* origen_ = nullptr;
    TCampos campos_;
    TVectorComandas comandas_;
    // The field each editor (and each remove button) stands for, and each context button's item.
    std::map<const TPDAUIEngineElement*, int> campo_editor_;
    std::map<int, TPDAUIEngineElement*> editor_campo_;
    TItemsBotones items_;
    TPDAUIEngineElement *lblTitle_ = nullptr, *boxHead_ = nullptr, *btnElementPrevious_ = nullptr,
                        *lblElementTitle_ = nullptr, *btnElementNext_ = nullptr, *boxFieldTemplate_ = nullptr,
                        *btnZoomTo_ = nullptr, *btnCancel_ = nullptr, *btnOk_ = nullptr,
                        *btnItemButtonTemplate_ = nullptr;
    TPDAUIEngineElementBox *boxFields_ = nullptr, *boxButtons_ = nullptr;
    TPDAUIEngineElement *btnTemplate_ = nullptr, *cbbTemplate_ = nullptr, *cbbTemplateAutoPintable_ = nullptr,
                        *cbbTemplateIconized_ = nullptr, *lblTemplate_ = nullptr, *txtTemplate_ = nullptr,
                        *imgTemplate_ = nullptr, *chkTemplate_ = nullptr, *tkbTrackBar_ = nullptr,
                        *tkbTrackBarVolume_ = nullptr, *btnStringEncryptTemplate_ = nullptr;
    bool cerrada_ = false;
    // The field whose dialog page is open above the sheet.
    int campo_dialogo_ = -1;
};
