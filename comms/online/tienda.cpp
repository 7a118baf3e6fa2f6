#include "comms/online/tienda.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "base/crypto/crypt_kvx.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_utils.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/gps/error_pr.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/id_maquina.h"
#include "comms/online/servidores_online.h"
#include "comms/online/visor_online.h"
#include "comms/web/cliente_http.h"
#include "comms/web/descarga_thread.h"
#include "comms/web/json.h"
#include "geodesy/rect_coord.h"
#include "settings/config/config.h"
#include "settings/menus/version_programa.h"
#include "settings/store/var_config.h"

namespace {

// The catalogue and the viewer of every instance. Queries walk the tree under the lock; a new tree
// is installed under it, so no walk ever sees one freed.
std::mutex g_mtx;
IVisorOnline* g_visor = nullptr;
CJSON* g_catalogo = nullptr;

std::mutex g_mtx_descargas;
std::unique_ptr<TThreadFileDownload> g_descargas;

constexpr int kMaxNivel = CJSON::kMaxProfundidad;

void Instala(CJSON* nuevo) {
    CJSON* viejo;
    {
        std::lock_guard<std::mutex> l(g_mtx);
        viejo = g_catalogo;
        g_catalogo = nuevo;
    }
    delete viejo;
}

IVisorOnline* Visor() {
    std::lock_guard<std::mutex> l(g_mtx);
    return g_visor;
}

TStringNomFitx Fichero_Fondo() {
    TStringNomFitx f;
    f.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_AppData().c_str(), kFicheroTienda);
    return f;
}

DString Texto_Comunicaciones() {
    return Texto_Idioma(SECCION_COMUNICACIONES, 1);
}

// One enciphered text request: the URL in, the deciphered answer out.
struct TDatosPeticion {
    DString url;
    DString respuesta;
};

// One product file.
struct TDatosFichero {
    DString url;
    DString ruta;
    bool cifra = false;
    int pasos = 0;
};

bool Es_Nombre_Simple(const std::string& parte) {
    if (parte.empty() || parte == "." || parte == "..") return false;
    return parte.find_first_of("\\:") == std::string::npos;
}

bool Ejecuta_Lento(TFuncProcesoLento f, void* datos, DString& error) {
    const DString caption = Texto_Idioma(SECCION_MENU, 218);
    const DString mensaje = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString resultado;
    const bool ok = Ejecuta_Proceso_Lento(f, datos, resultado, mensaje.c_str(), caption.c_str(), true);
    if (!ok) error = resultado;
    return ok;
}

}  // namespace

InAppStore::InAppStore(IVisorOnline* visor) {
    std::lock_guard<std::mutex> l(g_mtx);
    if (!g_visor) g_visor = visor;
}

void InAppStore::SetVisor(IVisorOnline* visor) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_visor = visor;
}

void InAppStore::DeleteGlobals() {
    std::unique_ptr<TThreadFileDownload> t;
    {
        std::lock_guard<std::mutex> l(g_mtx_descargas);
        t = std::move(g_descargas);
    }
    // The download thread ends before the tree it installs into goes.
    t.reset();
    Instala(nullptr);
    std::lock_guard<std::mutex> l(g_mtx);
    g_visor = nullptr;
}

bool InAppStore::Hay_Catalogo() {
    std::lock_guard<std::mutex> l(g_mtx);
    return g_catalogo != nullptr;
}

// ---- requests -------------------------------------------------------------------------------

bool InAppStore::Clave(DString& clave, DString& error) {
    clave = "";
    if (TConfig* c = Config()) {
        TCryptStringConfig secreto(true, kSeccionTienda, kClaveTienda, c, "");
        clave = secreto.Valor();
    }
    if (clave.strlen() != kLargoClaveTienda) {
        clave = "";
        error = "Error: the store key is not set";
        return false;
    }
    return true;
}

bool InAppStore::Cifra(const DString& texto, DString& cifrado, DString& error) {
    DString clave;
    if (!Clave(clave, error)) return false;
    TCryptKVX c("TwoFish");
    c.Carga_Llave(clave.c_str());
    c.Encripta(texto, cifrado);
    return true;
}

bool InAppStore::Descifra(const DString& cifrado, DString& texto) {
    DString clave, error;
    if (!Clave(clave, error)) return false;
    TCryptKVX c("TwoFish");
    c.Carga_Llave(clave.c_str());
    return c.Desencripta(cifrado, texto);
}

