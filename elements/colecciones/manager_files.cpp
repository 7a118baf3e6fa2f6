// The file managers: listing the data folders, grouping by date, the icons of folders and data
// cards, and the check box that opens or closes a file through the data hub.
#include "elements/colecciones/manager_files.h"

#include <atomic>
#include <cstring>
#include <ctime>

#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/services/servicios.h"
#include "elements/exchange/intercambio.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/model/vector_comandas.h"
#include "elements/waypoints/balizas.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

namespace {

double Reloj_Sistema() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::atomic<FuncionRelojManager> g_reloj{Reloj_Sistema};

double Ahora() {
    return g_reloj.load()();
}

// The menu flag that asks for no file commands.
constexpr EFlagsContextMenuElemGPS kFlagSinComandas = 8;

// A date part of a label: the year (4 digits from 0), the month (5-6) or the day (8-9); 0 when the
// characters are no number of that range.
int Parte_Fecha(const DString& etiqueta, int profundidad) {
    const int inicio = profundidad == 0 ? 0 : profundidad == 1 ? 5 : 8;
    const int largo = profundidad == 0 ? 4 : 2;
    if (etiqueta.strlen() < inicio + largo) return 0;
    int v = 0;
    for (int i = 0; i < largo; ++i) {
        const char c = etiqueta[inicio + i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    if (profundidad == 0) return v >= 1900 && v <= 2100 ? v : 0;
    return v;
}

int Compara_Ruta(TManagerFiles* a, TManagerFiles* b, void*) {
    return Dstrcmpi(a->nombre.nom_total(), b->nombre.nom_total());
}

// The track folder with a separator behind, as the folder entries are compared with it.
DString Carpeta_Tracks() {
    DString t = Config() ? Config()->Recorded_Tracks3.Valor() : Config_LeeString("Directorios", "Recorded_Tracks3", ".");
    if (!t.IsEmpty() && !Es_Separador_Nombre(t.Ultimo_Caracter())) t << kSeparadorNombre;
    return t;
}

bool Igual_Carpeta(const DString& a, const DString& b) {
    if (a.strlen() != b.strlen()) return false;
    for (int i = 0; i < a.strlen(); ++i) {
        const char x = a[i], y = b[i];
        if (Es_Separador_Nombre(x) && Es_Separador_Nombre(y)) continue;
        if (x != y) return false;
    }
    return true;
}

// The data folders as one comma-separated text.
DString Carpetas_Datos() {
    return Config() ? Config()->Dir_Datos(1) : Config_LeeString("Directorios", "Data", "");
}

}  // namespace

void Set_Reloj_Managers(FuncionRelojManager f) {
    g_reloj.store(f ? f : Reloj_Sistema);
}

DString Volumen_De(const char* ruta) {
    Vector<DString> tarjetas(4, 4);
    Lista_Tarjetas(tarjetas);
    DString mejor;
    for (int i = 0; i < tarjetas.Num_Elem(); ++i) {
        if (!tarjetas.Hay_Elem(i) || tarjetas[i].IsEmpty()) continue;
        DString raiz(tarjetas[i]);
        while (raiz.strlen() > 1 && Es_Separador_Nombre(raiz.Ultimo_Caracter())) raiz.Elimina_Ultimo();
        int largo = 0;
        if (!TStringNomFitx(raiz).Es_Archivo_Hijo(ruta, largo) && !Igual_Carpeta(raiz, DString(ruta))) continue;
        if (raiz.strlen() > mejor.strlen()) mejor = raiz;
    }
    return mejor;
}

// ---- one entry ------------------------------------------------------------------------------------

TManagerFiles::TManagerFiles(TElementoGPS* padre, TManagerFilesMain* m, int t)
    : TElementoGPS(TOG_ManagerFiles, padre), tipo_fichero(t), manager(m) {
    flags &= ~bVisible;
}

TManagerFiles::~TManagerFiles() = default;

TElementoGPS* TManagerFiles::Raiz() {
    TElementoGPS* r = GetMain();
    return r == this || r == manager ? nullptr : r;
}

TManagerFiles* TManagerFiles::Crea_Hijo() {
    auto* h = new TManagerFiles(this, manager, tipo_fichero);
    hijos.Inserta(h);
    return h;
}

int TManagerFiles::TieneHijos() const {
    if (tipo != kFichero && !listado) return 1;
    return hijos.Num_Elem();
}

bool TManagerFiles::Visible_Modificable() {
    if (tipo != kFichero || tipo_fichero == TOG_Mapa) return false;
    return manager ? manager->cargas_permitidas : true;
}

bool TManagerFiles::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < hijos.Num_Elem(); ++i)
        if (hijos.Hay_Elem(i) && hijos.Elem(i)->Busca_Elemento_GPS(e)) return true;
    return false;
}

