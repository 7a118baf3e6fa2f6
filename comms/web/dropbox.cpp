#include "comms/web/dropbox.h"

#include <cstring>
#include <memory>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"

namespace {

DString Host(const char* clave) {
    DString h = Config_LeeString("Dropbox", clave, "");
    h.Saca_EspaciosTabs_AntesDespues();
    return h;
}

// "https://" and the host of the setting; false when it is empty or names another scheme.
bool Base_URL(const DString& host, DString& url, DString* error) {
    if (host.IsEmpty() || host.strstr("://") >= 0 || std::strpbrk(host.c_str(), "/?#@ \r\n")) {
        if (error) *error = "Error: the Dropbox host is not set";
        return false;
    }
    url = "https://";
    url << host;
    return true;
}

DString Codifica(const char* t) {
    DString d(t ? t : "");
    d.Codifica_String_url(true, true);
    return d;
}

// The request travels to the slow-operation worker in shared ownership: a user who gives up waiting
// returns here while the worker may still be writing into it.
struct TEstadoPeticion {
    TDownloadData peticion;
};
struct TPropiedadPeticion : TObjetoVirtual {
    explicit TPropiedadPeticion(std::shared_ptr<TEstadoPeticion> e) : estado(std::move(e)) {}
    std::shared_ptr<TEstadoPeticion> estado;
};

bool Operacion(void* user, DString& resultado, TMonitorProc* monitor) {
    TEstadoPeticion* e = static_cast<TEstadoPeticion*>(user);
    return Ejecuta_Peticion_HTTP(e->peticion, &resultado, monitor);
}

}  // namespace

TClienteDropbox::TClienteDropbox(const char* clave, const char* secreto)
    : firma_(new TFirmaOAuth(clave, secreto)) {}

TClienteDropbox::~TClienteDropbox() {
    delete firma_;
}

DString TClienteDropbox::Host_API() {
    return Host("Host_API");
}
DString TClienteDropbox::Host_Contenido() {
    return Host("Host_Contenido");
}

template <class F>
bool TClienteDropbox::Con_Reintento(F&& intento, DString* error) {
    if (intento()) return true;
    if (error->strstr("403") < 0) return false;
    *error = "";
    return intento();
}

bool TClienteDropbox::Ejecuta(TDownloadData& pet, CJSON& raiz, const char* metodo, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    // The parameters travel in the header; the address keeps only the request's own query.
    pet.cabeceras = firma_->Cabecera_Autorizacion(pet.url, metodo);
    while (!pet.url.IsEmpty() && (pet.url.Ultimo_Caracter() == '?' || pet.url.Ultimo_Caracter() == '&'))
        pet.url.Elimina_Ultimo();
    auto estado = std::make_shared<TEstadoPeticion>();
    estado->peticion = pet;
    DString mensaje = pet.descarga ? Texto_Idioma("DuvidAZI", 221) : Texto_Idioma("Menu", 4);
    DString titulo = Texto_Idioma("DuvidAZI", 1);
    TDatosProcesoLento d;
    d.operacion = &Operacion;
    d.user = estado.get();
    d.mensaje = mensaje.c_str();
    d.caption = titulo.c_str();
    d.en_hilo = true;
    d.objeto = new TPropiedadPeticion(estado);
    bool ok = Ejecuta_Proceso_Lento_Ex(d);
    DString resultado = d.resultado;
    // An abandoned worker still owns the request; its answer is not read then.
    if (estado.use_count() == 1) {
        pet.respuesta = estado->peticion.respuesta;
        pet.tipo_contenido = estado->peticion.tipo_contenido;
    }
    *error = resultado;
    raiz.Libera();
    raiz.Parse(pet.respuesta);
    DString e = raiz.Texto_Miembro("error");
    if (!e.IsEmpty()) {
        *error = e;
        return false;
    }
    return ok;
}