DString InAppStore::GetURLParams(const char* texto, IVisorOnline* visor, bool zona) {
    DString t(texto ? texto : "");
    DString id;
    Id_Maquina(id);
    DString producto = Config_LeeString(kSeccionTienda, "Store_Product", "");
    producto.Codifica_String_url(true, true);
    id.Codifica_String_url(true, true);
    t << "&version=" << kVersionPrograma << "&Device_product=Zelnor_iphone"
      << "&lang=" << Config_LeeInt("General", "num_idioma", -1) << "&devid=" << id
      << "&iphoneproduct=" << producto;
    const DString rect = Parametros_Rect_Visible(visor);
    if (!rect.IsEmpty()) t << rect << (zona ? "&zone=1" : "&zone=0");
    DString azar;
    azar.RandomText(6);
    t << "&" << azar;
    return t;
}

bool InAppStore::GetDownloadDataUrl(const char* query, IVisorOnline* visor, bool zona, DString& url,
                                    DString& error) {
    TServidorOnline servidor;
    if (!Servidor_Web(servidor, &error)) return false;
    DString cifrado;
    if (!Cifra(GetURLParams(query, visor, zona), cifrado, error)) return false;
    url = servidor.URL("/inappstore/?");
    url << "par=" << cifrado;
    return true;
}

bool InAppStore::FuncDownloadData(void* user, DString& error, TMonitorProc* monitor) {
    auto* d = static_cast<TDatosPeticion*>(user);
    TClienteHTTP cliente("", "", nullptr);
    cliente.maxBytes = kMaxRespuestaTienda;
    DString cifrado;
    if (!cliente.Descarga_Texto(d->url.c_str(), cifrado, &error, monitor)) return false;
    cifrado.Trim();
    if (!Descifra(cifrado, d->respuesta)) {
        d->respuesta = "";
        return false;
    }
    if (d->respuesta.strncmp("ERROR=", 6) == 0) {
        error = d->respuesta.SubString(6);
        return false;
    }
    return true;
}

bool InAppStore::Peticion_Cifrada(const char* query, bool zona, DString& respuesta, DString& error) {
    TDatosPeticion d;
    if (!GetDownloadDataUrl(query, Visor(), zona, d.url, error)) return false;
    const bool ok = Ejecuta_Lento(&InAppStore::FuncDownloadData, &d, error);
    respuesta = d.respuesta;
    return ok;
}

// ---- the catalogue --------------------------------------------------------------------------

bool InAppStore::DownloadProductListDataReceived(bool ok, const DString& respuesta, DString& error) {
    if (!ok) {
        if (error.IsEmpty()) error = Texto_Comunicaciones();
        return false;
    }
    auto arbol = std::make_unique<CJSON>();
    if (!arbol->Parse(respuesta)) {
        error = Texto_Comunicaciones();
        return false;
    }
    Instala(arbol.release());
    return true;
}

bool InAppStore::DownloadProductList(DString& error, bool zona, bool fondo) {
    Instala(nullptr);
    if (!fondo) {
        DString respuesta;
        const bool ok = Peticion_Cifrada("tipo=PRODUCTLIST", zona, respuesta, error);
        return DownloadProductListDataReceived(ok, respuesta, error);
    }
    DString url;
    if (!GetDownloadDataUrl("tipo=PRODUCTLIST", nullptr, false, url, error)) return false;
    std::lock_guard<std::mutex> l(g_mtx_descargas);
    if (!g_descargas) {
        g_descargas = std::make_unique<TThreadFileDownload>();
        g_descargas->Init();
    }
    g_descargas->DownLoadFile(Fichero_Fondo().nom_total(), url.c_str(), "",
                              &InAppStore::FuncCallbackDownloadProductList, nullptr);
    return false;
}

void InAppStore::FuncCallbackDownloadProductList(void*, TDownloadData*, DString&, bool ok) {
    if (!ok) return;
    const TStringNomFitx f = Fichero_Fondo();
    {
        TFicheroKVX fichero;
        if (fichero.Abre(f.nom_total(), ABRE_LECTURA | ABRE_BINARIO, nullptr)) {
            const int64_t tam = fichero.FileSize64();
            DString cifrado;
            std::string datos;
            if (tam > 0 && tam <= kMaxRespuestaTienda) {
                datos.resize(static_cast<size_t>(tam));
                if (!fichero.LeeTokenBin(datos.data(), static_cast<int>(tam))) datos.clear();
            }
            fichero.Cierra();
            cifrado = datos.c_str();
            cifrado.Trim();
            DString plano, error;
            if (!cifrado.IsEmpty() && Descifra(cifrado, plano))
                DownloadProductListDataReceived(true, plano, error);
        }
    }
    TFitxUtils::Delete_File(f);
}

