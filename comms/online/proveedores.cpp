#include "comms/online/proveedores.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/servidores_online.h"
#include "comms/online/visor_online.h"
#include "comms/web/cliente_http.h"
#include "comms/web/dropbox.h"
#include "comms/web/dropbox_config.h"
#include "comms/web/json.h"
#include "elements/ficheros/registro_formatos.h"
#include "geodesy/rect_coord.h"
#include "settings/config/config.h"
#include "settings/menus/version_programa.h"

namespace {

constexpr int kComandaLoginServicio = 545;
constexpr int kTipoFicheroMapa = 8;

DString Codifica(const char* t) {
    DString c(t ? t : "");
    c.Codifica_String_url(true, true);
    return c;
}

// The array of a list answer: root, then the two members.
const CJSON* Lista(const CJSON* raiz, const char* a, const char* b) {
    const CJSON* x = raiz ? raiz->Busca_Miembro(a) : nullptr;
    return x ? x->Busca_Miembro(b) : nullptr;
}

// The last part of a Dropbox path.
DString Ultima_Parte(const DString& ruta) {
    const std::string r = ruta.c_str();
    const size_t barra = r.find_last_of('/');
    return DString((barra == std::string::npos ? r : r.substr(barra + 1)).c_str());
}

// One row per item with an id and a name.
void Anyade_Filas(const CJSON* items, int32_t tipo, VectorP<TElementoGPS>& lista) {
    if (!items) return;
    for (int i = 0; i < items->Num_Elementos(); ++i) {
        const CJSON* o = items->Elemento(i);
        if (!o) continue;
        const DString id = o->Texto_Miembro("Id");
        const DString titulo = o->Texto_Miembro("Name");
        if (id.IsEmpty() || titulo.IsEmpty()) continue;
        lista.Inserta(new TListElement(id.c_str(), tipo, titulo.c_str(), o->Texto_Miembro("Image").c_str()));
    }
}

bool Ejecuta(void* user, DString& resultado, TMonitorProc* monitor) {
    return Ejecuta_Peticion_HTTP(*static_cast<TDownloadData*>(user), &resultado, monitor);
}

void Anota(const DString& linea) {
    RegistraComun(Enmascara_Pwd(linea.c_str()).c_str(), true);
}

}  // namespace

DString Enmascara_Pwd(const char* texto) {
    std::string s = texto ? texto : "";
    for (size_t i = s.find("/pwd="); i != std::string::npos; i = s.find("/pwd=", i + 5)) {
        const size_t v = i + 5;
        size_t f = s.find(' ', v);
        if (f == std::string::npos) f = s.size();
        s.replace(v, f - v, "***");
    }
    return DString(s.c_str());
}

DString Codifica_Pwd(const DString& pwd) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (const char* c = pwd.c_str(); *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || std::strchr("-._~/", u)) {
            r += static_cast<char>(u);
        } else {
            r += '%';
            r += kHex[u >> 4];
            r += kHex[u & 0xF];
        }
    }
    return DString(r.c_str());
}

DString Decodifica_Pwd(const DString& codificado) {
    auto valor = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        return -1;
    };
    const std::string t = codificado.c_str();
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 2 < t.size() && valor(t[i + 1]) >= 0 && valor(t[i + 2]) >= 0) {
            const char c = static_cast<char>(valor(t[i + 1]) * 16 + valor(t[i + 2]));
            // A NUL would cut the password short: it stays as written.
            if (c != 0) {
                r += c;
                i += 2;
                continue;
            }
        }
        r += t[i];
    }
    return DString(r.c_str());
}

