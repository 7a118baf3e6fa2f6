// The map screen's information bars. TUserControlMapInfoCurrent says where the user is or what the
// user picked: the selected element's name (with a button for its attachments), the address or the
// receiver's state in on-road mode, else a compass or the followed file's name.
// TUserControlMapInfoNext says what comes next: a signpost (drawn by a nested TUserControlSignpost)
// or the next manoeuvre's text, on lines the user expands and collapses by tapping.
#pragma once
#include "app/controls/control_app.h"
#include "routing/guidance/signpost.h"

class TElementoGPS;

class TUserControlSignpost : public TUserControlApp {
  public:
    explicit TUserControlSignpost(TZelnorApp& app);
    int GetPreferredHeight(int ancho) override;
    // The signpost of the control's own text, or what was last prepared on its painter.
    void Paint(IDC& dc, int x, int y) override;

    TSignPostPaint& Pintor() { return pintor_; }
    int lineas = 5;  // the most lines the signpost may wrap into

  private:
    TSignPostPaint pintor_;
};

class TUserControlMapInfoCurrent : public TUserControlApp {
  public:
    explicit TUserControlMapInfoCurrent(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Refreshes at most once a second of the engine's paint clock.
    void Paint(IDC& dc, int x, int y) override;
    void OnCommand(TPDAUIEngineCommand& comando) override;

    // The selected element's name and attachments button; false without a selection.
    bool UpdateFromSelection();
    // The address or receiver state (on-road), else the compass or the followed file's name.
    void UpdateDefault();

  private:
    // Runs the update; true when a child's visibility changed.
    bool Actualiza();

    TPDAUIEngineElement* etiqueta_ = nullptr;
    TPDAUIEngineElement* mas_ = nullptr;
    TPDAUIEngineElement* brujula_ = nullptr;
    int ultimo_refresco_ = 0;
};

class TUserControlMapInfoNext : public TUserControlApp {
  public:
    enum { kVacio = 0, kSignpost = 1, kTexto = 3 };

    explicit TUserControlMapInfoNext(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // A tap expands the lines, collapses them, or opens the whole signpost in the text viewer.
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    void OnCommand(TPDAUIEngineCommand& comando) override;

    // The content from the engine's signpost (318) or next text (308); with a drawing context a new
    // signpost is prepared and measured.
    void Update(IDC* dc);
    void ShowSignpost(IDC* dc, const DString& texto);
    void ShowNextText(const DString& texto);
    void ShowEmpty();

    bool fijo = false;  // every needed line always shown, no buttons, no taps (inside a data item)
    int Tipo() const { return tipo_; }
    int Mostradas() const { return mostradas_; }
    int Necesarias() const { return necesarias_; }

  private:
    int Ancho_Disponible() const;
    // The line rules of a signpost or plain text needing that many lines.
    void Reparte_Lineas();
    void Pliega();

    TPDAUIEngineElement* etiqueta_ = nullptr;
    TUserControlSignpost* signpost_ = nullptr;
    TPDAUIEngineElement* adjuntos_ = nullptr;
    TPDAUIEngineElement* mas_ = nullptr;
    TPDAUIEngineElement* menos_ = nullptr;
    TPDAUIEngineElement* caja_ = nullptr;
    int tipo_ = kVacio;
    int max_lineas_ = 3;
    int limite_ = 1;
    int mostradas_ = 1;
    int necesarias_ = 1;
    bool expandido_ = true;
    int ultimo_refresco_ = 0;
    int tipo_avisado_ = -1;
    int lineas_avisadas_ = -1;
    bool caja_avisada_ = false;
    DString titulo_;
};

// The element a field names by its value (374 the selection, 380 the next route point); null when none.
TElementoGPS* Elemento_De_Campo(TZelnorApp& app, int campo);
// Whether the element has attachments (its own field 742).
bool Tiene_Adjuntos(TElementoGPS* e);