bool TManagerFiles::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags_menu, int) {
    return manager && manager->Comandas_Fichero(menu, flags_menu, *this);
}

void TManagerFiles::Lista() {
    if (tipo == kCarpeta)
        Lista_Carpetas(nombre.nom_total());
    else if (tipo == kRaiz)
        Lista_Carpetas(Carpetas_Datos().c_str());
    listado = true;
    hora_listado = Ahora();
}

int TManagerFiles::Lista_Carpetas(const char* carpetas) {
    const int tipo_m = manager ? manager->tipo_listado : tipo_fichero;
    const int alternativo = manager ? manager->tipo_alternativo : -1;
    const DString pistas = Carpeta_Tracks();
    const bool oculta_pistas = (Config() ? Config()->Hide_Recorded_Tracks.GetValor()
                                         : Config_LeeBool("Directorios", "Hide_Recorded_Tracks", false)) ||
                               tipo_m != TOG_Track;
    int total = 0;
    Vector<DString> lista(8, 8);
    DString(carpetas).Separa_En_Palabras(",", lista, -1, false);
    for (int k = 0; k < lista.Num_Elem(); ++k) {
        if (!lista.Hay_Elem(k) || lista[k].IsEmpty()) continue;
        DString carpeta(lista[k]);
        while (carpeta.strlen() > 1 && Es_Separador_Nombre(carpeta.Ultimo_Caracter())) carpeta.Elimina_Ultimo();
        TStringNomFitx patron;
        patron.Set_Path_y_Fitx(carpeta.c_str(), "*");
        TIteradorFitx it(patron);
        it.Con_Ocultos = true;
        int ficheros = 0;
        while (it.Siguiente()) {
            const TStringNomFitx f = it.Fitx_Actual;
            const char* hoja = f.nom_fitx_ext();
            if (!*hoja || hoja[0] == '.') continue;
            int tipo_f = -1;
            if (it.Es_Carpeta) {
                DString con_barra(f.nom_total());
                con_barra << kSeparadorNombre;
                if (!pistas.IsEmpty() && Igual_Carpeta(con_barra, pistas) && oculta_pistas) continue;
            } else {
                tipo_f = Tipo_Fichero_Por_Extension(f, -1, -1);
                if (tipo_f == TOG_Intercambio) {
                    TListaElementosIntercambio l;
                    DString e;
                    if (Lee_Elementos_Intercambio(f, l, e, nullptr, false) && l.Cuenta_Tipo(tipo_m) > 0) tipo_f = tipo_m;
                }
                if (tipo_f != tipo_m && (alternativo < 0 || tipo_f != alternativo)) continue;
                if (tipo_f == TOG_Track && (f.es_extension("TRK") || f.es_extension("BTRK"))) {
                    TVolGPS cabecera;
                    DString e;
                    const bool leido = f.es_extension("TRK") ? cabecera.Abre_TRK(f, e, nullptr, true)
                                                             : cabecera.Lee_BTRK(f, e, nullptr, true);
                    if (!leido || !cabecera.Visible_Modificable()) continue;
                }
            }
            TManagerFiles* h = Crea_Hijo();
            h->nombre = f;
            h->etiqueta = hoja;
            if (it.Es_Carpeta) {
                h->tipo = kCarpeta;
            } else {
                h->tipo = kFichero;
                h->tipo_fichero = tipo_f == tipo_m ? tipo_m : alternativo;
                if (TElementoGPS* r = Raiz()) h->elemento = r->Busca_Elemento_GPS_nom(f);
                ++ficheros;
            }
        }
        total += ficheros;
        if (ficheros > 10) Agrupa_Por_Fecha(0);
    }
    return total;
}

