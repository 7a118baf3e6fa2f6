// The map set's work over its display order: painting the visible maps (the stencil walk that stops
// at the first opaque map covering the view, the raster pass from the bottom up, the relief shading
// pass, the vector pass), the map that answers at a position, the loading state shown by the view,
// the lists of maps offered, and the address, depth, object and layer queries forwarded to the maps.
// Runs on the thread that paints.
#include <cstdlib>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/geocode/geocode.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/capas_mapa.h"
#include "viewer/view/ajustes_vista.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

bool Es_Relieve(const TMapa& m) {
    return m.Tipo_Obj() == kTipoElementoRelieve;
}

// A code outside the four known ones, 1 for example, answers false, so a search with it finds no
// map instead of failing. The data capability asks for the geocoder first and then for its data.
bool Capacidad(IMapaVectorial& v, int capacidad) {
    switch (capacidad) {
        case kVectorialConRed:
            return v.Tiene_Red();
        case kVectorialCualquiera:
            return true;
        case kVectorialConGeocoder:
            return v.Tiene_Geocoder();
        case kVectorialConGeocoderDatos:
            return v.Tiene_Geocoder() && v.Geocoder_Con_Datos();
        default:
            return false;
    }
}

// The map must have a vector part: it is used here without a test, so callers check it first. The
// sort covers the whole list, including layers that earlier maps put there, so after several calls
// the result is one list by name and not one block per map.
void Lista_Capas_De(TMapa& m, uint32_t flags, VectorP<TElementoGPS>& lista) {
    m.vectorial->Lista_Capas(lista, (flags & 0x10) != 0);
    if (lista.Num_Elem() > 1) TElementoGPS::Ordena_Por_Nombre(lista, 0, lista.Num_Elem() - 1);
}

// The overlay mode and under-layer flags of the context from what lies under the vector maps.
void Modos_Contexto(IDC_QuorvGPS& v, int rasters, int relieves, int vectoriales, int superpuesto,
                    int32_t forzado) {
    // The raster count includes the elevation models, so the difference tells whether an ordinary
    // raster lies below. With 3 rasters of which 1 is relief the flags are 1 + 2 = 3; with 1
    // raster that is relief they are 2.
    v.Flags_Capas_Debajo = 0;
    if (rasters - relieves > 0) v.Flags_Capas_Debajo |= 1;
    if (relieves > 0) v.Flags_Capas_Debajo |= 2;
    v.Modo_Superpuesto = superpuesto;
    // A forced mode of 0 or more wins over the computed one; -1 leaves the computed one in place.
    if (forzado >= 0) v.Modo_Superpuesto = forzado;
    (void)vectoriales;
}

}  // namespace

bool Pinta_Mapa_Raster_pda(TSalidaMapas& s, TMapa& m, TOpcionesPintaMapas& o, TParamsSubTDib* params,
                           int visibles) {
    // Used when the caller gives no record; it lives only for this call, so whatever the paint
    // leaves in it is lost except the refresh tick copied out below.
    TParamsSubTDib propio;
    TParamsSubTDib* p = params ? params : &propio;
    // When the caller passed its own record this change stays in it after the call.
    if (s.vista.Lecturas_Completas) p->multithread = 0;
    TColorIG color;
    // With several maps visible, any colour already in the record is dropped, so that one map's
    // transparent colour does not carry over to the next. With a single map the record keeps what
    // the caller put there.
    if (visibles > 1) {
        p->color_transparente = nullptr;
        const uint32_t c = static_cast<uint32_t>(m.color_transparente);
        // Three stored values mean that no colour is set: -1, 0 and 0xff000000.
        if (m.color_transparente != -1 && c != 0xff000000u && c != 0) {
            color = TColorIG(c);
            p->color_transparente = &color;
        }
    }
    const bool r = Pinta_Mapa(s, m, o.argumentos, p, 2, static_cast<int>(o.flags_raster));
    // Each raster overwrites the tick, so after a whole pass it belongs to the last raster
    // painted, the uppermost one.
    o.refresco = p->refresh;
    // The colour lives here: the caller's record must not keep pointing to it.
    if (p->color_transparente == &color) p->color_transparente = nullptr;
    return r;
}

void TCjtoCharts::Pinta_Mapas(IDC_QuorvGPS& v, TOpcionesPintaMapas& o, TParamsSubTDib* params) {
    TSalidaMapas s(v);
    Pinta_Mapas(s, o, params);
}

