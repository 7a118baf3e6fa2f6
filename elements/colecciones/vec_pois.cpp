// The POI collection: the personal POI folder and the radar folder of the data folder, each file
// linked to a layer of a layer list read from the folder's layer file; painting and browsing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/colecciones/colecciones.h"
#include "elements/colecciones/orden_candidatos.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/geocode/geocode.h"
#include "graphics/icons/dib_cache.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// One folder entry, copied out of the iterator so that the list can be sorted and walked more than
// once.
struct TEntrada {
    TStringNomFitx fichero;
    bool carpeta;
};

// The entries of a folder, every name, in the file layer's order.
std::vector<TEntrada> Entradas(const TStringNomFitx& carpeta) {
    std::vector<TEntrada> v;
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.nom_total(), "*");
    TIteradorFitx it(patron);
    while (it.Siguiente()) v.push_back({it.Fitx_Actual, it.Es_Carpeta});
    // The system lists in no fixed order: by name, so that a folder always loads alike.
    std::sort(v.begin(), v.end(), [](const TEntrada& a, const TEntrada& b) {
        return Dstrcmpi(a.fichero.nom_fitx_ext(), b.fichero.nom_fitx_ext()) < 0;
    });
    return v;
}

bool Es_Ext(const TStringNomFitx& f, std::initializer_list<const char*> ext) {
    for (const char* e : ext)
        if (f.es_extension(e)) return true;
    return false;
}

// The radar categories by a code in the base name after its first character.
struct TCategoriaRadar {
    // Text looked for in the file name, and the layer the file then joins.
    const char* codigo;
    const char* capa;
    // Index at which the file is inserted into the collection's list, and so its place in painting
    // order.
    int posicion;
};
// The table is tried from the top and the first code found wins, so the order of the rows matters
// for a name that contains two codes.
constexpr TCategoriaRadar kCategorias[] = {
    {"EC", "{G241}", 2}, {"LZC", "{G240}", 1}, {"CC", "{G239}", 3},
    {"FC", "{G238}", 0}, {"BP", "{G243}", 5}, {"BT", "{G244}", 4},
};

// Scale limit given to radar waypoints, and to personal ones that bring none of their own.
constexpr float kEscalaPOIs = 5000.0f;
// A radar file with more waypoints than this drops their texts to save memory; one with exactly
// 3000 keeps them.
constexpr int kMaxBalizasConTextos = 3000;

// Default order, nearest first. The sort is stable, so candidates at equal distance keep their
// sequence; empty slots are dropped on the way.
void Ordena_Por_Distancia(VectorP<TGeoCode>& v) {
    std::vector<TGeoCode*> p;
    for (int i = 0; i < v.Num_Elem(); ++i)
        if (v.Hay_Elem(i)) p.push_back(v.Elem(i));
    std::stable_sort(p.begin(), p.end(), [](TGeoCode* a, TGeoCode* b) { return a->distancia < b->distancia; });
    const bool propio = v.Propietario();
    // Ownership is switched off while the vector is emptied, otherwise Vacia would destroy the
    // candidates that are about to be put back.
    v.SetPropietario(false);
    v.Vacia();
    v.SetPropietario(propio);
    for (TGeoCode* g : p) v.Inserta(g);
}

// The current ordering, replaceable through Set_Ordena_Candidatos_GeoCode and also used by
// Obten_POIs_Capa.
FuncionOrdenaGeoCodes g_ordena = Ordena_Por_Distancia;

}  // namespace

void Set_Ordena_Candidatos_GeoCode(FuncionOrdenaGeoCodes f) {
    // Null restores the default order, so g_ordena can be called without a test.
    g_ordena = f ? f : Ordena_Por_Distancia;
}

void Ordena_Candidatos_GeoCode(VectorP<TGeoCode>& candidatos) { g_ordena(candidatos); }

bool TBalizasPOIs::Busca_Elemento_GPS(const TElementoGPS& e) const {
    // The linked layer counts as part of the file, so a reference to that layer is found through
    // the file too.
    return (capa && &e == capa) || TBalizas::Busca_Elemento_GPS(e);
}

TVecBalizasPOIs::TVecBalizasPOIs() : TVecBalizas(nullptr) {
    nombre = "POIs";
    mostrar_grabados = false;
}