void TManagerFiles::Agrupa_Por_Fecha(int prof) {
    hijos.Compacta(true);
    if (hijos.Num_Elem() > 1) hijos.Ordena(0, hijos.Num_Elem() - 1, Compara_Ruta);
    VectorP<TManagerFiles> grupos(10, 10, false);
    TManagerFiles* ultimo = nullptr;
    for (int i = 0; i < hijos.Num_Elem(); ++i) {
        TManagerFiles* h = Hijo(i);
        if (!h) continue;
        const int v = Parte_Fecha(h->etiqueta, prof);
        if (v <= 0) continue;
        if (!ultimo || ultimo->valor_fecha != v) {
            ultimo = new TManagerFiles(this, manager, tipo_fichero);
            ultimo->tipo = kGrupoFecha;
            ultimo->listado = true;
            ultimo->profundidad_fecha = prof;
            ultimo->valor_fecha = v;
            ultimo->nombre = nombre;
            ultimo->etiqueta = "";
            if (prof > 0) ultimo->etiqueta << etiqueta << "-";
            ultimo->etiqueta << v;
            grupos.Inserta(ultimo);
        }
        h->SetPadre(ultimo);
        ultimo->hijos.Inserta(h);
        // Out of the parent's list without being deleted: the group owns it now.
        hijos.Elimina_Pos(i);
        --i;
    }
    for (int g = grupos.Num_Elem() - 1; g >= 0; --g) hijos.Inserta(grupos.Elem(g), 0);
    if (prof >= 2) return;
    for (int g = 0; g < grupos.Num_Elem(); ++g)
        if (grupos[g].hijos.Num_Elem() > 10) grupos[g].Agrupa_Por_Fecha(prof + 1);
}

int TManagerFiles::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    if (listado && tipo != kGrupoFecha && Ahora() - hora_listado > kSegundosRelistado) {
        hijos.Vacia();
        listado = false;
    }
    if (!listado) Lista();
    TElementoGPS* raiz = Raiz();
    const int previos = out.Num_Elem();
    for (int i = 0; i < hijos.Num_Elem(); ++i) {
        TManagerFiles* h = Hijo(i);
        if (!h) continue;
        if (manager && manager->salta_abiertos && h->tipo == kFichero) {
            bool abierto = false;
            for (int k = 0; k < previos && !abierto; ++k)
                abierto = out.Hay_Elem(k) && Dstrcmpi(out.Elem(k)->nombre.nom_total(), h->nombre.nom_total()) == 0;
            if (!abierto && raiz) abierto = raiz->Busca_Elemento_GPS_nom(h->nombre) != nullptr;
            if (abierto) continue;
        }
        if (manager && !manager->Acepta_Fichero(h->nombre)) continue;
        out.Inserta(h);
    }
    return out.Num_Elem();
}

TDibIGyMask* TManagerFiles::GetIcon(int& indice, TStringNomFitx& fichero) {
    fichero.Vacia();
    if (icono < 0) {
        if (tipo != kFichero) {
            icono = 9;
            const char* n = nombre.nom_total();
            if (std::strncmp(n, "FTP1:", 5) != 0 && !std::strchr(n, ',') && !std::strchr(n, ';')) {
                const DString vol = Volumen_De(n);
                if (!vol.IsEmpty()) {
                    TStringNomFitx ini, marca;
                    ini.Set_Path_y_Fitx(vol.c_str(), "Zelnor/gps.ini");
                    marca.Set_Path_y_Fitx(vol.c_str(), kMarcaTarjetaDatos);
                    if (!TFitxUtils::Existe_Fichero(ini) && TFitxUtils::Existe_Fichero(marca)) {
                        const TManagerFiles* p = dynamic_cast<const TManagerFiles*>(padre);
                        if (!(p && p->tarjeta_datos)) icono = 50;
                        tarjeta_datos = true;
                    }
                }
            }
        } else {
            const int t = manager ? manager->tipo_listado : tipo_fichero;
            icono = t == TOG_Track ? 3 : t == TOG_Balizas ? 4 : 5;
        }
    }
    indice = icono;
    return nullptr;
}

