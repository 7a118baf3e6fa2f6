// TPagePolivalentDataSelector: the panel list's editor (command 230). A combo box picks the panel
// (panel 0 the map page's data bar); its fields are ticked rows in order, followed by the offered
// fields unticked; rows move up and down, pages are added with a title and a template and removed.
// OK writes the panels back over the stored list; the panels beyond the tenth are kept as stored.
#pragma once
#include <memory>
#include <vector>

#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementComboBox;

class TPagePolivalentDataSelector : public TPDAUIEngineElementPage {
  public:
    TPagePolivalentDataSelector(TZelnorApp& app, int panel);
    ~TPagePolivalentDataSelector() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    const std::vector<DString>& Cabeceras() const { return cabeceras_; }
    const std::vector<DString>& Listas() const { return campos_; }
    int Seleccionado() const;
    bool Modificado() const { return modificado_; }
    // The field id a row's element stands for (its row is named "boxElement" and the id); 0 for none.
    static int Campo_De(const TPDAUIEngineElement* e);
    // The template and title the new page takes when the chooser answers.
    void Anyade_Pagina(const DString& titulo, int plantilla);

  private:
    void Lista_Panel();
    void Marca(int campo);
    void Desmarca(int campo);
    void Mueve(TPDAUIEngineElement* emisor, bool arriba);
    void Quita_Pagina();
    void Escribe();
    TPDAUIEngineElement* Fila(int campo, bool marcada, int i, int n, int plantilla);

    TZelnorApp& app_;
    int inicial_;
    DString original_;
    std::vector<DString> cabeceras_, campos_;
    int num_campos_ = 0;
    bool modificado_ = false;
    DString titulo_nuevo_;
    TPDAUIEngineElementComboBox* paneles_ = nullptr;
    TPDAUIEngineElementBox* filas_ = nullptr;
    TPDAUIEngineElement* plantilla_fila_ = nullptr;
    TPDAUIEngineElement* ok_ = nullptr;
    TPDAUIEngineElement* todos_ = nullptr;
    TPDAUIEngineElement* anyadir_ = nullptr;
    TPDAUIEngineElement* quitar_ = nullptr;
    // Rows of the listing before the last: a row's own command may rebuild the rows, so a row goes
    // only at the rebuild after the one that took it out.
    std::vector<std::unique_ptr<TPDAUIEngineElement>> retiradas_;
};