TVecBalizasPOIs::~TVecBalizasPOIs() {
    // The files go first because they hold plain pointers to layers in the two lists released
    // below.
    ficheros.Vacia();
    VectorP<TCapasPolilineasMain>* registro = Registro_Capas();
    for (TCapasPolilineasMain* l : {capas_personales, capas_radares}) {
        if (!l) continue;
        // A layer list may be shared through the registry. Libera_Compartida gets the first chance
        // to release it; it is deleted here only when there is no registry or the call returns
        // false.
        if (!registro || !TCapasPolilineasMain::Libera_Compartida(*registro, l)) delete l;
    }
}

bool TVecBalizasPOIs::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (capas_personales && capas_personales->Busca_Elemento_GPS(e)) return true;
    return TVecBalizas::Busca_Elemento_GPS(e);
}

// Returns the configured folder if it is set and exists, otherwise the default name under
// ZelnorData beside the program. That second path is not checked here, so callers test for it
// themselves.
TStringNomFitx TVecBalizasPOIs::Carpeta_Datos(const char* clave, const char* defecto) {
    const DString c = Config_LeeString("Directorios", clave, "");
    TStringNomFitx f(c);
    if (!c.IsEmpty() && TFitxUtils::Verifica_Existencia_Carpeta(f, false)) return f;
    TStringNomFitx p;
    p.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), "ZelnorData");
    TStringNomFitx r;
    r.Set_Path_y_Fitx(p.nom_total(), defecto);
    return r;
}

bool TVecBalizasPOIs::Abre(TBalizasPOIs& f, const TStringNomFitx& fichero, TMonitorProc* monitor) {
    // Without the file service nothing can be opened, and callers treat this like a file that
    // failed to load.
    TFicherosElementos* fe = FicherosElementos();
    if (!fe) return false;
    DString error;
    return fe->Abre_Con_Progreso(f, fichero, error, monitor == nullptr, nullptr, monitor);
}

void TVecBalizasPOIs::Carga_POIs(TMonitorProc* monitor) {
    Carga_POIs_Personales(monitor);
    Carga_Radares(monitor);
}

void TVecBalizasPOIs::Carga_POIs_Personales(TMonitorProc* monitor) {
    if (monitor) monitor->SetTexto("");
    const TStringNomFitx carpeta = Carpeta_Datos("POIs", "POI");
    if (!TFitxUtils::Verifica_Existencia_Carpeta(carpeta, false)) return;
    // The layer list is read once and kept for later loads. The layer file may not exist yet; its
    // path is stored in fichero_externo in any case.
    if (!capas_personales) {
        capas_personales = new TCapasPolilineasMain(this);
        TStringNomFitx f;
        f.Set_Path_y_Fitx(carpeta.nom_total(), kNombrePersonalPOIs);
        capas_personales->fichero_externo = f.d_str();
        DString error;
        capas_personales->Lee_Fichero_Clayb(f, error, nullptr, nullptr);
    }
    Carga_Carpeta_POIs(carpeta, *capas_personales, monitor);
}

