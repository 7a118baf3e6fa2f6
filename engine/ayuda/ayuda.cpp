#include "engine/ayuda/ayuda.h"

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "engine/dispositivo/pocket_sh.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/escritorio.h"
#include "settings/lang/idioma_gps.h"

namespace {

constexpr int kIdiomaEspanyol = 1;
constexpr int kIdiomaCatalan = 8;

int Idioma_Actual() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d ? d->Idioma() : Config_LeeInt("General", "num_idioma", -1);
}

TStringNomFitx Pagina(const char* idioma) {
    DString programa;
    TStringNomFitx::Obten_Path_Modulo(programa);
    TStringNomFitx carpeta(programa);
    carpeta.cd("help", false);
    DString nombre("zelnorhelp_");
    nombre << idioma << ".htm";
    TStringNomFitx f;
    f.Set_Path_y_Fitx(carpeta.nom_total(), nombre.c_str());
    return f;
}

}  // namespace

TStringNomFitx Fichero_Ayuda() {
    const int idioma = Idioma_Actual();
    TStringNomFitx f = Pagina(idioma == kIdiomaCatalan ? "es" : Nom_Curt_Idioma_Actual());
    if (!TFitxUtils::Verifica_Existencia_Archivo(f) && idioma != kIdiomaEspanyol) f = Pagina("en");
    return f;
}

bool Abre_Ayuda() {
    const TStringNomFitx f = Fichero_Ayuda();
    if (TFitxUtils::Verifica_Existencia_Archivo(f) && plat::Abre_Documento(f.Nombre_Sistema())) return true;
    MessageBox_Char(Ventana_Dialogos_Engine(), Texto_Idioma(SECCION_DUVIDAZI, 233).c_str(),
                    Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
    return false;
}