void TCjtoCharts::Pinta_Mapas(TSalidaMapas& s, TOpcionesPintaMapas& o, TParamsSubTDib* params) {
    IDC_QuorvGPS& v = s.vista;
    // The fill comes before the tests for an empty or hidden set, so the view is cleared even when
    // no map is painted afterwards.
    if (o.borra_antes) {
        const TColorIG fondo =
            ajustes_vista::Vision_Nocturna() != 0
                ? TColorIG(0, 0, 0)
                : TColorIG(static_cast<uint32_t>(Config_LeeInt("Colores", "Color_Fondo_Mapa_tn", 0xffffff)));
        s.Borra(fondo);
    }
    if (!HayMapas() || !visible_mapas) return;
    VectorP<TMapa> lista(5, 5, false);
    Mapas_Visibles(lista);
    const int n = lista.Num_Elem();
    if (n == 0) return;
    // While this setting is off, D stays 0 and elevation models count as ordinary rasters
    // everywhere below; the shading pass, which needs D above 0, then does not run either.
    const bool relieves_todo = Config_LeeBool("DEM", "Pintar_Grid_Todo__DEM", false);
    int V = 0, R = 0, D = 0;
    for (int i = 0; i < n; ++i) {
        const TMapa& m = lista[i];
        // Virtual maps are left out of the three counts but stay in the list, so they are still
        // painted and still count in n.
        if (m.virtual_) continue;
        if (m.vectorial) {
            ++V;
        } else {
            ++R;
            if (Es_Relieve(m) && relieves_todo) ++D;
        }
    }
    Modos_Contexto(v, R, D, V, (V > 0 && R > 0) ? 2 : 0, o.modo_superpuesto);

    // A 3D textured view over rasters leaves out the elevation models at the end of the list.
    int ultimo = n - 1;
    // The walk back depends on elevation models being last in display order: it stops at the first
    // map of another kind, and at index 0 in any case, so at least one map remains.
    if (Config_LeeInt("3D", "ForceDrawDEM_3D", 0) == 0 && v.Modo_3D() == 2 && R - D > 0)
        while (ultimo > 0 && Es_Relieve(lista[ultimo])) --ultimo;

    // The top map: the first raster whose outline hides the whole view ends the list.
    if (ultimo >= 1) {
        // The last map is not tested because nothing lies below it to be saved. With four maps
        // where number 1 hides the view, ultimo becomes 1 and rasters 2 and 3 are not painted.
        // Vector maps are passed over, as they never end the list.
        for (int i = 0; i < ultimo; ++i) {
            TMapa& m = lista[i];
            // Marks the map as fully loaded before painting; Estado_Carga later reads this
            // fraction to work out the progress.
            m.fraccion_cargada = 1.0f;
            if (m.vectorial) continue;
            if (Pinta_Mascara(s, m)) {
                ultimo = i;
                break;
            }
        }
    }

    int pintados = 0;
    // Runs from the bottom up so that upper rasters cover lower ones. Vector maps are not drawn
    // here: they only update the modes of the context according to the rasters already painted
    // beneath them. For the order vector, raster A, raster B, it paints B and then A, and the
    // vector map sees pintados at 2.
    for (int i = ultimo; i >= 0; --i) {
        TMapa& m = lista[i];
        if (!m.vectorial) {
            if (Pinta_Mapa_Raster_pda(s, m, o, params, n)) ++pintados;
            continue;
        }
        // With no raster painted beneath it, a vector map leaves the context as it was set before
        // the loop.
        if (pintados == 0) continue;
        bool mezcla = false, vectorial = false, transparente = false;
        int opacidad = 255;
        Atributos_Pintado(m, mezcla, vectorial, transparente, opacidad);
        if (transparente) {
            v.Modo_Superpuesto = 0;
            v.Flags_Capas_Debajo = 0;
        } else {
            Modos_Contexto(v, pintados, D, V, V > 0 ? 2 : 0, o.modo_superpuesto);
        }
    }

    // Relief shading: the elevation models again over the rasters, through their shaded cells.
    if (Config_LeeBool("Mapa", "DrawMapsShadingRelief", false) && pintados > 0 && D > 0) {
        // Walks all n maps and not just up to ultimo, so elevation models left out of the raster
        // pass are shaded too.
        for (int i = 0; i < n; ++i) {
            TMapa& m = lista[i];
            if (!Es_Relieve(m)) continue;
            // A copy for each map: the transparent colour, alpha and variant set here must not
            // reach the caller's record.
            TParamsSubTDib p;
            if (params) p = *params;
            if (v.Lecturas_Completas) p.multithread = 0;
            p.color_transparente = nullptr;
            p.alpha = 257;
            p.variant = 2;
            // The opacity belongs to the map and outlives this paint, so it is replaced just for
            // the call and then put back; otherwise later paints would use 257.
            const int32_t opacidad = m.opacidad;
            m.opacidad = 257;
            Pinta_Mapa(s, m, o.argumentos, &p, 2, 255);
            m.opacidad = opacidad;
        }
    }

    // The loops above may have left flags meant for one vector map. They are computed again from
    // the whole raster pass before any vector map is drawn: 3 rasters painted with 1 elevation
    // model give 1 + 2 = 3.
    v.Flags_Capas_Debajo = 0;
    if (pintados - D > 0) v.Flags_Capas_Debajo |= 1;
    if (D > 0) v.Flags_Capas_Debajo |= 2;

    // Vector maps go last, so they lie over the rasters whatever their place in the display order.
    // This pass starts at n - 1, so a vector map below a covering raster is drawn as well.
    for (int i = n - 1; i >= 0; --i)
        if (lista[i].vectorial) Pinta_Mapa(s, lista[i], o.argumentos, nullptr, 2, 255);
}

