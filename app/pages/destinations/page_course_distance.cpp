#include "app/pages/destinations/page_course_distance.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/pages/destinations/destinos_comun.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "tracks/ruta.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

DString Texto_De(TPDAUIEngineElement* e) {
    auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(e);
    return t ? t->text : DString();
}

void Pon_Texto_Caja(TPDAUIEngineElement* e, const DString& texto) {
    if (auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(e)) t->text = texto;
}

bool Ultimo_Punto(TElementoGPS* e, TPuntoCoord& p) {
    auto* r = dynamic_cast<TRuta*>(e);
    if (!r || r->Num_Balizas() == 0) return false;
    p = r->GetBaliza(r->Num_Balizas() - 1)->coord;
    return true;
}

}  // namespace

TPageMenuGotoByCourseAndDistance::TPageMenuGotoByCourseAndDistance(TZelnorApp& app, int modo)
    : TPaginaDestinos(app), modo_(modo) {
    name = "pageMenuGotoByCourseAndDistance";
}

TPageMenuGotoByCourseAndDistance::~TPageMenuGotoByCourseAndDistance() = default;

void TPageMenuGotoByCourseAndDistance::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuGotoByCourseAndDistance")) return;
    txtBearing_ = Busca("txtBearing");
    txtDistance_ = Busca("txtDistance");
    chkFixRoute_ = Busca("chkFixRoute");
    btnOk_ = Busca("btnOk");
    btnCancel_ = Busca("btnCancel");
    // Nothing typed yet: OK waits for a bearing and a distance.
    if (btnOk_) btnOk_->enabled = false;
    RaiseCommand("refresh", 0, 0, false);
}

int TPageMenuGotoByCourseAndDistance::Lee_Entero(const DString& texto) {
    DString t = texto;
    t.Trim();
    const char* s = t.c_str();
    if (!*s || !std::isdigit(static_cast<unsigned char>(*s))) return -1;
    errno = 0;
    char* fin = nullptr;
    const long v = std::strtol(s, &fin, 10);
    if (errno || *fin || v > 100000000) return -1;
    return static_cast<int>(v);
}

bool TPageMenuGotoByCourseAndDistance::Inicio(TPuntoCoord& p) {
    if (TElementoGPS* e = app_.Engine().Elemento_Actual()) {
        if (dynamic_cast<TRuta*>(e)) {
            if (Ultimo_Punto(e, p)) return true;
        } else if (Ultimo_Punto(e->GetPadre(), p)) {
            return true;
        }
    }
    TGeoCode aqui;
    if (!app_.Engine().Geocode(aqui, 0)) return false;
    p = aqui.posicion;
    return true;
}

void TPageMenuGotoByCourseAndDistance::OnCommand(TPDAUIEngineCommand& c) {
    const bool resultado = c.handled;
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") return;
    if (t == "refresh") {
        if (btnOk_)
            btnOk_->enabled = Valores_Validos(Lee_Entero(Texto_De(txtBearing_)), Lee_Entero(Texto_De(txtDistance_)));
        Invalidate();
    } else if (t == "setCurrentBearing") {
        double v = 0;
        if (app_.Engine().Campo_Global(kCampoRumbo, v)) {
            DString s;
            s << static_cast<int>(v);
            Pon_Texto_Caja(txtBearing_, s);
        }
        RaiseCommand("refresh", 0, 0, false);
    } else if (t == "setBearingByMap") {
        TPDAUIEngineElementPage* p =
            app_.Factory().Destino(app_, "TPageMenuChooseWithMap", DString(), 3, DString());
        if (!p || !engine) return;
        p->endCommand.command = "setBearingByMapEnd";
        engine->ShowPage(p, nullptr);
    } else if (t == "setBearingByMapEnd") {
        auto* p = dynamic_cast<TPaginaDestinos*>(c.sender);
        if (resultado && p && p->hay_elegido) {
            DString s;
            s << p->rumbo;
            Pon_Texto_Caja(txtBearing_, s);
        }
        RaiseCommand("refresh", 0, 0, false);
    } else if (t == "ok") {
        const int distancia = Lee_Entero(Texto_De(txtDistance_));
        const int rumbo = Lee_Entero(Texto_De(txtBearing_));
        if (!Valores_Validos(rumbo, distancia) || (modo_ != kNavega && modo_ != kElige)) return;
        TPuntoCoord inicio;
        if (!Inicio(inicio)) return;
        TGeoCode destino;
        const double radianes = static_cast<double>(static_cast<float>(rumbo) * static_cast<float>(M_PI / 180.0));
        TPuntoCoord::Desplaza_Rumbo_Distancia(inicio, destino.posicion, radianes, static_cast<double>(distancia));
        Toma_Elegido(destino, modo_ == kNavega);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