const CJSON* InAppStore::GetCategory(const char* id, const CJSON* categorias, DString& error, int nivel) {
    if (categorias && nivel < kMaxNivel) {
        for (int i = 0; i < categorias->Num_Elementos(); ++i) {
            const CJSON* c = categorias->Elemento(i);
            if (!c) continue;
            if (c->Texto_Miembro("id") == (id ? id : "")) return c;
            DString ignorado;
            if (const CJSON* h = GetCategory(id, c->Busca_Miembro("categories"), ignorado, nivel + 1))
                return h;
        }
    }
    error = "Category not found";
    return nullptr;
}

const CJSON* InAppStore::GetProduct(const char* id, const CJSON* categorias, DString& error, int nivel) {
    if (categorias && nivel < kMaxNivel) {
        for (int i = 0; i < categorias->Num_Elementos(); ++i) {
            const CJSON* c = categorias->Elemento(i);
            if (!c) continue;
            const CJSON* hallado = nullptr;
            if (const CJSON* productos = c->Busca_Miembro("productos"))
                for (int k = 0; k < productos->Num_Elementos(); ++k) {
                    const CJSON* p = productos->Elemento(k);
                    if (p && p->Texto_Miembro("id") == (id ? id : "")) hallado = p;
                }
            if (hallado) return hallado;
            DString ignorado;
            if (const CJSON* h = GetProduct(id, c->Busca_Miembro("categories"), ignorado, nivel + 1))
                return h;
        }
    }
    error = "Product not found";
    return nullptr;
}

bool InAppStore::GetProductList(std::vector<DString>& ids, const CJSON* categorias, int nivel) {
    if (!categorias || nivel >= kMaxNivel) return true;
    for (int i = 0; i < categorias->Num_Elementos(); ++i) {
        const CJSON* c = categorias->Elemento(i);
        if (!c) continue;
        if (const CJSON* productos = c->Busca_Miembro("productos"))
            for (int k = 0; k < productos->Num_Elementos(); ++k) {
                const CJSON* p = productos->Elemento(k);
                const DString id = p ? p->Texto_Miembro("id") : DString();
                if (!id.IsEmpty()) ids.push_back(id);
            }
        GetProductList(ids, c->Busca_Miembro("categories"), nivel + 1);
    }
    return true;
}

bool InAppStore::GetProductList(const char* id_categoria, VectorP<TElementoGPS>& lista, DString& error) {
    lista.Vacia();
    const auto anyade = [&](const CJSON* items, int32_t tipo) {
        if (!items) return;
        for (int i = 0; i < items->Num_Elementos(); ++i) {
            const CJSON* o = items->Elemento(i);
            if (!o) continue;
            lista.Inserta(new TListElement(o->Texto_Miembro("id").c_str(), tipo,
                                           o->Texto_Miembro("name").c_str(),
                                           o->Texto_Miembro("image").c_str()));
        }
    };
    std::lock_guard<std::mutex> l(g_mtx);
    if (!g_catalogo) return false;
    const DString id(id_categoria ? id_categoria : "");
    if (id.IsEmpty() || id == "0") {
        anyade(g_catalogo, TListElement::kCarpeta);
    } else if (const CJSON* c = GetCategory(id.c_str(), g_catalogo, error)) {
        anyade(c->Busca_Miembro("categories"), TListElement::kCarpeta);
        anyade(c->Busca_Miembro("productos"), TListElement::kResultado);
    }
    return lista.Num_Elem() > 0;
}

bool InAppStore::GetProductInfo(const char* id, DString& texto, DString& nombre, DString&, DString&,
                                DString& descripcion, DString& imagen, DString& error) {
    if (!id || !*id) return false;
    std::lock_guard<std::mutex> l(g_mtx);
    const CJSON* p = GetProduct(id, g_catalogo, error);
    if (!p) return true;
    nombre = p->Texto_Miembro("name");
    descripcion = p->Texto_Miembro("description");
    imagen = p->Texto_Miembro("image");
    texto << nombre << "\r\n" << descripcion << "\r\n";
    return true;
}

bool InAppStore::DownloadProductUpgrade(const char* id, DString& respuesta, DString& error) {
    DString query("tipo=CHECKPRODUCTUPDATE&productId=");
    DString codificado(id ? id : "");
    codificado.Codifica_String_url(true, true);
    query << codificado;
    return Peticion_Cifrada(query.c_str(), false, respuesta, error);
}