bool Es_Nombre_Simple(const char* nombre) {
    if (!nombre || !*nombre || std::strcmp(nombre, ".") == 0 || std::strcmp(nombre, "..") == 0) return false;
    for (const char* p = nombre; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

bool Es_URL_Web(const char* url) {
    return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0) &&
           std::strchr(url, ' ') == nullptr;
}

// ---- requests -------------------------------------------------------------------------------

DString DownloadRemoteData::SetUrlParams() const {
    DString p("version=");
    p << kVersionPrograma << "&Device_product=Zelnor&lang=" << Config_LeeInt("General", "num_idioma", -1);
    p << Parametros_Rect_Visible(visor_);
    return p;
}

bool DownloadRemoteData::GetResponse(TDownloadData& peticion, DString& error) {
    peticion.url << SetUrlParams();
    const DString caption = Texto_Idioma(SECCION_MENU, 218);
    const DString mensaje = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString resultado;
    if (!Ejecuta_Proceso_Lento(&Ejecuta, &peticion, resultado, mensaje.c_str(), caption.c_str(), true)) {
        error = resultado;
        return false;
    }
    if (peticion.respuesta.strncmp("ERROR=", 6) == 0) {
        error = peticion.respuesta.SubString(6);
        return false;
    }
    return true;
}

void DownloadRemoteData::AddExtraproviders() {
    if (!proveedores_) proveedores_ = std::make_shared<CJSON>();
    CJSON& raiz = *proveedores_;
    if (raiz.kind != CJSON::Objeto) {
        proveedores_ = std::make_shared<CJSON>();
        proveedores_->kind = CJSON::Objeto;
    }
    CJSON* lista = proveedores_->Busca_Miembro("DownloadDataProviders");
    if (!lista || lista->kind != CJSON::Objeto) {
        lista = CJSON::Crea_Objeto();
        proveedores_->Anade_Miembro("DownloadDataProviders", lista);
    }
    CJSON* proveedores = lista->Busca_Miembro("Providers");
    if (!proveedores || proveedores->kind != CJSON::Array) {
        proveedores = CJSON::Crea_Array();
        lista->Anade_Miembro("Providers", proveedores);
    }
    CJSON* d = CJSON::Crea_Objeto();
    d->Anade_Texto("Name", kProveedorDropbox);
    d->Anade_Texto("Id", kProveedorDropbox);
    d->Anade_Texto("Image", Config_LeeString("Internet", "Dropbox_Badge", "").c_str());
    d->Anade_Texto("Data", "files");
    d->Anade_Verdadero("ExtraProvider");
    proveedores->Anade_Elemento(d);
}

bool DownloadRemoteData::Lee_Proveedores(const DString& respuesta) {
    auto arbol = std::make_shared<CJSON>();
    const bool ok = arbol->Parse(respuesta);
    proveedores_ = ok ? arbol : nullptr;
    AddExtraproviders();
    return ok;
}

bool DownloadRemoteData::DownloadDataProviders(DString& error) {
    if (proveedores_) return true;
    TServidorOnline servidor;
    bool ok = Servidor_Web(servidor, &error);
    TDownloadData peticion;
    if (ok) {
        peticion.url = servidor.URL("/downloaddata/providers.php?");
        ok = GetResponse(peticion, error);
    }
    if (ok) return Lee_Proveedores(peticion.respuesta);
    AddExtraproviders();
    return false;
}

bool DownloadRemoteData::GetDataProviders(VectorP<TElementoGPS>& lista, DString& error) {
    lista.Vacia();
    // A failed list is told once; the next call shows what it holds (Dropbox at least).
    if (!DownloadDataProviders(error)) return false;
    Anyade_Filas(Lista(proveedores_.get(), "DownloadDataProviders", "Providers"), TListElement::kProveedor,
                 lista);
    if (lista.Num_Elem() == 0) {
        error = "No providers found";
        return false;
    }
    return true;
}

bool DownloadRemoteData::GetProviderType(const char* proveedor, bool& extra, DString& error) {
    extra = false;
    DownloadDataProviders(error);
    if (const CJSON* p = Lista(proveedores_.get(), "DownloadDataProviders", "Providers"))
        for (int i = 0; i < p->Num_Elementos(); ++i) {
            const CJSON* o = p->Elemento(i);
            if (!o || !(o->Texto_Miembro("Id") == (proveedor ? proveedor : ""))) continue;
            extra = o->Es_Verdadero("ExtraProvider");
            return true;
        }
    return false;
}

// ---- results --------------------------------------------------------------------------------

bool DownloadRemoteData::Lee_Resultados(const DString& respuesta) {
    auto arbol = std::make_shared<CJSON>();
    const bool ok = arbol->Parse(respuesta);
    resultados_ = ok ? arbol : nullptr;
    return ok;
}

const CJSON* DownloadRemoteData::Resultado(const char* id) const {
    if (const CJSON* r = Lista(resultados_.get(), "DownloadDataRestults", "Results"))
        for (int i = 0; i < r->Num_Elementos(); ++i) {
            const CJSON* o = r->Elemento(i);
            if (o && o->Texto_Miembro("Id") == (id ? id : "")) return o;
        }
    return nullptr;
}

bool DownloadRemoteData::GetSearchData(VectorP<TElementoGPS>& lista, DString& error) {
    lista.Vacia();
    Anyade_Filas(Lista(resultados_.get(), "DownloadDataRestults", "Results"), TListElement::kResultado,
                 lista);
    if (lista.Num_Elem() > 0) return true;
    error = "No result with the providers params";
    return false;
}

bool DownloadRemoteData::GetDataFromProvider(const char* proveedor, const char* detalle,
                                             VectorP<TElementoGPS>& lista, bool& flag, DString& error,
                                             const char* comando) {
    flag = false;
    bool extra = false;
    if (!GetProviderType(proveedor, extra, error)) return false;
    if (extra) return DownloadDataFromExtraProvider(detalle, lista, error, comando);
    TServidorOnline servidor;
    if (!Servidor_Web(servidor, &error)) return false;
    TDownloadData peticion;
    peticion.url = servidor.URL("/downloaddata/data.php?");
    peticion.url << "providerId=" << Codifica(proveedor) << "&providerDetailId=%20" << Codifica(detalle)
                 << "&";
    if (!GetResponse(peticion, error)) return false;
    const bool ok = Lee_Resultados(peticion.respuesta);
    DString ignorado;
    GetSearchData(lista, ignorado);
    return ok;
}

bool DownloadRemoteData::GetDataDetails(const char* proveedor, const char* resultado, DString& titulo,
                                        DString& texto, DString& error) {
    bool extra = false;
    if (!GetProviderType(proveedor, extra, error)) return false;
    if (extra) return GetDataDetailsFromExtraProvider(resultado, titulo, texto, error);
    const CJSON* o = Resultado(resultado);
    if (!o) return false;
    titulo = o->Texto_Miembro("Name");
    texto = o->Texto_Miembro("Description");
    if (const CJSON* d = o->Busca_Miembro("Details"))
        for (int i = 0; i < d->Num_Elementos(); ++i) {
            const CJSON* e = d->Elemento(i);
            if (!e) continue;
            DString valor = e->Texto_Miembro("Value");
            if (valor.IsEmpty()) {
                const CJSON* v = e->Busca_Miembro("Value");
                if (v && v->kind == CJSON::Numero) {
                    valor = "";
                    if (v->real == static_cast<double>(v->integer64))
                        valor << v->integer64;
                    else
                        valor << v->real;
                }
            }
            texto << "\r\n" << e->Texto_Miembro("Name") << ":" << valor;
        }
    return true;
}

bool DownloadRemoteData::Fichero_Resultado(const char* resultado, DString& url, DString& fichero,
                                           DString& error) {
    const CJSON* o = Resultado(resultado);
    if (!o) {
        error = "Error: no such result";
        return false;
    }
    url = o->Texto_Miembro("Url");
    const DString nombre = o->Texto_Miembro("File");
    if (!Es_URL_Web(url.c_str())) {
        error = "Error: the result's address is not http or https";
        return false;
    }
    if (!Es_Nombre_Simple(nombre.c_str())) {
        error = "Error: the result's file is not a bare file name";
        return false;
    }
    TConfig* c = Config();
    const DString carpeta = !c                                      ? DString()
                            : o->Texto_Miembro("FileType") == "Map" ? c->Dir_Mapas(0)
                                                                    : c->Dir_Datos(0);
    if (carpeta.IsEmpty()) {
        error = "Error: no folder for the result";
        return false;
    }
    TStringNomFitx f;
    f.Set_Path_y_Fitx(carpeta.c_str(), nombre.c_str());
    fichero = f.nom_total();
    return true;
}

bool DownloadRemoteData::DownloadFile(const char* proveedor, const char* resultado, DString& error) {
    bool extra = false;
    if (!GetProviderType(proveedor, extra, error)) return false;
    if (extra) return DownloadFileFromExtraProvider(resultado, error);
    TDownloadData peticion;
    if (!Fichero_Resultado(resultado, peticion.url, peticion.fichero, error)) return false;
    peticion.url << (peticion.url.strchr('?') >= 0 ? "&" : "?");
    return GetResponse(peticion, error);
}

// ---- Dropbox --------------------------------------------------------------------------------

bool DownloadRemoteData::DownloadDataFromExtraProvider(const char* detalle, VectorP<TElementoGPS>& lista,
                                                       DString& error, const char* comando) {
    if (!visor_) return false;
    if (!visor_->Cliente_Dropbox()) {
        const DString orden(comando ? comando : "");
        DString pwd;
        const int i = orden.strstr("/pwd=");
        const bool con_pwd = i >= 0;
        if (con_pwd) {
            pwd = Decodifica_Pwd(orden.GetParam("/pwd=", " "));
        } else if (TConfig* c = Config()) {
            pwd = c->DropBoxPass.Valor();
        }
        const DString usuario = Config_LeeString("General", "DropBoxUser", "");
        TClienteDropbox* cliente = Crea_Cliente_Dropbox(Config(), &error);
        if (!cliente || !cliente->Obten_Token(usuario.c_str(), pwd.c_str(), &error)) {
            delete cliente;
            DString m("Dropbox login failed: ");
            m << error << " " << orden;
            Anota(m);
            DString t("/service=Dropbox /UICommand=updateProviderData:#@#");
            if (con_pwd) t << " /msg={H548}!@";
            visor_->Avisa_EjecutaComanda(kComandaLoginServicio, t.c_str());
            return false;
        }
        visor_->Pon_Cliente_Dropbox(cliente);
    }
    TClienteDropbox* cliente = visor_->Cliente_Dropbox();
    TEntradaDropbox entrada;
    if (!cliente || !cliente->Obten_Metadatos(detalle ? detalle : "", entrada, &error)) return false;
    if (!entrada.isDir || !entrada.contents) return false;
    lista.Vacia();
    int carpetas = 0;
    for (int i = 0; i < entrada.contents->Num_Elem(); ++i) {
        const TEntradaDropbox& e = *entrada.contents->Elem(i + entrada.contents->Base());
        const DString nombre = Ultima_Parte(e.path);
        if (!Es_Nombre_Simple(nombre.c_str())) continue;
        auto* item = new TListElement(
            e.path.c_str(), e.isDir ? TListElement::kCarpeta : TListElement::kResultado, nombre.c_str(), "");
        if (e.isDir)
            lista.Inserta(item, carpetas++);
        else
            lista.Inserta(item);
    }
    return false;
}

bool DownloadRemoteData::GetDataDetailsFromExtraProvider(const char* ruta, DString& titulo, DString& texto,
                                                         DString& error) {
    TClienteDropbox* cliente = visor_ ? visor_->Cliente_Dropbox() : nullptr;
    TEntradaDropbox e;
    if (!cliente || !cliente->Obten_Metadatos(ruta ? ruta : "", e, &error) || e.isDir) return false;
    titulo = Ultima_Parte(e.path);
    texto = "Type: ";
    texto << e.mimeType << "\r\n"
          << "Size: " << e.bytes << " bytes \r\n"
          << "      " << e.size << " \r\n";
    return false;
}

bool DownloadRemoteData::DownloadFileFromExtraProvider(const char* ruta, DString& error) {
    TClienteDropbox* cliente = visor_ ? visor_->Cliente_Dropbox() : nullptr;
    if (!cliente) return false;
    const DString nombre = Ultima_Parte(DString(ruta ? ruta : ""));
    if (!Es_Nombre_Simple(nombre.c_str())) {
        error = "Error: the Dropbox entry is not a bare file name";
        return false;
    }
    TConfig* c = Config();
    if (!c) return false;
    TStringNomFitx f;
    f.Set_nom_total(nombre.c_str());
    const bool mapa = Tipo_Fichero_Por_Extension(f, -1, -1) == kTipoFicheroMapa;
    f.Set_Path_y_Fitx((mapa ? c->Dir_Mapas(0) : c->Dir_Datos(0)).c_str(), nombre.c_str());
    return cliente->Descarga_Fichero(ruta, f.nom_total(), &error);
}