bool TManagerFiles::Load() {
    flags &= ~bVisible;
    TElementoGPS* raiz = Raiz();
    if (!raiz) return false;
    if (elemento) {
        if (insertar_al_cargar) {
            bool cancelado = false;
            TElementoGPS* otro = manager ? manager->Elemento_Insertar(*elemento, cancelado) : nullptr;
            if (cancelado) return false;
            DString e;
            TPosInsertaHijo pos;
            raiz->Inserta_Hijo(otro ? *otro : *elemento, pos, e);
            return true;
        }
        if (!raiz->Busca_Elemento_GPS(*elemento)) {
            elemento = nullptr;
        } else {
            if (raiz->DeleteElement(elemento, 0)) elemento = nullptr;
            return true;
        }
    }
    TStringNomFitx f(nombre);
    if (TElementoGPS* e = raiz->LoadElement(f)) {
        e->Set_Flag(bManagerFiles, true);
        elemento = e;
    }
    return true;
}

// ---- the managers of the collections ------------------------------------------------------------

TManagerFilesMain::TManagerFilesMain(TElementoGPS* padre, int t) : TManagerFiles(padre, nullptr, t), tipo_listado(t) {
    manager = this;
}

bool TManagerFilesMain::Comandas_Fichero(TVectorComandas&, EFlagsContextMenuElemGPS, TManagerFiles&) {
    return false;
}

TElementoGPS* TManagerFilesMain::Elemento_Insertar(TElementoGPS&, bool& cancelado) {
    cancelado = false;
    return nullptr;
}

bool TManagerFilesMain::Acepta_Fichero(const TStringNomFitx&) {
    return true;
}

void TManagerFilesMain::Reinicia_Tarjetas() {
    listado = false;
    tarjetas_vistas = false;
    hijos.Vacia();
}

namespace {
void Prepara_Raiz(TManagerFilesMain& m) {
    m.tipo = TManagerFiles::kRaiz;
    m.etiqueta = "Recorded";
    m.nombre = Config() ? Config()->Dir_Datos(0) : Config_LeeString("Directorios", "Data", "");
    m.salta_abiertos = true;
}
}  // namespace

TManagerFilesWpts::TManagerFilesWpts(TElementoGPS* padre) : TManagerFilesMain(padre, TOG_Balizas) {
    Prepara_Raiz(*this);
}

bool TManagerFilesWpts::Comandas_Fichero(TVectorComandas& menu, EFlagsContextMenuElemGPS f, TManagerFiles&) {
    if (f & kFlagSinComandas) return false;
    menu.Anyade_Comanda(413);
    return true;
}

bool TManagerFilesWpts::Acepta_Fichero(const TStringNomFitx& fichero) {
    if (!geocaches || TFitxUtils::Verifica_Existencia_Carpeta(fichero, false)) return true;
    return TBalizas::Es_Fichero_Geocaching(fichero);
}

TManagerFilesRtes::TManagerFilesRtes(TElementoGPS* padre) : TManagerFilesMain(padre, TOG_Ruta) {
    Prepara_Raiz(*this);
}

bool TManagerFilesRtes::Comandas_Fichero(TVectorComandas& menu, EFlagsContextMenuElemGPS f, TManagerFiles&) {
    if (f & kFlagSinComandas) return false;
    menu.Anyade_Comanda(803);
    return true;
}
