#include "ui/engine/engine/ui_engine.h"

#include "base/files/nom_fitx.h"
#include "base/numeric/numeros.h"
#include "ui/elements/page/page.h"
#include "ui/engine/elements/element.h"

TPDAUIEngine::TPDAUIEngine(FuncionRelojUI reloj, void* dato_reloj) : reloj_(reloj), dato_reloj_(dato_reloj) {
    SetPDAUIEngineSkinSettings(&skinSettings);
    startTick = Reloj();
}

TPDAUIEngine::~TPDAUIEngine() {
    if (GetPDAUIEngineSkinSettings() == &skinSettings) SetPDAUIEngineSkinSettings(nullptr);
}

unsigned TPDAUIEngine::DefaultReloj() { return GetTickCountAdv(); }

void TPDAUIEngine::InvalidateElement(TPDAUIEngineElement*) {}

unsigned TPDAUIEngine::GetElapsedMs() {
    const unsigned ahora = Reloj();
    return ahora < startTick ? 0 : ahora - startTick;
}

void TPDAUIEngine::RegisterElementTimer(TPDAUIEngineElement* e) {
    if (!e || e->timerRegistered || !e->page) return;
    e->page->timers.Anyade(e->id);
    e->timerRegistered = true;
    e->timerStart = e->timerLast = GetElapsedMs();
}

void TPDAUIEngine::UnregisterElementTimer(TPDAUIEngineElement* e) {
    if (!e || !e->timerRegistered) return;
    if (e->page) {
        Vector<int>& t = e->page->timers;
        for (int i = 0; i < t.Num_Elem(); ++i)
            if (t.Hay_Elem(i) && *t.Elem(i) == e->id) {
                t.Elimina(i);
                break;
            }
    }
    e->timerRegistered = false;
    e->timerStart = e->timerLast = 0;
}

void TPDAUIEngine::PlaySound(const DString& nombre, int, int flags) {
    if (nombre.IsEmpty() || !callbacks.playSound) return;
    if (nombre.strncmp("sound", 5) == 0 && !soundsEnabled) return;
    TStringNomFitx fichero;
    fichero.Set_Path_y_Fitx(soundsPath.c_str(), nombre.c_str());
    fichero.Cambia_Ext(skinSettings.soundExtension.c_str());
    callbacks.playSound(callbacks.usuario, fichero.d_str(), flags);
}

void TPDAUIEngine::AdjustFontSize(TPDAUIEngineFontSpec&) {}

DString TPDAUIEngine::TranslateText(const DString& texto) {
    DString copia(texto);
    TranslateTextInPlace(copia);
    return copia;
}

void TPDAUIEngine::TranslateTextInPlace(DString& texto) {
    if (callbacks.translate) callbacks.translate(callbacks.usuario, texto);
}
