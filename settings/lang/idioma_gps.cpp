#include "settings/lang/idioma_gps.h"

#include <cstring>
#include <memory>

#include "base/files/fichero_kvx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"

namespace {
constexpr int kCodigoErrorIdioma = 34001;
}

TIdiomaDefGPS::TIdiomaDefGPS(const char* fichero) : TIdiomaDef(fichero) {}

TIdiomaDefGPS::~TIdiomaDefGPS() {
    Fin();
}

bool TIdiomaDefGPS::Init2(int idioma, DString& error, int, int) {
    std::lock_guard<std::recursive_mutex> l(Lock_Escritura());
    TIdiomaDef::Init2(idioma, error, kPrimario, kSecundario);
    if (!Loaded()) {
        TIdiomaSeccion* s[kNumSeccionesGPS] = {
            &seccion_A, &seccion_B, &seccion_C, &seccion_D, &seccion_E, &seccion_F, &seccion_G,
            &seccion_H, &seccion_I, &seccion_J, &seccion_K, &seccion_L, &seccion_M, &seccion_N,
            &seccion_O, &seccion_P, &seccion_Q, &seccion_R, &seccion_S, &seccion_T, &seccion_U,
            &seccion_V, &seccion_W, &seccion_X, &seccion_Y, &seccion_Z};
        for (TIdiomaSeccion* x : s) secciones_Anyade(*x);
    }
    DString mascara = Config_LeeString("General", "ActivatedLanguages", kMascaraDefecto);
    bool ok = Lee(error, true);
    if (!ok && !textos_leidos_) {
        Descarta();
        return false;
    }
    seccion_B.SetCodepage(GetCodepageGlobal());
    seccion_A.Activa_Idiomas(mascara.c_str());
    Publica();
    // idioma-lineas: DuvidAZI 1, DuvidAZI 20, DuvidAZI 50-51
    // The base file class builds its not-found and write-error texts from these two lines; it only
    // replaces their "%s", so a translated line is never used as a printf format.
    TFicheroKVX::SetErrMsgs(seccion_E[50].c_str(), seccion_E[51].c_str());
    return ok;
}

bool TIdiomaDefGPS::Lee(DString& error, bool) {
    std::lock_guard<std::recursive_mutex> l(Lock_Escritura());
    seccion_A.codepage_forzada = codepage_textos_;
    bool ok = TIdiomaDef::Lee(error, true);
    if (ok || textos_leidos_) seccion_E.Modifica_Linea(1, kProducto);
    if (ok) {
        // The new storage is published as it is, so the pointer stays valid for good.
        TBloqueLineas& e = seccion_E.Escritura();
        seccion_E.Set_Texto20(e.lineas.size() > 20 ? e.lineas[20].d_str().c_str() : "");
    }
    if (!ok) {
        // Reading errors go to the engine log as well as to the caller.
        DString m("Language file: ");
        m << error;
        RegistraComun(m.c_str(), true);
    }
    return ok;
}

namespace {
const char* Codigo_Idioma(int idioma) {
    static const char* const kCodigos[] = {"en", "es", "fr", "it", "de", "ja", "pt", "pl", "ca",
                                           "ar", "eu", "zh", "tk", "fi", "he", "gl", "hu"};
    if (idioma < 0) idioma = Config_LeeInt("General", "num_idioma", -1);
    if (idioma < 0 || idioma >= static_cast<int>(sizeof(kCodigos) / sizeof(kCodigos[0]))) return "en";
    return kCodigos[idioma];
}
}  // namespace

const char* TIdiomaDefGPS::NomCurtIdioma2(int idioma) {
    return Codigo_Idioma(idioma);
}

const char* Nom_Curt_Idioma_Actual() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d ? d->NomCurtIdioma2(d->Idioma()) : Codigo_Idioma(-1);
}

void TIdiomaDefGPS::Revisa_Macros(TMacrosIdiomaDef& macros) {
    macros.Pon_Macro("%VUELO%", "track");
    macros.Pon_Macro("%VUELOS%", "tracks");
}

void TIdiomaDefGPS::Error_Idioma(const char* mensaje) {
    Avisa_Error_Global(kCodigoErrorIdioma, mensaje, 1);
    // Also logged and, the first time in a run, shown through the interface's hook.
    TIdiomaDef::Error_Idioma(mensaje);
}

// ---- the process's definition -------------------------------------------------------------------

namespace {

std::atomic<TIdiomaDefGPS*> g_idioma{nullptr};

// Texto_Idioma of the base library, answered by section title.
class TServiciosIdiomaGPS : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        TIdiomaDefGPS* d = g_idioma.load();
        TIdiomaSeccion* s = d ? d->Busca_Seccion(seccion) : nullptr;
        if (!s) {
            if (d) {
                DString m("Error in IDIOMA.DEF. ");
                m << (seccion ? seccion : "") << ' ' << linea;
                d->Error_Idioma(m.c_str());
            }
            return DString("_???_");
        }
        return (*s)[linea];
    }
};

TServiciosIdiomaGPS g_servicios;

}  // namespace

bool Inicia_Idioma_GPS(DString& error, const char* fichero, int codepage_textos) {
    Libera_Idioma_GPS();
    auto d = std::make_unique<TIdiomaDefGPS>(fichero);
    d->Set_Codepage_Textos(codepage_textos);
    int n = Config_LeeInt("General", "num_idioma", -1);
    if (n < 0) n = 0;
    if (!d->Init2(n, error)) {
        // Texts read but their cache left unwritten: the program runs on the texts, the reason logged.
        if (!d->Textos_Leidos()) return false;
        RegistraComun(error.c_str(), true);
        error = "";
    }
    g_idioma.store(d.release());
    SetServiciosIdioma(&g_servicios);
    return true;
}

void Libera_Idioma_GPS() {
    TIdiomaDefGPS* d = g_idioma.exchange(nullptr);
    if (!d) return;
    SetServiciosIdioma(nullptr);
    TFicheroKVX::SetErrMsgs(nullptr, nullptr);
    delete d;
}

TIdiomaDefGPS* IdiomaGPS() {
    return g_idioma.load();
}

const DString& Linea_Idioma(char letra, int linea) {
    static const DString falta("_???_");
    TIdiomaDefGPS* d = g_idioma.load();
    TIdiomaSeccion* s = d ? d->Seccion_Letra(letra) : nullptr;
    return s ? (*s)[linea] : falta;
}
