// TPDAUIEngine: the user-interface engine as its elements see it. This holds what the element base
// calls: the element counter, the elapsed milliseconds since the engine started, sounds, text
// translation, the repaint of one element, element timers and the skin-compiling flag. The page
// stack, painting, the tick and input dispatch build on it.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "ui/engine/resources/resource_manager.h"
#include "ui/engine/skin/skin_settings.h"

class TPDAUIEngineElement;
class TPDAUIEngineFontSpec;

// The clock the engine measures its time with: the system tick counter unless one is given.
using FuncionRelojUI = unsigned (*)(void* dato);

// The application's callbacks that these operations use; each receives the user data first. A
// missing callback leaves the text unchanged and plays nothing.
struct TPDAUIEngineCallbacks {
    void* usuario = nullptr;
    void (*translate)(void* usuario, DString& texto) = nullptr;
    void (*playSound)(void* usuario, const DString& fichero, int flags) = nullptr;
};

class TPDAUIEngine {
  public:
    explicit TPDAUIEngine(FuncionRelojUI reloj = nullptr, void* dato_reloj = nullptr);
    virtual ~TPDAUIEngine();
    TPDAUIEngine(const TPDAUIEngine&) = delete;
    TPDAUIEngine& operator=(const TPDAUIEngine&) = delete;

    // Repaints for one element; a window is needed for that, so the base does nothing.
    virtual void InvalidateElement(TPDAUIEngineElement* elemento);
    // Milliseconds since construction; 0 while the clock is behind the start tick.
    virtual unsigned GetElapsedMs();
    // Puts the element's id in its page's timer list and stamps its timer; nothing when it has
    // no page or is already registered.
    virtual void RegisterElementTimer(TPDAUIEngineElement* elemento);
    virtual void UnregisterElementTimer(TPDAUIEngineElement* elemento);
    // Nothing for an empty name; a name beginning with "sound" only while sounds are enabled; the
    // file is the sounds folder and the name with the skin's sound extension.
    virtual void PlaySound(const DString& nombre, int sin_efecto, int flags);
    // The font manager's size rule for a font description; no rule until fonts are managed here.
    virtual void AdjustFontSize(TPDAUIEngineFontSpec& fuente);
    virtual DString TranslateText(const DString& texto);
    virtual void TranslateTextInPlace(DString& texto);

    unsigned Reloj() const { return reloj_ ? reloj_(dato_reloj_) : DefaultReloj(); }

    TPDAUIEngineSkinSettings skinSettings;
    DString soundsPath;
    unsigned startTick = 0;
    uint8_t soundsEnabled = 1;
    uint8_t compilingSkins = 0;
    uint8_t versionStamping = 0;
    int elementCounter = 0;
    TPDAUIEngineResourceManager resourceManager;
    TPDAUIEngineCallbacks callbacks;

  private:
    static unsigned DefaultReloj();
    FuncionRelojUI reloj_;
    void* dato_reloj_;
};
