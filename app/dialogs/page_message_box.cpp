#include "app/dialogs/page_message_box.h"

#include <cstdio>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

int Tipo_Caja_De_Estilo(int estilo) {
    switch (estilo & 0xF) {
        case 3:
            return TPageMessageBox::kPreguntaSiNoCancela;
        case 1:
        case 2:
        case 4:
        case 5:
            return TPageMessageBox::kPreguntaSiNo;
        default:
            return TPageMessageBox::kInformacion;
    }
}

TPageMessageBox::TPageMessageBox(TZelnorApp& app, int cuenta_atras) : countdown(cuenta_atras), app_(app) {
    name = "pageMessageBox";
}

TPageMessageBox::~TPageMessageBox() = default;

void TPageMessageBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageMessageBox");
    name = "pageMessageBox";
    imgIcon_ = FindElementByName("imgIcon", true);
    lblTitle_ = FindElementByName("lblTitle", true);
    boxBody_ = FindElementByName("boxBody", true);
    boxMessage_ = FindElementByName("boxMessage", true);
    boxImage_ = FindElementByName("boxImage", true);
    lblText_ = FindElementByName("lblText", true);
    lblSubText_ = FindElementByName("lblSubText", true);
    lblSeconds_ = FindElementByName("lblSeconds", true);
    btnYes_ = FindElementByName("btnYes", true);
    btnNo_ = FindElementByName("btnNo", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    lblText_->label = text;
    const DString web = Config_LeeString("General", "MessageBoxWebAddress", "");
    if (!web.IsEmpty() && std::strstr(text.c_str(), web.c_str())) Rellena_Web();
    else Rellena_Normal();
    // The layout's and the creator's texts may hold language references.
    TranslateLabel();
}

namespace {
const char* Icono(int kind) {
    switch (kind) {
        case TPageMessageBox::kAviso:
            return "commonWarning";
        case TPageMessageBox::kError:
            return "commonError";
        case TPageMessageBox::kPreguntaSiNo:
        case TPageMessageBox::kPreguntaSiNoCancela:
        case TPageMessageBox::kGuardarAntesDeSalir:
            return "commonQuestion";
        default:
            return "commonInformation";
    }
}

void Pon_Icono(TPDAUIEngineElement* img, const char* nombre) {
    img->image = nombre;
    img->imageBitmap = img->page ? img->page->resourceManager.GetBitmap(DString(nombre)) : nullptr;
}
}  // namespace

void TPageMessageBox::Rellena_Normal() {
    lblSubText_->visible = false;
    if (kind < kInformacion || kind > kInformacionSinBotones) return;
    Pon_Icono(imgIcon_, Icono(kind));
    btnYes_->visible = kind != kInformacionSinBotones && (kind != kInformacion || countdown <= 0 || countdown > 5);
    btnNo_->visible = kind == kPreguntaSiNo || kind == kPreguntaSiNoCancela || kind == kGuardarAntesDeSalir;
    btnCancel_->visible = kind == kPreguntaSiNoCancela;
    // A notice's single button reads "OK"; a question's first one "Yes".
    if (!btnNo_->visible) btnYes_->label = "{E13}";
    lblTitle_->label = title.IsEmpty() ? DString("{E1}") : title;
    Pon_Segundos();
}

void TPageMessageBox::Rellena_Web() {
    const float escala = GetPDAUIEngineSkinSettings()->scale;
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    const int m = static_cast<int>(5.0f * escala);
    Pon_Icono(imgIcon_, "commonInformation");
    boxImage_->visible = false;
    btnYes_->visible = true;
    btnNo_->visible = btnCancel_->visible = false;
    btnYes_->label = "{E13}";
    lblTitle_->label = title.IsEmpty() ? DString("{E1}") : title;
    left = top = m;
    width = s->width - 2 * m;
    height = s->height - 2 * m;
    maximumWidth = width - 2 * m;
    maximumHeight = height - 2 * m;
    fullScreen = 0;
    if (static_cast<float>(s->height) > 240.0f * escala)
        boxMessage_->minimumHeight = static_cast<int>(220.0f * escala) - 2 * m;
    const char* t = text.c_str();
    const char* dos_puntos = std::strrchr(t, ':');
    if (dos_puntos) {
        lblText_->label = DString(std::string(t, static_cast<size_t>(dos_puntos - t + 1)).c_str());
        std::string resto(dos_puntos + 1);
        const size_t a = resto.find_first_not_of(" \t\r\n");
        const size_t b = resto.find_last_not_of(" \t\r\n");
        lblSubText_->label = a == std::string::npos ? DString() : DString(resto.substr(a, b - a + 1).c_str());
        lblSubText_->visible = true;
    } else {
        lblSubText_->label = DString();
        lblSubText_->visible = false;
    }
    Pon_Segundos();
    lblText_->flex = 0;
    lblText_->font.size = static_cast<int32_t>(static_cast<float>(font.size + 14) * escala);
    lblText_->font.bold = false;
    lblText_->font.CreateFont(nullptr);
    const int p = static_cast<int>(5.0f * escala);
    boxBody_->padding.left = boxBody_->padding.top = boxBody_->padding.right = boxBody_->padding.bottom = p;
}