void TCjtoCharts::Pinta_Avisos(IDC_QuorvGPS& v) {
    for (int i = 0; i < cargados_.Num_Elem(); ++i) {
        if (!cargados_.Hay_Elem(i)) continue;
        TMapa& m = cargados_[i];
        if (!m.aviso_pendiente) continue;
        // Cleared before the visibility test, so the notice of a map hidden meanwhile is dropped
        // and does not appear when the map is shown again.
        m.aviso_pendiente = false;
        // By night the map is dark and its labels light: so is the notice.
        if (m.registro_icono && m.Flag(bVisible))
            Pinta_Registro_Icono(v, *m.registro_icono,
                                 ajustes_vista::Vision_Nocturna() != 0 ? TColorIG(0xFFFFFFu) : TColorIG(0x000000u));
    }
}

// Searches in two passes, both from the top of the display order. The first wants the point
// strictly inside a visible map that has the blend attribute; the second accepts any visible map
// within the tolerance. The indices are written only when a vector map answers in the first pass;
// in every other case they keep the caller's values, so the caller should set them beforehand.
TMapa* TCjtoCharts::Busca_Mapa_En_Punto(const TPuntoCoord& p, float tolerancia, uint32_t flags, int* indice1,
                                        int* indice2) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i)) continue;
        TMapa& m = orden_[i];
        if (!m.Flag(bVisible)) continue;
        bool mezcla = false, vectorial = false, transparente = false;
        int opacidad = 255;
        Atributos_Pintado(m, mezcla, vectorial, transparente, opacidad);
        if (!mezcla || !m.Contiene_Punto(p, 0)) continue;
        // The object search needs both outputs. If either is null, a vector map answers by its
        // outline alone, like a raster.
        if (m.vectorial && indice1 && indice2) {
            TBusquedaPuntoCercano b;
            b.Flags = flags;
            b.Rumbo_Coincide = true;
            m.vectorial->Busca_Objeto_Cercano(p, b, tolerancia * 10, tolerancia);
            // Neither a vertex nor a segment was found near the point, so the search goes on to
            // the maps below. This map can still be returned by the second pass, without indices.
            if (b.Vertice == -1 && b.Segmento == -1) continue;
            *indice1 = b.Vertice;
            *indice2 = b.Segmento;
        }
        return &m;
    }
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].Flag(bVisible) && orden_[i].Contiene_Punto(p, tolerancia))
            return orden_.Elem(i);
    return nullptr;
}

namespace {

// A map's source value in percent when its large-image source reported one for a paint after the
// limit (a tick count); -1 otherwise.
double Valor_Fuente_Reciente(const TMapa& m, uint32_t limite) {
    // The signed difference keeps the comparison right when the tick counter wraps: a paint at
    // tick 5 against a limit of 0xFFFFFFF0 gives 21, which is later.
    if (!m.imagen || !m.imagen->Fuente() || static_cast<int32_t>(m.ultimo_pintado - limite) <= 0) return -1;
    return m.valor_fuente * 100.0;
}

}  // namespace