// Loads one folder into one level of layers: a file becomes a layer with its waypoints, and a
// subfolder becomes a layer whose sublayers come from a recursive call. Layers left without a
// source are removed at the end.
void TVecBalizasPOIs::Carga_Carpeta_POIs(const TStringNomFitx& carpeta, TCapasPolilineas& capas, TMonitorProc* monitor) {
    // Starts with the layers that have no sublayers; those matched by a loaded file are struck
    // off, and what remains has no file behind it.
    std::vector<TCapaPolilineas*> sin_uso;
    for (int i = 0; i < capas.Num_Capas(); ++i)
        if (TCapaPolilineas* c = capas.Capa(i); c && !c->subcapas) sin_uso.push_back(c);
    std::vector<TCapaPolilineas*> de_carpeta;
    for (const TEntrada& e : Entradas(carpeta)) {
        const char* hoja = e.fichero.nom_fitx_ext();
        if (e.carpeta) {
            // Skips "." and ".." as well as hidden folders; following the first two would make the
            // recursion endless.
            if (hoja[0] == '.') continue;
            const int32_t id = capas.Busca_o_Crea_Capa(hoja, true, 0, nullptr, nullptr, 1.0f, -1);
            // The id is looked up from the root list, since capas may be a nested level.
            TCapaPolilineas* c = capas.Lista_Raiz()->Busca_Capa_Id(id);
            if (!c) continue;
            de_carpeta.push_back(c);
            TStringNomFitx bmp;
            // A folder's icon is the bitmap of the same name inside it: for "Bars" it is
            // Bars/Bars.bmp.
            bmp.Set_Path_y_Fitx(e.fichero.nom_total(), hoja);
            bmp.Anyade_Ext_sinohay("bmp");
            c->fichero_icono = bmp.d_str();
            Carga_Carpeta_POIs(e.fichero, c->Crea_Subcapas(), monitor);
            continue;
        }
        auto* f = new TBalizasPOIs(this);
        if (monitor) monitor->SetTexto(hoja);
        // A file that cannot be read, or that holds no waypoints, is discarded before it gets a
        // layer.
        if (!Abre(*f, e.fichero, monitor) || f->Num_Balizas() == 0) {
            delete f;
            continue;
        }
        f->Ordena_Comparador(TBalizasBase::Compara_Latitud);
        f->mismo_simbolo = 1;
        f->Asigna_Simbolo_Bmp();
        f->TeModifique(nullptr);
        ficheros.Inserta(f);
        const int32_t id =
            capas.Busca_o_Crea_Capa(e.fichero.nom_fitx_sinext().c_str(), true, 0, nullptr, nullptr, 1.0f, -1);
        // The search starts at the top list because the file may belong to a layer several levels
        // down.
        f->capa = capas_personales ? capas_personales->Busca_Capa_Id(id) : capas.Busca_Capa_Id(id);
        sin_uso.erase(std::remove(sin_uso.begin(), sin_uso.end(), capas.Busca_Capa_Id(id)), sin_uso.end());
        for (int i = 0; i < f->Num_Balizas(); ++i) {
            TBaliza* b = f->GetBaliza(i);
            if (Decimal16_a_Float(b->escala_limite) <= 0) b->escala_limite = Float_a_Decimal16(kEscalaPOIs);
        }
    }
    // Runs backwards so that a removal does not shift the layers still to be visited.
    for (int i = capas.Num_Capas() - 1; i >= 0; --i) {
        TCapaPolilineas* c = capas.Capa(i);
        if (!c) continue;
        const bool suelta = std::find(sin_uso.begin(), sin_uso.end(), c) != sin_uso.end();
        // A folder layer is tested after its recursive call, so emptiness travels upwards: if A
        // holds only B and B holds no usable file, B is removed from A, and then A from its own
        // list.
        const bool vacia = std::find(de_carpeta.begin(), de_carpeta.end(), c) != de_carpeta.end() &&
                           (!c->subcapas || c->subcapas->Num_Capas() == 0);
        if (suelta || vacia) capas.Elimina_Capa(i);
    }
    // The icons are not loaded here; the next Pinta_POIs reloads them and clears the flag.
    iconos_personales_viejos = true;
}

