// TPageMessageBox: the message box of the engine, the UI engine and the application. Its kind picks
// the icon and buttons; a countdown closes it by itself; a box the engine did not wait for answers
// through the engine's EndMessageBox. The answer record, when the request carried one, is notified
// once with the answer.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "engine/interfaz/callbacks_host.h"
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageMessageBox : public TPDAUIEngineElementPage {
  public:
    enum : int { kInformacion = 0, kAviso, kError, kPreguntaSiNo, kPreguntaSiNoCancela, kGuardarAntesDeSalir,
                 kInformacionSinBotones };
    enum : int { kSi = 6, kNo = 7, kCancela = 2 };

    TPageMessageBox(TZelnorApp& app, int cuenta_atras);
    ~TPageMessageBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    virtual void CloseWithAnswer(int resultado);

    // Filled by the creator before the page is shown.
    int kind = kInformacion;
    DString title;
    DString text;
    bool exportFlag = false;
    int followUpCommand = -1;
    DString yesCommand, yesParameter, cancelCommand, cancelParameter;
    TCallbackQuorv record;

    // Read by a modal creator afterwards.
    int answer = kCancela;
    int countdown = 0;
    // Times the answer record was notified (at most once).
    int Notificaciones() const { return notificado_; }

  private:
    void Notifica();
    // Gives the command to the page beneath, else to the application's command hook.
    void Entrega(const DString& comando, const DString& parametro);
    void Rellena_Normal();
    void Rellena_Web();
    void Pon_Segundos();

    TZelnorApp& app_;
    TPDAUIEngineElement* imgIcon_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* boxBody_ = nullptr;
    TPDAUIEngineElement* boxMessage_ = nullptr;
    TPDAUIEngineElement* boxImage_ = nullptr;
    TPDAUIEngineElement* lblText_ = nullptr;
    TPDAUIEngineElement* lblSubText_ = nullptr;
    TPDAUIEngineElement* lblSeconds_ = nullptr;
    TPDAUIEngineElement* btnYes_ = nullptr;
    TPDAUIEngineElement* btnNo_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    int notificado_ = 0;
    bool cerrando_ = false;
};

// The box's kind for an engine message-box style (its low four bits).
int Tipo_Caja_De_Estilo(int estilo);