// Maps without a recent value take no part in the mean: values of 0.4 and 0.8 plus a map with none
// give 60. On false the outputs are already reset to 0 and an empty text.
bool TCjtoCharts::Valor_Vista(float& valor, DString& texto, IDC_QuorvGPS*) {
    valor = 0;
    texto = "";
    VectorP<TMapa> lista(5, 5, false);
    Mapas_Visibles(lista);
    const uint32_t limite = GetTickCountAdv() - 10000;
    double suma = 0;
    int n = 0;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        const double h = Valor_Fuente_Reciente(lista[i], limite);
        if (h < 0) continue;
        suma += h;
        ++n;
        if (texto.IsEmpty()) texto = lista[i].nombre.nom_fitx_ext();
    }
    if (n == 0) return false;
    valor = static_cast<float>(suma / n);
    return true;
}

// Answers true while the mean progress is below 100. The call is more than a query, since it also
// rereads visible maps whose reload period has passed. When no map counts for the progress it
// answers false, but valor_fuente and recarga are still valid.
bool TCjtoCharts::Estado_Carga(float& progreso, DString& texto, float& valor_fuente, bool& recarga,
                               IDC_QuorvGPS*) {
    progreso = 0;
    valor_fuente = 0;
    recarga = false;
    VectorP<TMapa> lista(5, 5, false);
    Mapas_Visibles(lista);
    const uint32_t ahora = GetTickCountAdv();
    const uint32_t limite = ahora - 10000;
    double suma_g = 0, suma_h = 0;
    int n_g = 0, n_h = 0;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        TMapa& m = lista[i];
        if (m.periodo_recarga > 0) {
            // Set for any visible map with a reload period, whether or not the reload is due now.
            recarga = true;
            if (!m.ultima_apertura.Es_Nulo()) {
                TTempsUTC hora;
                hora.Set_Ahora();
                // The age is measured in seconds since the last opening; a map with no opening
                // time is not reread. The error text is discarded, so a failed reread is not
                // reported here.
                if ((hora - m.ultima_apertura).segundos > m.periodo_recarga) {
                    DString error;
                    m.Lee_Contenido(error, nullptr, nullptr, 0);
                }
            }
        }
        // -1 means no figure. The tests against -0.5 further down leave such values out of the
        // sums.
        double g = -1, h = -1;
        const bool fuente = m.imagen && m.imagen->Fuente();
        bool cuenta_progreso = true;
        if (fuente && static_cast<int32_t>(m.ultimo_pintado - limite) > 0) {
            g = m.fraccion_cargada * 100.0;
            // Gathers the names of the maps that are partly loaded; those practically at 0 or from
            // 99 up are not named.
            if (g > 0.01 && g < 99) texto << m.nombre.nom_fitx_ext() << " ";
            h = Valor_Fuente_Reciente(m, limite);
            if (h >= 0 && texto.IsEmpty()) texto = m.nombre.nom_fitx_ext();
        }
        // Settles maps without a usable figure. One whose image file is named but not open is left
        // out; one with an open image counts as 100, including a source map not painted in the
        // last 10 s, so it does not hold the progress back. A map with neither keeps -1 and is not
        // summed. A source at 50 beside a plain image thus gives 75.
        if (!fuente || g < 0.5) {
            if (!m.fichero_imagen.IsEmpty() && !m.imagen)
                cuenta_progreso = false;
            else if (m.imagen)
                g = 100;
        }
        if (cuenta_progreso && g > -0.5) {
            suma_g += g;
            ++n_g;
        }
        if (h > -0.5) {
            suma_h += h;
            ++n_h;
        }
    }
    // Here -1 tells the caller that no source reported a value, as 0 is a possible mean.
    valor_fuente = n_h > 0 ? static_cast<float>(suma_h / n_h) : -1.0f;
    if (n_g == 0) return false;
    progreso = static_cast<float>(suma_g / n_g);
    return progreso <= 99.9999f;
}

void TCjtoCharts::Lista_Mapas(VectorP<TElementoGPS>& lista, const TPuntoCoord& p) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i) || orden_[i].virtual_) continue;
        // The flag is set on the loaded map itself and stays after the list is used.
        orden_[i].Set_Flag(0x40, true);
        lista.Inserta(orden_.Elem(i));
    }
    if (catalogo_) catalogo_->Entradas_En_Punto(p, *this, lista);
}