// Loads the radar folder, without descending into subfolders. Images and sounds beside a radar
// file are matched to it by base name, and its waypoints get their icons, radius and scale here.
void TVecBalizasPOIs::Carga_Radares(TMonitorProc* monitor) {
    const TStringNomFitx carpeta = Carpeta_Datos("SpeedCams", "Radars");
    if (!TFitxUtils::Verifica_Existencia_Carpeta(carpeta, false)) return;
    if (!capas_radares) {
        capas_radares = new TCapasPolilineasMain(this);
        TStringNomFitx f;
        f.Set_Path_y_Fitx(carpeta.nom_total(), "Radars.clayb");
        capas_radares->fichero_externo = f.d_str();
        DString error;
        capas_radares->Lee_Fichero_Clayb(f, error, nullptr, nullptr);
    }
    // Kept in a variable because the list is walked again for each radar file to find its
    // companions.
    const std::vector<TEntrada> entradas = Entradas(carpeta);
    for (const TEntrada& e : entradas) {
        if (e.carpeta) continue;
        auto* f = new TBalizasPOIs(this);
        f->radar = true;
        f->fichero_radar = true;
        // Images and sounds are tried here as well; whatever Abre refuses is dropped.
        if (!Abre(*f, e.fichero, monitor)) {
            delete f;
            continue;
        }
        const DString base = e.fichero.nom_fitx_sinext();
        f->Ordena_Comparador(TBalizasBase::Compara_Latitud);
        f->balizas.Compacta(true);
        DString icono("radar1");
        bool con_icono = false, con_sonido = false, con_aviso = false;
        DString base3(base), base5(base);
        base3 << "3";
        base5 << "5";
        for (const TEntrada& s : entradas) {
            if (s.carpeta) continue;
            const DString sb = s.fichero.nom_fitx_sinext();
            DString linea("a ");
            linea << s.fichero.nom_fitx_ext();
            const bool imagen = Es_Ext(s.fichero, {"bmp", "png"});
            // For a radar file "cam", cam.png names the icon, cam.wav adds the line "a cam.wav,0",
            // cam3.png adds "a cam3.png,1,2" and cam5.png adds "a cam5.png,1,8".
            if (Dstrcmpi(sb.c_str(), base.c_str()) == 0) {
                if (imagen) {
                    icono = sb;
                    con_icono = true;
                } else if (Es_Ext(s.fichero, {"wav", "ogg", "mp3"})) {
                    linea << ",0";
                    f->Anyade_Linea_Contenedor(linea.c_str());
                    con_sonido = true;
                }
            } else if (imagen && Dstrcmpi(sb.c_str(), base3.c_str()) == 0) {
                icono = sb;
                linea << ",1,2";
                f->Anyade_Linea_Contenedor(linea.c_str());
                con_aviso = true;
            } else if (imagen && Dstrcmpi(sb.c_str(), base5.c_str()) == 0) {
                linea << ",1,8";
                f->Anyade_Linea_Contenedor(linea.c_str());
            }
        }
        // Without an image of its own, the file takes an icon from a number in its name. The last
        // match wins: "cam130" matches 30 first and then 130, so the icon is "130".
        if (!con_icono)
            for (int n = 30; n <= 130; n += 10) {
                DString t;
                t << n;
                if (base.strstr(t.c_str()) >= 0) icono = t;
            }
        // Looks the name up in the radar folder through the icon cache, and gives null when there
        // is no cache.
        auto Icono_Radar = [&](const DString& n) -> TDibIGyMask* {
            if (!DibCache()) return nullptr;
            TStringNomFitx i;
            i.Set_Path_y_Fitx(carpeta.nom_total(), n.c_str());
            return DibCache()->Busca_Icono(i.d_str());
        };
        f->icono_defecto = Icono_Radar(icono);
        const bool sin_textos = f->Num_Balizas() > kMaxBalizasConTextos;
        for (int i = 0; i < f->Num_Balizas(); ++i) {
            TBaliza* b = f->GetBaliza(i);
            // A radius below 1 is replaced by -1, so zero and small fractions are all stored as
            // the same value.
            if (Decimal16_a_Float(b->radio_proximidad) < 1.0f) b->radio_proximidad = Float_a_Decimal16(-1.0f);
            b->escala_limite = Float_a_Decimal16(kEscalaPOIs);
            b->atributos &= ~(1u | TBaliza::bitCirculo);
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, "");
            const int pasos = b->Velocidad_Pasos();
            TDibIGyMask* ic = nullptr;
            if (pasos != 0) {
                DString t;
                // Velocidad_Pasos counts in tens: 9 steps look for the icon "90". Zero steps skip
                // the lookup, and a missing icon falls back to the file's default.
                t << pasos * 10;
                ic = Icono_Radar(t);
            }
            b->icono = ic ? ic : f->icono_defecto;
            if (sin_textos) b->Libera_Textos();
        }
        // Stock sound and warning image for a file that brought none of its own.
        if (!con_sonido) f->Anyade_Linea_Contenedor("a red_alert.wav,0");
        if (!con_aviso) f->Anyade_Linea_Contenedor("a radar3.png,1,2");
        f->TeModifique(nullptr);
        // Without a category code the file gets a layer of its own name and goes to the end of the
        // list. "xFC_90" contains FC after its first character, so it joins {G238} at position 0;
        // "FC90" does not match.
        DString capa(base);
        int posicion = -1;
        // A code counts after the first character of the name only.
        const DString resto = base.strlen() > 1 ? DString(base.c_str() + 1) : DString();
        for (const TCategoriaRadar& c : kCategorias) {
            if (resto.strstr(c.codigo) < 0) continue;
            capa = c.capa;
            posicion = c.posicion;
            break;
        }
        ficheros.Inserta(f, posicion);
        const int32_t id = capas_radares->Busca_o_Crea_Capa(capa.c_str(), true, 0, nullptr, nullptr, 1.0f, -1);
        f->capa = capas_radares->Busca_Capa_Id(id);
    }
}

