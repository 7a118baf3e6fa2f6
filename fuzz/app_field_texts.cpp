// The field texts the user controls show: the input's first line is the lane string (field 364),
// the second the position text (field 19) and the rest the text of every other field; they go
// through the lanes control, the data items, the data gadget of the position, the next-info control
// (as its signpost and its next text) and a signpost of its own text on a fake engine seam, painted
// on a headless harness.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/controls/carriles.h"
#include "app/controls/dato_polivalente.h"
#include "app/controls/fabrica_controles.h"
#include "app/controls/gadgets_mapa.h"
#include "app/controls/info_mapa.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "elements/campos/val_campo.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "platform/files.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/ui_harness.h"

namespace {

class TMotorTextos : public TMotorFalso {
  public:
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        const auto i = campos.find(campo);
        if (i == campos.end()) return false;
        v = i->second;
        return true;
    }
    TDibIG* Dib_Carril(char16_t c) override { return c < 0x80 && (c & 1) ? &carril : nullptr; }
    std::map<int, TValCampo> campos;
    TDibIGrasterizable carril;
};

struct TBanco {
    TMotorTextos motor;
    TFabricaGrabadora fabrica;
    std::unique_ptr<TZelnorAppWinCE> app;
    std::unique_ptr<UiHarness> h;
    TPDAUIEngineElementPage* pagina = nullptr;
    bool ok = false;

    TBanco() {
        plat::Set_Carpeta_Programa(QUORV_DIST);
        motor.carril.Crea(32, 24);
        app = std::make_unique<TZelnorAppWinCE>(motor, fabrica, TOpcionesApp());
        h = std::make_unique<UiHarness>(480, 640);
        std::string error;
        if (!h->CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, false, false, error)) {
            std::fprintf(stderr, "app_field_texts: the default skin does not load: %s\n", error.c_str());
            std::abort();
        }
        h->Engine().shuttingDown = 0;
        h->Engine().callbacks.usuario = app.get();
        h->Engine().callbacks.createUserControl = &Crea_Control_Usuario_App;
        pagina = h->MuestraLayout("pageMain");
        ok = pagina != nullptr && pagina->FindElementByName("pageMap", false) != nullptr;
        if (!ok) {
            std::fprintf(stderr, "app_field_texts: the main page has no map frame\n");
            std::abort();
        }
    }
};

TValCampo Texto(const std::string& t, double v) {
    TValCampo r;
    r.SetString(t.c_str());
    r.valor = v;
    r.unidad = static_cast<int>(t.size() % 90);
    r.alarma = t.size() % 3 == 0;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBanco* banco = new TBanco();
    if (!banco->ok) return 0;
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const size_t a = entrada.find('\n');
    const std::string carriles = entrada.substr(0, a);
    const size_t b = a == std::string::npos ? a : entrada.find('\n', a + 1);
    const std::string posicion = a == std::string::npos ? "" : entrada.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string resto = b == std::string::npos ? "" : entrada.substr(b + 1);

    (void)Corta_Carriles(carriles);
    TMotorTextos& m = banco->motor;
    m.campos.clear();
    m.campos[364] = Texto(carriles, 0);
    m.campos[300] = Texto("", static_cast<double>(size % 1200));
    m.campos[19] = Texto(posicion, 0);
    for (const int c : {21, 98, 99, 352, 2103, 12, 308})
        m.campos[c] = Texto(resto, static_cast<double>(static_cast<int>(size % 300) - 100));
    // The signpost text, plain behind a ':' on every other run.
    m.campos[318] = Texto(size % 2 ? ":" + resto : resto, 0);

    // A fresh set of controls each run, made by their tags as a layout makes them.
    TPDAUIEngineElementPage* p = banco->pagina;
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("pageMap", false));
    if (!caja) return 0;
    caja->RemoveAllChildren();
    for (const int campo : {19, 21, 98, 99, 2103}) {
        auto* d = static_cast<TUserControlPolivalentDataItem*>(
            CreateUserControl(*banco->app, "usercontrol/usercontrolPolivalentDataItem"));
        d->campo = campo;
        caja->AddChild(d, nullptr, nullptr);
    }
    caja->AddChild(CreateUserControl(*banco->app, "usercontrol/usercontrolLanes"), nullptr, nullptr);
    caja->AddChild(new TGadgetPolivalentDataItem(*banco->app, 19, 0), nullptr, nullptr);
    auto* siguiente = static_cast<TUserControlMapInfoNext*>(
        CreateUserControl(*banco->app, "usercontrol/usercontrolMapInfoNext"));
    caja->AddChild(siguiente, nullptr, nullptr);
    auto* senyal = CreateUserControl(*banco->app, "usercontrol/usercontrolSignpost");
    senyal->label = resto.c_str();
    caja->AddChild(senyal, nullptr, nullptr);
    p->Relayout();
    p->Invalidate();
    banco->h->Pump();
    // The next info as a paint a second later prepares it: the signpost measured on a context.
    TDibIGrasterizable lienzo;
    lienzo.Crea(480, 64);
    IDC dc;
    dc.BeginPaint(lienzo);
    siguiente->Update(&dc);
    m.campos.erase(318);
    siguiente->Update(&dc);
    dc.EndPaint();
    return 0;
}
