// The layers of a hipermap (created from the map file, moved, removed, found), opening a map's
// content (layers, image description, image file, vector part) and the vector part's opening with
// its style file.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/lectura_texto.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "tracks/vol_gps.h"

namespace {

// Builds the layer set of a hipermap and opens the content of a map. Reading the layer block makes
// an element for each listed file, reads it and gives it to the layer set, which owns it until
// Saca_Hijo releases it. Opening the content goes one of two ways: a map with map layers opens
// those and calibrates itself over their joined extent, while a map without them opens its image
// and then its vector part. Relief and vector parts are made through creator functions that must
// be registered first.
FuncionCreaRelieve g_crea_relieve = nullptr;
FuncionCreaVectorial g_crea_vectorial = nullptr;
FuncionMemoriaVectorial g_memoria_vectorial = nullptr;

// Null options count as no options. The match is a plain substring search, so the option is also
// found inside a longer word.
bool Tiene_Opcion(const char* opciones, const char* opcion) {
    return opciones && std::strstr(opciones, opcion) != nullptr;
}

// The files a "File" entry names: every match of a pattern (folders left out), or the one file.
bool Ficheros_De_Entrada(const TStringNomFitx& f, std::vector<TStringNomFitx>& out, DString& error) {
    const char* n = f.nom_fitx_ext();
    if (!std::strchr(n, '*') && !std::strchr(n, '?')) {
        // A name without wildcards is passed on without looking at the disk, so a missing file
        // shows up when the layer is read.
        out.push_back(f);
        return true;
    }
    TIteradorFitx it(f);
    while (it.Siguiente()) {
        if (it.Es_Carpeta) continue;
        // The limit is tested before adding: kMaxCapasPatron files are accepted and one more match
        // fails the whole entry. Folders were skipped above and do not count.
        if (static_cast<int>(out.size()) >= kMaxCapasPatron) {
            char t[64];
            std::snprintf(t, sizeof t,
                          "Hipermap layer pattern matches more than %d files: ", kMaxCapasPatron);
            error = t;
            error += f.nom_fitx_ext();
            return false;
        }
        out.push_back(it.Fitx_Actual);
    }
    // A pattern without matches is no error; out stays empty and the entry adds no layer.
    return true;
}

// Carries the arguments of Abre_Vectorial through the void pointer of the slow process to
// Abre_Vectorial_Lento. It lives on the caller's stack, so it is valid only while that call runs.
struct TAperturaVectorial {
    TMapa* mapa;
    bool informa;
};

}  // namespace

TConjuntoMapasVector::TConjuntoMapasVector() {
    // Room for the usual layer counts: a handful of maps, fewer other layers.
    mapas.reserve(10);
    otras.reserve(3);
}
// Deletes the layers still held in both lists; one taken out with Saca_Hijo is no longer among
// them.
TConjuntoMapasVector::~TConjuntoMapasVector() = default;

// Passing null takes the registration back, and Crea_Relieve then answers null.
void Set_Creador_Relieve(FuncionCreaRelieve f) {
    g_crea_relieve = f;
}

TMapa* Crea_Relieve(TElementoGPS* padre) {
    return g_crea_relieve ? g_crea_relieve(padre) : nullptr;
}

void Set_Creador_Vectorial(FuncionCreaVectorial f) {
    g_crea_vectorial = f;
}

FuncionCreaVectorial Creador_Vectorial() {
    return g_crea_vectorial;
}

void Set_Memoria_Cache_Vectorial(FuncionMemoriaVectorial f) {
    g_memoria_vectorial = f;
}

int64_t Memoria_Cache_Vectorial() {
    return g_memoria_vectorial ? g_memoria_vectorial() : 0;
}

// ---- the layer set --------------------------------------------------------------------------------

bool TMapa::Tiene_Capas() const {
    // Counts map layers only. A set that holds nothing but other layers answers false, and
    // Lee_Contenido then treats the map as a plain one.
    return capas_ && !capas_->mapas.empty();
}

// Makes the set on first use. A map that never got a layer has a null capas_, which is why the
// other methods test it.
TConjuntoMapasVector& TMapa::Crea_Capas() {
    if (!capas_) capas_.reset(new TConjuntoMapasVector());
    return *capas_;
}

// Goes down through the map layers, so an image inside a nested hipermap counts too.
bool TMapa::Tiene_Imagen() const {
    if (imagen) return true;
    if (capas_)
        for (const auto& m : capas_->mapas)
            if (m->Tiene_Imagen()) return true;
    return false;
}

