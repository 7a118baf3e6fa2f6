#include "app/pages/destinations/lista_pois.h"

#include "app/pages/destinations/candidatos.h"
#include "app/shell/zelnor_app.h"

namespace {
constexpr int kComandaVerPosicion = 157;
}  // namespace

TPaginaPOIs::TPaginaPOIs(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa)
    : app_(app), resultado_(std::make_unique<TGeoCode>()), titulo_(titulo), modo_(modo), mapa_(mapa) {}

TPaginaPOIs::~TPaginaPOIs() {
    Suelta_Elemento_Actual(app_.Engine(), resultado_.get());
}

void TPaginaPOIs::Lee_Categorias(int flags) {
    TGeoCode vacio;
    Vector<TGeoCode> lugares;
    app_.Engine().GetProximityPOIS(flags, nullptr, 0, vacio, mapa_.c_str(), elementos_, lugares);
    if (elementos_.Num_Elem() > 0) raiz_ = elementos_.Elem(0);
}

void TPaginaPOIs::Empuja(TPDAUIEngineElementPage* pagina, const char* fin) {
    Empuja_Hijo(*this, pagina, fin);
}

void TPaginaPOIs::Termina(int resultado) {
    if (modo_ == kContestaEngine) Contesta_Geocode(app_.Engine(), resultado, *resultado_);
    Close(resultado);
}

void TPaginaPOIs::Toma_Resultado(bool ve_alli) {
    TAppEngine& m = app_.Engine();
    if (ve_alli) {
        m.Moving_Map_Goto_Geocode(*resultado_);
        Termina(1);
    } else if (modo_ == kMuestraEnMapa) {
        m.Pon_Elemento_Actual(resultado_.get());
        app_.ExecuteUICommand(kComandaVerPosicion, nullptr, -1, DString());
    } else {
        Termina(1);
    }
}

void TPaginaPOIs::Cancela() {
    resultado_->tipo_geocode = 3;
    Termina(0);
}