void TCjtoCharts::Lista_Mapas_Reales(VectorP<TMapa>& lista) {
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && !orden_[i].virtual_) lista.Inserta(orden_.Elem(i));
}

void TCjtoCharts::Lista_Mapas_Remotos(VectorP<TMapa>& lista) {
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].Tipo_Fuente() == 2) lista.Inserta(orden_.Elem(i));
}

// Compares without regard to case, with the full stored name and with the file name and extension.
// The walk is in load order, so of two maps with the same file name the one loaded first answers.
TMapa* TCjtoCharts::Busca_Mapa_Por_Nombre(const DString& nombre) {
    if (nombre.IsEmpty()) return nullptr;
    for (int i = 0; i < cargados_.Num_Elem(); ++i) {
        if (!cargados_.Hay_Elem(i)) continue;
        TMapa& m = cargados_[i];
        if (m.nombre.d_str().Strcmpi(nombre.c_str()) == 0 ||
            Strcmpi_C(m.nombre.nom_fitx_ext(), nombre.c_str()) == 0)
            return &m;
    }
    return nullptr;
}

// Takes the first match in display order and does not look at visibility, so a hidden map can
// answer too.
TMapa* TCjtoCharts::Busca_Mapa_Vectorial(int capacidad) {
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].vectorial && Capacidad(*orden_[i].vectorial, capacidad))
            return orden_.Elem(i);
    return nullptr;
}

bool TCjtoCharts::Hay_Mapa_Vectorial_Con(int capacidad) {
    return Busca_Mapa_Vectorial(capacidad) != nullptr;
}

int TCjtoCharts::Cuenta_Submapas(int32_t bits) {
    int n = 0;
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        TConjuntoMapasVector* capas = orden_.Hay_Elem(i) ? orden_[i].Get_Capas() : nullptr;
        if (!capas) continue;
        // Each layer counts once, however many of the bits it matches.
        for (int k = 0; k < capas->Num_Mapas(); ++k)
            if (capas->Mapa(k).GetTipoMapa() & bits) ++n;
    }
    return n;
}

// The first map that resolves the point ends the search, hidden maps included. The final clearing
// removes whatever failed attempts may have left in the result.
bool TCjtoCharts::GeoCode_En_Punto(const TPuntoCoord& p, int args, TGeoCode& resultado, float tolerancia,
                                   float rumbo) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i)) continue;
        TMapa& m = orden_[i];
        if (m.vectorial && m.Contiene_Punto(p, tolerancia) &&
            m.vectorial->GeoCode_En_Punto(p, args, resultado, tolerancia, rumbo))
            return true;
    }
    resultado.Vacia();
    return false;
}

bool TCjtoCharts::GeoCode_En_Punto_Otro_Hilo(const TPuntoCoord& p, int args, TGeoCode& resultado,
                                             float tolerancia, float rumbo) {
    // The lock is held until the return, so the lists cannot change during the look-up. When it is
    // not obtained the search is not started, which leaves the result untouched; when it is
    // obtained and nothing is found, the result is emptied.
    const std::unique_lock<std::recursive_mutex> l(Cerrojo_Cambios_Mapas(), std::try_to_lock);
    return l.owns_lock() && GeoCode_En_Punto(p, args, resultado, tolerancia, rumbo);
}

TMapa* TCjtoCharts::Busca_Mapa_Pais(const DString& pais) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i) || !orden_[i].vectorial || !orden_[i].vectorial->Tiene_Red()) continue;
        IMapaVectorial& v = *orden_[i].vectorial;
        for (int k = 0; k < v.Num_Paises(); ++k) {
            const DString* e = v.Pais(k);
            if (!e) continue;
            // A new copy for each entry, since the name is converted to that entry's code page
            // before comparing and the next entry may use another.
            DString nombre = pais;
            nombre.ChangeCodepage(e->GetCodepage());
            if (e->Strcmpi(nombre.c_str()) == 0) return orden_.Elem(i);
        }
    }
    return nullptr;
}