void TVecBalizasPOIs::Pinta_POIs(IDCcoord& dc) {
    IDC_QuorvGPS* q = dynamic_cast<IDC_QuorvGPS*>(&dc);
    // Nothing is painted in drawing mode 2. A context that is not an IDC_QuorvGPS is painted with
    // scale 0.
    if (q && q->Modo_Dibujo == 2) return;
    const bool radares = Config() ? Config()->ShowRADAR_alert.GetValor() : Config_LeeBool("TiempoReal", "ShowRADAR_alert", true);
    // At the view's metres per pixel, so that a layer's scale range limits its files.
    const float escala = q ? q->Pixels_Por_Metro() : 0.0f;
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        TBalizasPOIs* f = POI(i);
        if (!f) continue;
        if (f->capa && !f->capa->Visible_Escala(escala, 0)) continue;
        if (f->radar && !radares) continue;
        for (int k = 0; k < f->Num_Balizas(); ++k) f->GetBaliza(k)->Pinta_Elemento(dc, nullptr, nullptr);
        // Runs until the file has an icon to remember: the icon of its first waypoint is passed to
        // the layer, which then shows the same symbol in lists.
        if (!f->icono_recordado && f->Num_Balizas() > 0) {
            TDibIGyMask* ic = f->GetBaliza(0)->icono;
            f->icono_recordado = ic;
            if (ic && f->capa) {
                f->capa->Pon_Icono(ic);
                f->capa->fichero_icono = ic->nombre.d_str();
            }
        }
    }
    // Done after painting and once per load, because the flag is cleared here.
    if (iconos_personales_viejos && capas_personales) {
        capas_personales->Recarga_Iconos();
        iconos_personales_viejos = false;
    }
}

// Browses the personal layers: id 0 lists the top level, any other id gives the sublayers of that
// layer and the waypoints of its file, ordered by distance from p.
void TVecBalizasPOIs::Obten_POIs_Capa(const TPuntoCoord& p, int32_t id, VectorP<TGeoCode>& geocodes,
                                      VectorP<TElementoGPS>& elementos) {
    if (!capas_personales) return;
    if (id == 0) {
        capas_personales->ObtenHijos_Adv(elementos, nullptr);
        return;
    }
    TCapaPolilineas* c = capas_personales->Busca_Capa_Id(id);
    if (!c) return;
    const uint32_t total = TCapasPolilineas::Total_Elementos(*c);
    if (c->subcapas)
        for (int i = 0; i < c->subcapas->Num_Capas(); ++i) {
            TCapaPolilineas* s = c->subcapas->Capa(i);
            // Empty sublayers are hidden as long as the layer holds something; if its total is 0,
            // all of them are shown.
            if (!s || (total != 0 && TCapasPolilineas::Total_Elementos(*s) == 0)) continue;
            elementos.Inserta(s);
        }
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        TBalizasPOIs* f = POI(i);
        if (!f || f->capa != c) continue;
        for (int k = 0; k < f->Num_Balizas(); ++k) {
            TBaliza* b = f->GetBaliza(k);
            auto* g = new TGeoCode();
            *g = *b;
            // The distance is rounded to float precision, so near-equal distances can become ties,
            // which the default order leaves in file sequence.
            g->distancia = static_cast<double>(static_cast<float>(TPuntoCoord::Distancia(p, b->coord, 0)));
            geocodes.Inserta(g);
        }
        // One file per layer is expected here, so the search stops at the first match.
        break;
    }
    g_ordena(geocodes);
}