// Reads the file into a new element before the layer set takes it, so a failed read adds no entry.
// Types 6 and 8 are maps: they go to mapas and come back through capa. Types 0 and 3 go to otras
// and leave capa null, although the call succeeds.
bool TMapa::Crea_Capa_Hipermapa(const TStringNomFitx& fichero, int pregunta, const char* opciones,
                                DString& error, TMapa** capa) {
    if (capa) *capa = nullptr;
    const int tipo = Tipo_Fichero_Por_Extension(fichero, -1, -1);
    TElementoGPS* e = nullptr;
    TMapa* mapa = nullptr;
    if (tipo == 0) {
        e = new TVolGPS(this);
    } else if (tipo == 3) {
        e = new TBalizas(this);
    } else if (tipo == 6) {
        e = mapa = Crea_Relieve(this);
    } else if (tipo == 8) {
        e = mapa = new TMapa(this);
    }
    // Also reached for type 6 when no relief creator is registered.
    if (!e) {
        DString nom;
        Nom__Elemento(nom);
        error = "Hipermap layer cannot be created: ";
        error += nom;
        error += " unknown file type: ";
        error += fichero.nom_fitx_ext();
        return false;
    }
    // Until a list takes the element it belongs to this method, hence the delete on failure.
    if (!e->LeeEx(fichero, error, nullptr, pregunta != 0, opciones)) {
        delete e;
        return false;
    }
    TConjuntoMapasVector& c = Crea_Capas();
    e->Set_Flag(bCapaHipermapa, true);
    // For a map, mapa and e are the same object; a single list may own it, or it would be deleted
    // twice.
    if (mapa) {
        c.mapas.emplace_back(mapa);
        if (capa) *capa = mapa;
    } else {
        c.otras.emplace_back(e);
    }
    return true;
}

// Walks the HLayer entries in order and stops at the first failure; layers created before it stay
// in the set.
bool TMapa::Lee_Capas_Hipermapa(const TItemXML& capas, int pregunta, const char* opciones, DString& error) {
    for (int i = 0; i < capas.Num_Hijos(); ++i) {
        const TItemXML* entrada = capas.Hijo(i);
        if (!entrada || entrada->nombre != "HLayer") continue;
        // The map that the items after a File describe. It is null before the first File, after a
        // pattern without matches and when the file added last was no map; the settings are then
        // skipped. After a pattern they apply to the last file alone.
        TMapa* ultima = nullptr;
        for (int k = 0; k < entrada->Num_Hijos(); ++k) {
            const TItemXML* h = entrada->Hijo(k);
            if (!h) continue;
            const std::string valor(h->valor.c_str());
            if (h->nombre == "File") {
                ultima = nullptr;
                TStringNomFitx f(valor.c_str());
                // Relative names count from the folder of this map's own file, so nombre must be
                // set before the call, as Lee_IMP_Texto does.
                if (!f.Path_Absoluto()) f.Set_Path_y_Fitx(nombre.npath().c_str(), valor.c_str());
                std::vector<TStringNomFitx> ficheros;
                if (!Ficheros_De_Entrada(f, ficheros, error)) return false;
                for (const TStringNomFitx& uno : ficheros) {
                    // A hipermap that lists itself, or one that holds it, would never end.
                    if (En_Cadena_Lectura(uno)) {
                        error = "Hipermap lists itself or a hipermap that holds it: ";
                        error += uno.nom_fitx_ext();
                        return false;
                    }
                    if (Profundidad_Cadena_Lectura() >= kMaxAnidamientoFile) {
                        char t[64];
                        std::snprintf(t, sizeof t,
                                      "Hipermaps nested more than %d deep: ", kMaxAnidamientoFile);
                        error = t;
                        error += uno.nom_fitx_ext();
                        return false;
                    }
                    TMapa* m = nullptr;
                    if (!Crea_Capa_Hipermapa(uno, pregunta, opciones, error, &m)) return false;
                    ultima = m;
                }
            } else if (!ultima) {
                continue;
            } else if (h->nombre == "MaxZoomLevel") {
                ultima->max_zoom = A_Float(Numero(valor));
            } else if (h->nombre == "MinZoomLevel") {
                ultima->min_zoom = A_Float(Numero(valor));
            } else if (h->nombre == "visible") {
                // Only the lowest bit counts: 1 shows the layer, while 0, 2 or a text that is no
                // number hides it.
                ultima->Set_Flag(bVisible, (std::atoi(valor.c_str()) & 1) != 0);
            }
        }
    }
    return true;
}

