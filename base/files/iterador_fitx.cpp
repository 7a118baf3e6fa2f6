#include "base/files/iterador_fitx.h"

#include <cstring>

#include "base/files/fichero_kvx_base.h"
#include "base/files/fitx_utils.h"

namespace {

// The text of the name up to its last separator, that separator included.
DString Carpeta_Con_Separador(const TStringNomFitx& n) {
    const char* s = n.nom_total();
    const char* hoja = n.nom_fitx_ext();
    DString r;
    if (hoja > s) r.strncpy(s, static_cast<int>(hoja - s));
    return r;
}

}  // namespace

TIteradorFitx::TIteradorFitx(const TStringNomFitx& patron) : patron_(patron), base_(patron) {
    patron_.Arregla_dir_carac();
    if (TFitxUtils::Es_Miembro_Zip(patron_)) {
        TStringNomFitx archivo(patron_.MainFile());
        // A folder that merely ends in ".zip" is searched as a folder.
        if (std::strchr(patron_.nom_total(), '!') || !plat::Es_Carpeta(archivo.Nombre_Sistema().c_str())) {
            modo_ = 1;
            // The archive keeps its name as given; only the member part is device-style.
            archivo_.Set_nom_total(base_.MainFile());
            patron_miembro_ = patron_.SubFile();
        }
    }
}

TIteradorFitx::~TIteradorFitx() = default;

bool TIteradorFitx::Siguiente() {
    if (modo_ != 0) return modo_ == 1 && Paso_Archivo();
    for (;;) {
        bool oculto = false;
        if (!Paso_Carpeta(oculto)) return false;
        if (Con_Ocultos || !oculto) return true;
    }
}

bool TIteradorFitx::Paso_Carpeta(bool& oculto) {
    if (acabado_) return false;
    if (!buscando_) {
        buscando_ = true;
        hoja_patron_ = Nombre_Sistema(DString(base_.nom_fitx_ext()));
        DString carpeta = base_.npath();
        if (carpeta.IsEmpty() && Carpeta_Con_Separador(base_).strlen() == 1)
            carpeta = Carpeta_Con_Separador(base_);
        std::string host = carpeta.IsEmpty() ? std::string(".") : Nombre_Sistema(carpeta);
        if (hoja_patron_.empty() || !plat::Lista_Carpeta(host.c_str(), entradas_)) {
            acabado_ = true;
            return false;
        }
        siguiente_ = 0;
    }
    while (siguiente_ < entradas_.size()) {
        const plat::TEntradaCarpeta& e = entradas_[siguiente_++];
        if (!plat::Coincide_Patron(hoja_patron_.c_str(), e.nombre.c_str())) continue;
        Fitx_Actual.Set_nom_total(Carpeta_Con_Separador(base_) + Nombre_De_Sistema(e.nombre));
        Es_Carpeta = e.atributos.carpeta;
        Es_Enlace = e.atributos.enlace;
        Tamanyo = Es_Carpeta ? 0 : static_cast<uint32_t>(e.atributos.tamano & 0xFFFFFFFFu);
        if (Con_Fecha && !Fitx_Actual.Obten_Fecha(Fecha)) Fecha.Set_Nulo();
        oculto = e.atributos.oculto;
        return true;
    }
    // The search is over: its entries go.
    entradas_.clear();
    entradas_.shrink_to_fit();
    acabado_ = true;
    return false;
}

bool TIteradorFitx::Paso_Archivo() {
    if (!listado_) {
        TListadorArchivos* l = TFitxUtils::GetListadorArchivos();
        listado_.reset(l ? l->Abre_Listado(archivo_) : nullptr);
        if (!listado_) {
            modo_ = 2;
            return false;
        }
    }
    DString entrada;
    bool carpeta = false;
    while (listado_->Siguiente(entrada, carpeta)) {
        TStringNomFitx miembro(entrada);
        miembro.Arregla_dir_carac();
        if (!Verifica_Pertenencia_Windcards(patron_miembro_, miembro.d_str())) continue;
        DString n(archivo_.d_str());
        n << "!\\" << miembro.d_str();
        Fitx_Actual.Set_nom_total(n);
        Es_Carpeta = carpeta;
        Es_Enlace = false;
        Tamanyo = 0;
        return true;
    }
    listado_.reset();
    modo_ = 2;
    return false;
}
