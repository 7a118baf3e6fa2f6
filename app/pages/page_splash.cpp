/*
 * Shows the start-up page and runs the application's start-up from its timer, one step per tick.
 * Loading finds the elements and chooses the picture's display mode, and the load command then
 * starts the timer. The step number in estado_ decides what a tick does, and it always moves on
 * before the slow work of a step begins. The page closes with 1 once the start-up files were
 * handed over, and with 0 when initialisation fails or is cut short.
 */
#include "app/pages/page_splash.h"

#include <cstdlib>

#include "app/shell/zelnor_app.h"
#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/image/image_box.h"
#include "ui/engine/engine/ui_engine.h"

TPageSplash::TPageSplash(TZelnorApp& app) : app_(app) {
    name = "pageSplash";
}

void TPageSplash::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageSplash");
    name = "pageSplash";
    // The picture box; a layout that gives a box of another kind shows no picture.
    image_ = dynamic_cast<TPDAUIEngineElementImageBox*>(FindElementByName("boxImage", true));
    version_ = FindElementByName("lblVersion", true);
    status_ = FindElementByName("lblStatus", true);
    // A mode from the layout keeps the layout's picture.
    if (image_ && image_->displayMode[0] == 0 && image_->displayMode[1] == 0 && engine) {
        const DString ruta = app_.SplashImagePath();
        if (!ruta.IsEmpty()) image_->imageBitmap = engine->resourceManager.GetBitmap(ruta.c_str());
        if (const TDibIG* b = image_->imageBitmap) {
            const TPDAUIEngineSkinSettings& s = engine->skinSettings;
            image_->displayMode[0] = image_->displayMode[1] =
                Modo_Imagen_Splash(s.scale, b->Width(), b->Height(), s.width, s.height);
        }
    }
    con_imagen_ = image_ && image_->imageBitmap;
    modo_imagen_ = image_ ? image_->displayMode[0] : 0;
    if (version_) {
        DString v = "v. ";
        v << app_.Version();
        version_->label = v;
    }
    timerInterval = 100;
}

int32_t Modo_Imagen_Splash(float escala, int pw, int ph, int pantalla_w, int pantalla_h) {
    // Both comparisons are strict, so a picture exactly as wide as the screen is fitted. On an 800
    // by 480 screen at scale 1, a 400 by 300 picture keeps its own size; at scale 2 it is fitted.
    // The height's sign is dropped because a bitmap's height may be negative.
    const bool cabe = pw < pantalla_w && std::abs(ph) < pantalla_h;
    return escala <= 1.5f && cabe ? TPDAUIEngineElementImageBox::kModoNatural : TPDAUIEngineElementImageBox::kModoAjusta;
}

// An area wider than high is filled by height first, any other by width, and the other side
// follows the picture's ratio. If that side overflows, the fit is redone from it. A 400 by 200
// picture in a 300 by 200 area has ratio 2: the full height would need a width of 400, so the
// result is 300 by 150.
void Ajuste_Imagen_Splash(int pw, int ph, int w, int h, int& ancho, int& alto) {
    ancho = w;
    alto = h;
    ph = std::abs(ph);
    // A picture without size or an area without height gets the whole area, and the divisions
    // below never meet a zero.
    if (pw <= 0 || ph <= 0 || h <= 0) return;
    const float r = static_cast<float>(pw) / static_cast<float>(ph);
    if (h < w) {
        alto = h;
        ancho = static_cast<int>(static_cast<float>(h) * r);
        if (ancho > w) {
            ancho = w;
            alto = static_cast<int>(static_cast<float>(w) / r);
        }
    } else {
        ancho = w;
        alto = static_cast<int>(static_cast<float>(w) / r);
        if (alto > h) {
            alto = h;
            ancho = static_cast<int>(static_cast<float>(h) * r);
        }
    }
}

void TPageSplash::SetBounds(int x, int y, int w, int h) {
    if (image_ && image_->imageBitmap && h > 0) {
        int ancho = 0, alto = 0;
        Ajuste_Imagen_Splash(image_->imageBitmap->Width(), image_->imageBitmap->Height(), w, h, ancho, alto);
        // Equal minimum and maximum pin the box to the fitted size. They are set before the base
        // call so that it already finds the new limits.
        image_->minimumWidth = image_->maximumWidth = ancho;
        image_->minimumHeight = image_->maximumHeight = alto;
    }
    TPDAUIEngineElementPage::SetBounds(x, y, w, h);
}

void TPageSplash::Detach() {
    image_ = nullptr;
    version_ = nullptr;
    status_ = nullptr;
    TPDAUIEngineElementPage::Detach();
}

void TPageSplash::Estado(const DString& texto) {
    if (!status_) return;
    status_->label = texto;
    status_->Invalidate();
}

void TPageSplash::OnCommand(TPDAUIEngineCommand& c) {
    if (c.command == "load") {
        StartTimer();
        c.handled = true;
        return;
    }
    c.handled = false;
}

void TPageSplash::OnTimer() {
    switch (estado_) {
        case kIniciando:
            // A tick while the engine's start-up still runs: its error box is up.
            estado_ = kAbortado;
            app_.RequestExit();
            Close(0);
            return;
        case kNuevo: {
            // Set before InitEngine, so a tick that arrives inside it takes the case above instead
            // of initialising a second time.
            estado_ = kIniciando;
            // The step machine is not re-entered by the ticks a message box lets through.
            StopTimer();
            ms_init_ = engine ? engine->GetElapsedMs() : 0;
            const bool ok = app_.InitEngine();
            if (!ok) {
                Close(0);
                return;
            }
            estado_ = kListo;
            StartTimer();
            break;
        }
        case kListo: {
            // The timer still runs in this step, so the state changes first; a tick during the
            // opening then falls to the default case and cannot open the files twice.
            estado_ = kFicheros;
            ms_ficheros_ = engine ? engine->GetElapsedMs() : 0;
            const int w = engine ? engine->skinSettings.width : 0, h = engine ? engine->skinSettings.height : 0;
            app_.Engine().Carga_AutoOpen1(app_.Linea().c_str(), w, h, app_.ArgInicio());
            Close(1);
            break;
        }
        default:
            return;
    }
    Invalidate();
}