// Asks from the narrowest choice to the widest: the named map, the country's map, then all in
// display order. Only a positive answer ends the search; otherwise it returns -1. An empty country
// is filled with the configured one in the request itself, so the caller sees the change.
int TCjtoCharts::Busca_GeoCode(TPeticionGeoCode& peticion, int args) {
    if (peticion.pais.IsEmpty()) peticion.pais = Config_LeeString("Mapa", "DefaultCountry", "");
    auto pregunta = [&](TMapa* m) {
        return m && m->vectorial ? m->vectorial->Busca_GeoCode(peticion, args) : 0;
    };
    if (!peticion.mapa.IsEmpty()) {
        const int r = pregunta(Busca_Mapa_Por_Nombre(peticion.mapa));
        if (r > 0) return r;
    }
    if (!peticion.pais.IsEmpty()) {
        TMapa* m = Busca_Mapa_Pais(peticion.pais);
        // May load a map and so change the lists. It is done before the walk over the display
        // order, not inside it. If the opening gives no map, the question answers 0 and the search
        // goes on.
        if (!m && catalogo_) {
            TStringNomFitx f;
            if (catalogo_->Pais_Por_Nombre(peticion.pais, f)) m = Abre_Mapa_Externo(f);
        }
        const int r = pregunta(m);
        if (r > 0) return r;
    }
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        const int r = orden_.Hay_Elem(i) ? pregunta(orden_.Elem(i)) : 0;
        if (r > 0) return r;
    }
    return -1;
}

// Only charts that contain the point are asked, through their image file; one that gives no depth
// passes the question to the next. The global qualifier is needed because this method hides the
// free function of the same name.
bool TCjtoCharts::Consulta_Profundidad(const TPuntoCoord& p, float& minima, float& maxima) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i)) continue;
        TMapa& m = orden_[i];
        if ((m.GetTipoMapa() & kMapaCarta) && m.Contiene_Punto(p, 0) &&
            ::Consulta_Profundidad(m.fichero_imagen, p, minima, maxima))
            return true;
    }
    return false;
}

// Stops at the first chart that answers, so objects of charts further down are not added.
bool TCjtoCharts::Consulta_POI_Mapas(const TPuntoCoord& p, TBalizas& lista, int modo_lectura) {
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i)) continue;
        TMapa& m = orden_[i];
        if ((m.GetTipoMapa() & kMapaCarta) && m.Contiene_Punto(p, 0) &&
            Consulta_Objetos(m.fichero_imagen, p, lista, modo_lectura))
            return true;
    }
    return false;
}

void TCjtoCharts::ClearGeocodeCache() {
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].vectorial) orden_[i].vectorial->Limpia_Cache_Geocode();
}

void TCjtoCharts::Refresca_Vectoriales() {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i) && cargados_[i].vectorial) cargados_[i].vectorial->Refresca();
}

int TCjtoCharts::Lista_Capas_Vectoriales(uint32_t flags, const TPuntoCoord& p, const DString& mapa,
                                         VectorP<TElementoGPS>& lista) {
    // A name that matches no vector map is not an error: the search continues by position as if
    // none had been given.
    if (!mapa.IsEmpty()) {
        TMapa* m = Busca_Mapa_Por_Nombre(mapa);
        if (m && m->vectorial) {
            Lista_Capas_De(*m, flags, lista);
            return 1;
        }
    }
    int listados = 0;
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        if (!orden_.Hay_Elem(i) || !orden_[i].vectorial || !orden_[i].Contiene_Punto(p, 0)) continue;
        Lista_Capas_De(orden_[i], flags, lista);
        ++listados;
    }
    // Without a position, or when no vector map lies there, the layers come from the first map
    // with a road network, and 0 is returned if there is none.
    if (p.Rellenado() && listados > 0) return listados;
    TMapa* rutas = Busca_Mapa_Vectorial(kVectorialConRed);
    if (!rutas) return 0;
    Lista_Capas_De(*rutas, flags, lista);
    return 1;
}

void TCjtoCharts::Busca_Elementos_Capa(const TPuntoCoord& p, int capa, const DString& mapa,
                                       const DString& filtro, VectorP<TElementoGPS>& lista, int max) {
    // An unknown name ends the search with nothing added, unlike in Lista_Capas_Vectoriales. An
    // empty name and the special routing name both ask the vector maps that contain the point,
    // each with the same maximum.
    if (!mapa.IsEmpty() && mapa.Strcmp("/routingmap") != 0) {
        TMapa* m = Busca_Mapa_Por_Nombre(mapa);
        if (m && m->vectorial) m->vectorial->Busca_Elementos_Capa(p, capa, filtro, lista, max, 0);
        return;
    }
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].vectorial && orden_[i].Contiene_Punto(p, 0))
            orden_[i].vectorial->Busca_Elementos_Capa(p, capa, filtro, lista, max, 0);
}
