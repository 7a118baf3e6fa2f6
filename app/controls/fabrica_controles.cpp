/*
 * Maps a layout tag to a newly allocated control by searching one table of tags and creation
 * functions. The callback form checks its untyped application pointer for null and passes on to
 * the typed one, which does the search.
 */
#include "app/controls/fabrica_controles.h"

#include <cstring>

#include "app/controls/brujula.h"
#include "app/controls/carriles.h"
#include "app/controls/controles_basicos.h"
#include "app/controls/dato_polivalente.h"
#include "app/controls/escala_mapa.h"
#include "app/controls/grafica.h"
#include "app/controls/info_mapa.h"
#include "app/controls/radares.h"
#include "app/shell/zelnor_app.h"

namespace {

// Gives classes built from the application alone a common function signature, so that their
// addresses fit the table. The object comes from new and no pointer to it is kept here.
template <class T>
TPDAUIEngineElement* Crea(TZelnorApp& app) {
    return new T(app);
}

// The graph is built with further constructor arguments, which the template does not pass.
TPDAUIEngineElement* Crea_Grafica(TZelnorApp& app) {
    return new TUserControlGraph(app, TUserControlGraph::kAutomatico, nullptr, 1);
}

// Tags are compared whole and with case, so usercontrolVelocity does not catch
// usercontrolVelocityBig and the rows can stand in any order.
const struct {
    const char* tag;
    TPDAUIEngineElement* (*crea)(TZelnorApp&);
} kControles[] = {
    {"usercontrol/usercontrolBattery", &Crea<TUserControlBattery>},
    {"usercontrol/usercontrolVelocity", &Crea<TUserControlVelocity>},
    {"usercontrol/usercontrolVelocityBig", &Crea<TUserControlVelocityBig>},
    {"usercontrol/usercontrolMaxVelocity", &Crea<TUserControlMaxVelocity>},
    {"usercontrol/usercontrolPolivalentDataItem", &Crea<TUserControlPolivalentDataItem>},
    {"usercontrol/usercontrolLanes", &Crea<TUserControlLanes>},
    {"usercontrol/usercontrolSatellites", &Crea<TUserControlSatellites>},
    {"usercontrol/usercontrolCompass", &Crea<TUserControlCompass>},
    {"usercontrol/usercontrolMapScale", &Crea<TUserControlMapScale>},
    {"usercontrol/usercontrolMapStatus", &Crea<TUserControlMapStatus>},
    {"usercontrol/usercontrolMapScaleOrStatus", &Crea<TUserControlMapScaleOrStatus>},
    {"usercontrol/usercontrolSignpost", &Crea<TUserControlSignpost>},
    {"usercontrol/usercontrolMapInfoCurrent", &Crea<TUserControlMapInfoCurrent>},
    {"usercontrol/usercontrolMapInfoNext", &Crea<TUserControlMapInfoNext>},
    {"usercontrol/usercontrolDistNextRadar", &Crea<TUserControlDistNextRadar>},
    {"usercontrol/usercontrolRadarBar", &Crea<TUserControlRadarBar>},
    {"usercontrol/usercontrolGraph", &Crea_Grafica},
};

}  // namespace

TPDAUIEngineElement* CreateUserControl(TZelnorApp& app, const char* tag) {
    if (!tag) return nullptr;
    for (const auto& c : kControles)
        if (std::strcmp(c.tag, tag) == 0) return c.crea(app);
    return nullptr;
}

// The cast is unchecked: usuario has to be the address of a TZelnorApp itself.
TPDAUIEngineElement* Crea_Control_Usuario_App(void* usuario, const char* tag) {
    return usuario ? CreateUserControl(*static_cast<TZelnorApp*>(usuario), tag) : nullptr;
}
