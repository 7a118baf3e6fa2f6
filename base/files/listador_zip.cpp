#include "base/files/listador_zip.h"

#include "base/files/fitx_utils.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"

namespace {

// One pass over an archive's directory. The first entry is read on opening, so that an archive
// that cannot be read gives no listing at all.
class TListadoZip : public TListadoArchivo {
  public:
    explicit TListadoZip(const char* archivo) : archivo_(archivo) {}
    bool Abre() {
        hay_ = Lista_Entrada_Zip(archivo_.c_str(), indice_, entrada_, carpeta_);
        return hay_ || Es_Archivo_Zip(archivo_.c_str());
    }
    bool Siguiente(DString& entrada, bool& es_carpeta) override {
        if (!hay_) return false;
        entrada = entrada_;
        es_carpeta = carpeta_;
        hay_ = Lista_Entrada_Zip(archivo_.c_str(), indice_, entrada_, carpeta_);
        return true;
    }

  private:
    DString archivo_;
    int indice_ = 0;
    DString entrada_;
    bool carpeta_ = false;
    bool hay_ = false;
};

class TListadorZip : public TListadorArchivos {
  public:
    bool Existe_En_Zip(const TStringNomFitx& nombre) override { return ::Existe_En_Zip(nombre.nom_total()); }
    bool Lista_Zip(const TStringNomFitx& archivo, Vector<DString>& lista) override {
        return ::Lista_Zip(archivo.nom_total(), lista);
    }
    TListadoArchivo* Abre_Listado(const TStringNomFitx& archivo) override {
        auto* l = new TListadoZip(archivo.nom_total());
        if (!l->Abre()) {
            delete l;
            return nullptr;
        }
        return l;
    }
};

TListadorZip g_listador;

}  // namespace

TListadorArchivos* Listador_Zip() { return &g_listador; }