// Moves a map layer by paso places and keeps the order of the others. A step of 0 moves nothing
// and tells whether there is an order to change. A move past either end is refused, not shortened.
bool TMapa::Desplaza_Orden_hijo(TElementoGPS* hijo, int paso) {
    if (!capas_) return false;
    auto& l = capas_->mapas;
    if (paso == 0) return l.size() > 1;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].get() != hijo) continue;
        // Signed, so that a negative step from the first places falls below zero instead of
        // wrapping round.
        const int64_t destino = static_cast<int64_t>(i) + paso;
        if (destino < 0 || destino >= static_cast<int64_t>(l.size())) return false;
        // The pointer is moved out first, as erase would otherwise delete the layer. With A B C D
        // and B moved by 2, i is 1 and destino 3: erasing leaves A C D, and inserting at 3 gives A
        // C D B. The target is the final index and needs no correction.
        std::unique_ptr<TMapa> m = std::move(l[i]);
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(destino), std::move(m));
        return true;
    }
    return false;
}

namespace {

// Takes the element out of the list without deleting it; false when it is not there.
template <class T>
bool Saca_De(std::vector<std::unique_ptr<T>>& l, const TElementoGPS& e) {
    for (size_t i = l.size(); i-- > 0;) {
        if (l[i].get() != &e) continue;
        (void)l[i].release();
        // The slot holds null after the release, so erasing it deletes nothing.
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

}  // namespace

// Passes ownership to the caller, who must keep or delete the element. The map is marked as
// changed only if the element was found in one of the lists.
bool TMapa::Saca_Hijo(TElementoGPS& hijo) {
    // A layer does not give its own layers away.
    if (Flag(bCapaHipermapa) || !capas_) return false;
    if (!Saca_De(capas_->otras, hijo) && !Saca_De(capas_->mapas, hijo)) return false;
    TeModifique(nullptr);
    return true;
}

// Looks at the direct map layers only, unlike Busca_Elemento_GPS, which goes down into nested
// ones.
TMapa* TMapa::Busca_Capa(const TElementoGPS* e) {
    if (capas_)
        for (const auto& m : capas_->mapas)
            if (m.get() == e) return m.get();
    return nullptr;
}

// Compares addresses, not contents.
bool TMapa::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    if (vectorial && (&e == vectorial.get() || vectorial->Busca_Elemento_GPS(e))) return true;
    if (capas_) {
        for (const auto& m : capas_->mapas)
            if (m->Busca_Elemento_GPS(e)) return true;
        for (const auto& o : capas_->otras)
            if (o.get() == &e || o->Busca_Elemento_GPS(e)) return true;
    }
    return false;
}

// ---- the content ----------------------------------------------------------------------------------

bool TMapa::Lee_Contenido(DString& error, TMonitorProc* monitor, const char* opciones, int pregunta) {
    // Leaves before the opening time is set, as nothing is opened.
    if (Tiene_Opcion(opciones, "/noimage")) return true;
    ultima_apertura.Set_Ahora();
    if (Tiene_Capas()) {
        // Every layer is tried, so that one missing file does not hide the state of the others.
        bool ok = true;
        TRectCoord r;
        for (const auto& m : capas_->mapas) {
            // The layers get null options, so the hipermap's own switches do not reach them.
            if (!m->Lee_Contenido(error, monitor, nullptr, pregunta)) ok = false;
            m->Incre_Extremos(r);
        }
        if (!ok || !r.valido) return false;
        // The first layer lends its projection; it exists, because Tiene_Capas was true.
        const bool calibrado = Calibra_Rectangulo(r.Esquina_InfIzq(), r.Esquina_SupDer(), 10000, 10000,
                                                  &capas_->mapas[0]->proyeccion);
        virtual_ = false;
        return calibrado;
    }
    // A description kept as text is parsed once. The text is dropped whether it parsed or not, and
    // without a tree the map goes on to its image file.
    if (!texto_descripcion_imagen.IsEmpty() && !descripcion_imagen) {
        TParserXML parser;
        std::unique_ptr<TItemXML> arbol(new TItemXML(""));
        DString e;
        if (parser.Lee_Str(texto_descripcion_imagen, *arbol, &e)) descripcion_imagen = std::move(arbol);
    }
    texto_descripcion_imagen = "";
    if (descripcion_imagen) {
        Libera_Imagenes();
        // Moving the tree out uses the description up, so a second call does not build the picture
        // again.
        std::unique_ptr<TItemXML> arbol = std::move(descripcion_imagen);
        TDibIGformat* im = new TDibIGformat();
        if (!im->Lee_XML(*arbol, nombre.nom_total(), &error, opciones)) {
            delete im;
            Libera_Imagenes();
            return false;
        }
        // Both pointers name one object, not two pictures to delete.
        imagen = imagen_pintada = im;
    } else if (!fichero_imagen.IsEmpty() && !imagen) {
        if (Mantiene_Archivos_Abiertos(fichero_imagen)) pregunta = 0;
        if (!Abre_Imagen_Raster(error, pregunta, monitor, opciones)) return false;
    }
    // Without the vector maps installed no vector part can exist: the image alone is the content.
    if (!fichero_vectorial.IsEmpty() && (vectorial || g_crea_vectorial) &&
        !Abre_Vectorial(error, pregunta, monitor, true))
        return false;
    // Comes last, so a failed opening leaves the visibility as it was.
    if (Tiene_Opcion(opciones, "/novisible")) Set_Flag(bVisible, false);
    return true;
}

// ---- the vector part ------------------------------------------------------------------------------

IMapaVectorial* TMapa::Crea_Vectorial() {
    // An existing part is returned again. Extensions other than these two create nothing here, so
    // the result may be null.
    if (!vectorial && g_crea_vectorial &&
        (fichero_vectorial.es_extension("mpvf") || fichero_vectorial.es_extension("vmap")))
        vectorial.reset(g_crea_vectorial(*this));
    return vectorial.get();
}

void TMapa::TeModifique(TeModifiqueParam* param) {
    // A vector map file is never written from here: its changes are no changes of the map.
    if (vectorial && (fichero_vectorial.es_extension("mpvf") || fichero_vectorial.es_extension("vmap")))
        return;
    TElementoGPS::TeModifique(param);
}

void TMapa::Actualiza_Rutable() {
    if (vectorial && vectorial->Tiene_Red() && !(tipo_mapa & kMapaRutable)) tipo_mapa |= kMapaRedNoUsada;
}

bool Abre_Vectorial_Pasos(TMapa& m, DString& error, TMonitorProc* monitor, bool informa) {
    IMapaVectorial& v = *m.vectorial;
    const TStringNomFitx fichero = m.Ruta_Relativa(m.fichero_vectorial);
    // The map's own style, else the default style of its folder, else that of the program folder.
    TStringNomFitx estilo = m.nombre;
    estilo.Cambia_Ext("clay");
    if (!TFitxUtils::Verifica_Existencia_Archivo(estilo)) {
        estilo.Set_Path_y_Fitx(m.nombre.npath().c_str(), "default.clay");
        if (!TFitxUtils::Verifica_Existencia_Archivo(estilo)) {
            estilo = TStringNomFitx("default.clay");
            estilo.Set_Path_Exe();
        }
    }
    const bool hay_estilo = TFitxUtils::Verifica_Existencia_Archivo(estilo);
    // The vector part decides whether styles load before or after opening. In the early case a
    // failure stops the opening only if it brings a message.
    if (hay_estilo && !v.Estilos_Tras_Abrir()) {
        DString e;
        if (!v.Carga_Estilos(estilo, e) && !e.IsEmpty()) {
            error = e;
            return false;
        }
        m.max_zoom = v.Max_Zoom();
    }
    if (!v.Abre(fichero, m.proyeccion, m.datum, error, monitor)) return false;
    if (hay_estilo && v.Estilos_Tras_Abrir() && !fichero.es_extension("shp")) {
        DString e;
        v.Carga_Estilos(estilo, e);
    }
    // The calibration is tried whenever it is needed; informa decides only whether its failure
    // fails the opening.
    if (v.necesita_calibracion && !m.Calibra_Vectorial() && informa) {
        error = Texto_Idioma("Menu", 280);
        return false;
    }
    return true;
}

namespace {

bool Abre_Vectorial_Lento(void* user, DString& error, TMonitorProc* monitor) {
    auto* a = static_cast<TAperturaVectorial*>(user);
    return Abre_Vectorial_Pasos(*a->mapa, error, monitor, a->informa);
}

}  // namespace

// With a monitor the steps run directly and report to it; without one they run through
// Ejecuta_Proceso_Lento.
bool TMapa::Abre_Vectorial(DString& error, int pregunta, TMonitorProc* monitor, bool informa) {
    IMapaVectorial* v = Crea_Vectorial();
    if (!v) return false;
    const DString progreso =
        Formatea_Texto(Texto_Idioma("DuvidAZI", 82), TStringNomFitx(fichero_vectorial).nom_fitx_ext());
    if (monitor) {
        monitor->SetTexto(progreso.c_str());
        if (!Abre_Vectorial_Pasos(*this, error, monitor, informa)) return false;
        tipo_mapa = v->tipo_mapa;
        Calcula_Tipo();
        return true;
    }
    // The runner shows its own progress and never asks: the question flag has nothing to reach.
    (void)pregunta;
    TAperturaVectorial a{this, informa};
    DString e;
    if (!Ejecuta_Proceso_Lento(Abre_Vectorial_Lento, &a, e, Texto_Idioma("DuvidAZI", 1).c_str(),
                               progreso.c_str(), false)) {
        error = e;
        return false;
    }
    // A vector part opened already by the map's read handed its record over then.
    if (v->registro_icono) registro_icono = std::move(v->registro_icono);
    // Needs the opened net, so it runs after the steps have succeeded.
    Actualiza_Rutable();
    return true;
}