bool TClienteDropbox::Obten_Token(const char* email, const char* password, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    DString base;
    if (!Base_URL(Host_API(), base, error)) return false;
    return Con_Reintento(
        [&]() -> bool {
            TDownloadData pet;
            pet.url = base;
            pet.url << "/0/token?";
            pet.descarga = 0;
            pet.campos = "email=";
            pet.campos << Codifica(email) << "&password=" << Codifica(password);
            CJSON raiz;
            if (!Ejecuta(pet, raiz, "POST", error)) return false;
            DString token = raiz.Texto_Miembro("token");
            DString secreto = raiz.Texto_Miembro("secret");
            if (token.IsEmpty() || secreto.IsEmpty()) return false;
            firma_->Pon_Token(token.c_str(), secreto.c_str());
            return true;
        },
        error);
}

bool TClienteDropbox::Lee_Metadatos(TEntradaDropbox& en, const CJSON& o, int nivel) {
    en.thumbExists = o.Es_Verdadero("thumb_exists");
    en.bytes = o.Entero64_Miembro("bytes");
    en.path = o.Texto_Miembro("path");
    en.isDir = o.Es_Verdadero("is_dir");
    en.size = o.Texto_Miembro("size");
    en.root = o.Texto_Miembro("root");
    en.modified = o.Texto_Miembro("modified");
    en.hash = o.Texto_Miembro("hash");
    en.icon = o.Texto_Miembro("icon");
    en.mimeType = o.Texto_Miembro("mime_type");
    CJSON* lista = o.Busca_Miembro("contents");
    int n = lista ? lista->Num_Elementos() : 0;
    if (n < 1) return true;
    if (nivel >= kMaxNivelMetadatos) return false;
    delete en.contents;
    en.contents = new VectorP<TEntradaDropbox>(n, 5, true);
    bool ok = true;
    for (CJSON* item = lista->child; item; item = item->next) {
        TEntradaDropbox* hijo = en.contents->Anyade_Nuevo();
        ok = Lee_Metadatos(*hijo, *item, nivel + 1) && ok;
    }
    return ok;
}

bool TClienteDropbox::Obten_Metadatos(const char* ruta, TEntradaDropbox& entrada, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    DString base;
    if (!Base_URL(Host_API(), base, error)) return false;
    return Con_Reintento(
        [&]() -> bool {
            TDownloadData pet;
            pet.url = base;
            pet.url << "/0/metadata/dropbox" << Codifica(ruta) << "?";
            CJSON raiz;
            if (!Ejecuta(pet, raiz, "GET", error)) return false;
            if (!Lee_Metadatos(entrada, raiz)) {
                *error = "Error: the metadata answer is nested too deep";
                return false;
            }
            return true;
        },
        error);
}

bool TClienteDropbox::Descarga_Fichero(const char* ruta, const char* fichero, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    DString base;
    if (!Base_URL(Host_Contenido(), base, error)) return false;
    return Con_Reintento(
        [&]() -> bool {
            TDownloadData pet;
            pet.url = base;
            pet.url << "/0/files/dropbox" << Codifica(ruta) << "?";
            pet.fichero = fichero;
            CJSON raiz;
            return Ejecuta(pet, raiz, "GET", error);
        },
        error);
}

bool TClienteDropbox::Sube_Fichero(const char* fichero, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    {
        TFicheroKVX f;
        if (!fichero || !f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO, nullptr) || f.FileSize64() == 0) {
            *error = "Empty file";
            return false;
        }
    }
    DString base;
    if (!Base_URL(Host_Contenido(), base, error)) return false;
    TStringNomFitx nombre(fichero);
    return Con_Reintento(
        [&]() -> bool {
            TDownloadData pet;
            pet.url = base;
            pet.url << "/0/files/dropbox/?file=" << Codifica(nombre.nom_fitx_ext()) << "&";
            pet.descarga = 0;
            pet.fichero = fichero;
            pet.campo_fichero = "file";
            CJSON raiz;
            return Ejecuta(pet, raiz, "POST", error);
        },
        error);
}