namespace {
// Above a minute the engine's "mm:ss"; from 60 down two-digit seconds, which the engine's format
// without minutes would wrap to "00" at 60.
DString Segundos(TAppEngine& e, int s) {
    if (s > 60) return e.FormateaTiempo(s, false, true, true);
    char t[8];
    std::snprintf(t, sizeof t, "%02d", s < 0 ? 0 : s);
    return DString(t);
}
}  // namespace

void TPageMessageBox::Pon_Segundos() {
    lblSeconds_->visible = countdown > 0;
    if (countdown > 0) lblSeconds_->label = Segundos(app_.Engine(), countdown);
}

void TPageMessageBox::Notifica() {
    if (!record.funcion || notificado_) return;
    ++notificado_;
    record.Notifica(answer);
}

void TPageMessageBox::Entrega(const DString& comando, const DString& parametro) {
    if (comando.IsEmpty() || !engine) return;
    int yo = -1;
    for (int i = 0; i < engine->NumPages(); ++i)
        if (engine->PageAt(i) == this) yo = i;
    if (yo < 0) yo = engine->NumPages();
    if (yo > 0) {
        TPDAUIEngineCommand c(nullptr, comando.c_str());
        c.handled = false;
        engine->PageAt(yo - 1)->OnCommand(c);
        if (c.handled) return;
    }
    if (!engine->callbacks.commandHook) return;
    DString texto = comando;
    if (!parametro.IsEmpty()) texto << "," << parametro;
    DString salida;
    uint8_t atendido = 1;
    engine->callbacks.commandHook(engine->callbacks.usuario, texto, salida, -1, atendido);
}

void TPageMessageBox::CloseWithAnswer(int resultado) {
    if (cerrando_) return;
    cerrando_ = true;
    StopTimer();
    if (exportFlag && kind != kGuardarAntesDeSalir) app_.Engine().EndMessageBox(answer);
    Close(resultado);
}

void TPageMessageBox::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (cerrando_ && c.command != "showPageInputSaveFilesEnd") return;
    if (c.command == "load") {
        if (countdown > 0) {
            timerInterval = 1000;
            StartTimer();
        }
    } else if (c.command == "yes") {
        answer = kSi;
        Entrega(yesCommand, yesParameter);
        if (kind == kAviso) {
            Notifica();
            CloseWithAnswer(0);
        } else if (followUpCommand >= 0) {
            app_.ExecuteUICommand(followUpCommand, nullptr, -1, DString());
            Notifica();
            CloseWithAnswer(1);
        } else if (kind == kGuardarAntesDeSalir) {
            TPDAUIEngineCommand s(this, "showPageInputSaveFiles");
            OnCommand(s);
        } else {
            Notifica();
            CloseWithAnswer(1);
        }
    } else if (c.command == "no") {
        answer = kNo;
        Notifica();
        CloseWithAnswer(0);
    } else if (c.command == "cancel") {
        answer = kCancela;
        Entrega(cancelCommand, cancelParameter);
        Notifica();
        CloseWithAnswer(0);
    } else if (c.command == "showPageInputSaveFiles") {
        // Without the save page the box stays up: nothing quits with unsaved data.
        TPDAUIEngineElementPage* guardar = app_.Factory().Dialogo(app_, "TPageInputSaveFiles", DString());
        if (guardar && engine) {
            guardar->endCommand.command = "showPageInputSaveFilesEnd";
            engine->ShowPage(guardar, nullptr);
        }
    } else if (c.command == "showPageInputSaveFilesEnd") {
        if (c.sender) {
            // The save page reports its own result; a cancelled save keeps the box.
            TPDAUIEngineElementPage* p = dynamic_cast<TPDAUIEngineElementPage*>(c.sender);
            if (p && p->result == 0) return;
        }
        Notifica();
        CloseWithAnswer(1);
    } else {
        c.handled = false;
    }
}

void TPageMessageBox::OnTimer() {
    const int antes = countdown--;
    if (antes >= 2) {
        lblSeconds_->label = Segundos(app_.Engine(), countdown);
        lblSeconds_->Invalidate();
        return;
    }
    StopTimer();
    answer = kCancela;
    Entrega(cancelCommand, cancelParameter);
    // A box that runs out still tells its requester that nobody answered.
    Notifica();
    CloseWithAnswer(0);
}