bool InAppStore::CheckUpgradeProduct(DString& id, DString& error) {
    DString respuesta;
    const bool ok = DownloadProductUpgrade(id.c_str(), respuesta, error);
    respuesta.Trim();
    if (ok && !respuesta.IsEmpty()) id = respuesta;
    return ok;
}

// ---- product files --------------------------------------------------------------------------

bool InAppStore::Fichero_Local(const char* ruta, DString& fichero, DString& error) {
    const std::string r = ruta ? ruta : "";
    static const struct {
        const char* prefijo;
        int carpeta;
    } kPrefijos[] = {{"/documents/Maps/", 0}, {"/documents/Radars/", 1}, {"/documents/Data/", 2}};
    DString carpeta;
    std::string resto;
    bool conocido = false;
    for (const auto& p : kPrefijos) {
        if (r.rfind(p.prefijo, 0) != 0) continue;
        conocido = true;
        resto = r.substr(std::strlen(p.prefijo));
        TConfig* c = Config();
        if (p.carpeta == 0)
            carpeta = c ? c->Dir_Mapas(0) : DString();
        else if (p.carpeta == 1)
            carpeta = Config_LeeString("Directorios", "SpeedCams", "");
        else
            carpeta = c ? c->Dir_Datos(0) : DString();
        break;
    }
    if (!conocido || carpeta.IsEmpty()) {
        error = "Error: no folder for the store path ";
        error << r.c_str();
        return false;
    }
    // Every part below the folder a bare name: nothing climbs out of it.
    DString f = carpeta;
    size_t i = 0;
    for (;;) {
        const size_t barra = resto.find('/', i);
        const std::string parte = resto.substr(i, barra == std::string::npos ? std::string::npos : barra - i);
        if (!Es_Nombre_Simple(parte)) {
            error = "Error: the store path leaves its folder: ";
            error << r.c_str();
            return false;
        }
        if (!f.IsEmpty() && f.Ultimo_Caracter() != '/') f << "/";
        f << parte.c_str();
        if (barra == std::string::npos) break;
        i = barra + 1;
    }
    fichero = f;
    return true;
}

bool InAppStore::FuncDownloadFile(void* user, DString& error, TMonitorProc* monitor) {
    auto* d = static_cast<TDatosFichero*>(user);
    DString url = d->url;
    if (d->cifra) {
        DString cifrado;
        if (!Cifra(GetURLParams(url.c_str(), nullptr, false), cifrado, error)) return false;
        url << (url.strchr('?') >= 0 ? "&" : "?") << "par=" << cifrado;
    }
    DString local;
    if (!Fichero_Local(d->ruta.c_str(), local, error)) return false;
    TStringNomFitx fichero(local.c_str());
    if (!TFitxUtils::Crea_Directorio(fichero, true)) {
        error = "Error: cannot create the folder of ";
        error << local;
        return false;
    }
    const DString nombre(fichero.nom_fitx_ext());
    if (monitor) {
        DString t = Texto_Idioma(SECCION_DUVIDAZI, 329);
        t << " " << nombre;
        monitor->SetDetalle(t.c_str());
        if (d->pasos > 0) monitor->Start(d->pasos);
    }
    TClienteHTTP cliente("", "", nullptr);
    if (!cliente.Descarga_Fichero(url.c_str(), local.c_str(), &error, monitor)) {
        DString m("Error downloading product file: ");
        m << TClienteHTTP::URL_Para_Registro(url.c_str()) << " => " << error << "\n";
        RegistraComun(m.c_str(), true);
        return false;
    }
    if (monitor) {
        monitor->SetTexto(Texto_Idioma(SECCION_DUVIDAZI, 286).c_str());
        monitor->SetDetalle(nombre.c_str());
    }
    DString ext(fichero.extension());
    ext.A_Minusculas();
    if (!(ext == "zip")) return true;
    TStringNomFitx carpeta(local.c_str());
    const DString dir(carpeta.npath());
    if (!Desenzipa_Todo(local.c_str(), dir.c_str(), &error, monitor)) return false;
    TFitxUtils::Delete_File(fichero);
    return true;
}

bool InAppStore::DownloadProductFile(const char* url, const char* ruta, bool cifra, int pasos,
                                     DString& error) {
    TDatosFichero d;
    d.url = url ? url : "";
    d.ruta = ruta ? ruta : "";
    d.cifra = cifra;
    d.pasos = pasos;
    return Ejecuta_Lento(&InAppStore::FuncDownloadFile, &d, error);
}
