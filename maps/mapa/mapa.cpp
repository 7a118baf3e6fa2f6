// The map element: construction, kind flags, names, icons, extent, memory and the element
// operations of the data tree.
#include "maps/mapa/mapa.h"

#include <cmath>
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "elements/gestores/gestores.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapa/vectorial.h"
#include "settings/fields/campos_xml.h"
#include "settings/menus/vector_comandas.h"

namespace {

bool Ext(const TStringNomFitx& f, const char* e) {
    return f.es_extension(e);
}

THooksMapa& Hooks() {
    // Built on first use, so hooks can be set during static initialisation without depending on
    // the order of the source files.
    static THooksMapa h;
    return h;
}

}  // namespace

// ---- hooks ----------------------------------------------------------------------------------------

const THooksMapa& Hooks_Mapa() {
    return Hooks();
}

void Set_Hooks_Mapa(const THooksMapa& h) {
    // The whole set is replaced: a hook left empty in h is empty from then on, even if one was set
    // before.
    Hooks() = h;
}

bool PlugIn_Soporta_Fichero(const TStringNomFitx& fichero, TTipoPlugInMapa tipo) {
    return Hooks().soporta && Hooks().soporta(fichero, tipo);
}

bool PlugIn_Calibracion(const TStringNomFitx& fichero, DString& texto, int max, DString& error) {
    return Hooks().calibracion && Hooks().calibracion(fichero, texto, max, error);
}

bool PlugIn_Lee_Datos(const TStringNomFitx& fichero, const char* opciones, void (*item)(void*, const void*),
                      void* contexto, DString& error) {
    // With a hook installed, both the result and the error text are the hook's own.
    if (Hooks().lee_datos) return Hooks().lee_datos(fichero, opciones, item, contexto, error);
    error = "There is No plugIn for this extension";
    return false;
}

// ---- numbers --------------------------------------------------------------------------------------

void Anyade_Decimal(DString& s, double v, int n) {
    // Infinities and NaN are written as 0, so the text always holds plain digits that a reader can
    // parse.
    if (!std::isfinite(v)) v = 0;
    if (n < 0) n = 0;
    if (n > 12) n = 12;
    bool negativo = v < 0;
    double a = std::fabs(v);
    double escala = std::pow(10.0, n);
    // Cut, not rounded; a tiny allowance keeps values such as 0.29 (0.28999...) from losing a digit.
    double t = std::floor(a * escala + 1e-6);
    // Keeps the conversion to uint64_t in range, since converting a larger double than the type
    // holds is undefined.
    if (t > 9.0e18) t = 9.0e18;
    uint64_t total = static_cast<uint64_t>(t);
    uint64_t p10 = 1;
    for (int i = 0; i < n; ++i) p10 *= 10;
    // Integer and decimal digits are split from one whole number: -3.14159 with n = 3 gives total
    // 3141, then 3 and 141, written "-3.141".
    uint64_t entero = total / p10, frac = total % p10;
    char buf[64];
    // The decimals are padded with zeros on the left, so 5.04 with two digits keeps its "04". The
    // sign is dropped when every digit was cut to zero: -0.001 gives "0.00", not "-0.00".
    if (n > 0)
        std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", negativo && total ? "-" : "",
                      (unsigned long long)entero, n, (unsigned long long)frac);
    else
        std::snprintf(buf, sizeof buf, "%s%llu", negativo && total ? "-" : "", (unsigned long long)entero);
    s += buf;
}

// ---- lifecycle ------------------------------------------------------------------------------------

TChartBase::TChartBase(int tipo, TElementoGPS* padre) : TElementoGPS(tipo, padre) {
    // Two tie points exist from the start. Their pixels are -1, so Valido() rejects them until
    // they are filled in.
    puntos.resize(2);
    poligono.Tipo_Polilinea = 6;
}

TChartBase::~TChartBase() = default;

TMapa::TMapa(TElementoGPS* padre) : TChartBase(kTipoElementoMapa, padre) {}

TMapa::~TMapa() {
    Libera_Imagenes();
}

// ---- kind -----------------------------------------------------------------------------------------

void TMapa::Calcula_Tipo() {
    // Zero means not worked out yet. kMapaCalculado makes the result non-zero even for a map
    // without any content, so the flags are worked out again only after tipo_mapa is set back to
    // 0.
    if (tipo_mapa != 0) return;
    tipo_mapa = kMapaCalculado;
    if (!fichero_vectorial.IsEmpty() || Tiene_Vectorial()) tipo_mapa |= kMapaVectorial;
    if (!fichero_imagen.IsEmpty() || imagen) tipo_mapa |= kMapaRaster;
    if (remoto) tipo_mapa |= kMapaRemoto;
    // This replaces the flags gathered above instead of adding to them: such a map is neither
    // raster nor remote here.
    if (Ext(fichero_imagen, "NV2")) tipo_mapa = kMapaCarta;
    Actualiza_Rutable();
}

int TMapa::Tipo_Fuente() const {
    // The open image's own source answers first. A failed query counts as 0, and 0 becomes 2 when
    // the map is marked remote. Without a source, an open image named by a plain http URL gives 3.
    if (imagen && imagen->Fuente()) {
        int t = 0;
        if (!imagen->Fuente()->Tipo_Fuente(t)) t = 0;
        return (t == 0 && remoto) ? 2 : t;
    }
    if (imagen && std::strncmp(fichero_imagen.nom_total(), "http://", 7) == 0) return 3;
    return remoto ? 2 : 0;
}

void TMapa::Calcula_Necesita_Mezcla() {
    // One of the three conditions is enough; -1 means no transparent colour. The result is stored,
    // so it has to be worked out again after the opacity, the colour or the image changes.
    necesita_mezcla =
        opacidad < 255 || color_transparente != -1 || (imagen && imagen->Bits_Per_Pixel() == 32);
}

// ---- names ----------------------------------------------------------------------------------------

void TMapa::Nom__Elemento(DString& texto) {
    if (!titulo.IsEmpty()) {
        texto = titulo;
        return;
    }
    // A hipermap kept as a folder has the same file name inside each one, so the folder's name is
    // shown: "Alpes.hmap/mainfile.imp" appears as "Alpes.hmap", not "mainfile".
    if (Tiene_Capas() && TStringNomFitx(nombre.nom_fitx_ext()).d_str().Strcmpi("mainfile.imp") == 0) {
        TStringNomFitx carpeta(nombre.npath());
        if (carpeta.es_extension("hmap")) {
            texto = carpeta.nom_fitx_ext();
            return;
        }
    }
    texto = nombre.nom_fitx_sinext();
}

void TMapa::Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) {
    texto = "";
    if (vectorial) vectorial->Hint_Elemento(texto, a, p, b);
}

bool TMapa::Es_Vacio() const {
    if (virtual_) return true;
    // A hipermap counts as filled through its layers, even when it has no name or image of its
    // own.
    if (Tiene_Capas()) return false;
    if (nombre.d_str().Strcmp(Texto_Idioma("Mapas", 143).c_str()) == 0) return true;
    return nombre.IsEmpty() && fichero_imagen.IsEmpty();
}

TStringNomFitx TMapa::Get_Nom_Guardar_Como() {
    TStringNomFitx f = nombre;
    // A vector map read from another format is offered under the same name with the MPV extension,
    // for example plano.dxf as plano.MPV. Only the copy changes, not the map's name.
    if (Tiene_Vectorial() && !Ext(nombre, "MPV") && !Ext(nombre, "IMP")) f.Cambia_Ext("MPV");
    return f;
}

bool TMapa::NombreElemNatural() const {
    static const char* const no_naturales[] = {"DGN", "DXF", "DWG", "SHP", "MP", "JPG", "PNG", "BMP"};
    for (const char* e : no_naturales)
        if (Ext(nombre, e)) return false;
    return true;
}

const char* TMapa::StrForComparations() const {
    return nombre.nom_fitx_ext();
}

bool TMapa::Menor_Nombre(const TMapa& a, const TMapa& b) {
    // Sorts by file name and uses the full path only to break ties, so maps of the same name in
    // different folders still have a fixed order. Two maps tie only when Mismo_Nombre holds for
    // them.
    int c = std::strcmp(a.nombre.nom_fitx_ext(), b.nombre.nom_fitx_ext());
    if (c != 0) return c < 0;
    return std::strcmp(a.nombre.nom_total(), b.nombre.nom_total()) < 0;
}

bool TMapa::Mismo_Nombre(const TMapa& a, const TMapa& b) {
    return std::strcmp(a.nombre.nom_total(), b.nombre.nom_total()) == 0;
}

TStringNomFitx TMapa::Ruta_Relativa(const TStringNomFitx& dado) const {
    TStringNomFitx f = dado;
    // An absolute path is kept only while the file exists. Otherwise its folders are dropped and
    // the file is taken to lie beside the map: with the map in D:\mapas, a missing C:\viejo\a.jpg
    // becomes D:\mapas\a.jpg. A relative path keeps its subfolders. The resulting name is not
    // checked.
    if (f.Path_Absoluto()) {
        if (TFitxUtils::Verifica_Existencia_Archivo(f)) return f;
        f = TStringNomFitx(dado.nom_fitx_ext());
    }
    TStringNomFitx r;
    r.Set_Path_y_Fitx(nombre.npath().c_str(), f.nom_total());
    return r;
}

bool TMapa::Ruta_Imagen(TStringNomFitx& out) const {
    // True means only that an image is named; whether the file exists is left to the caller, as in
    // Bits_Imagen.
    if (fichero_imagen.IsEmpty()) return false;
    out = Ruta_Relativa(fichero_imagen);
    return true;
}

// ---- icons ----------------------------------------------------------------------------------------

TDibIGyMask* TMapa::GetIcon(int& indice, TStringNomFitx& fichero) {
    fichero.Vacia();
    if (Ext(nombre, "cdem") || Ext(nombre, "hdr")) {
        indice = 1;
        return nullptr;
    }
    TElementoGPS* p = GetPadre();
    // The grandparent's icon is used here, and it fills in both outputs. The extension test above
    // comes first, so an elevation file keeps its own icon even in this position.
    if (p && p->Tipo_Obj() == 23 && p->GetPadre()) return p->GetPadre()->GetIcon(indice, fichero);
    if (Tiene_Vectorial() || !fichero_vectorial.IsEmpty())
        indice = 24;
    else if (Tipo_Fuente() != 0)
        indice = 13;
    else
        indice = 2;
    return nullptr;
}

int TMapa::TieneHijos() const {
    const int n = vectorial ? vectorial->TieneHijos() : 0;
    // The tile list counts as one child however many tiles it holds. This has to agree with
    // ObtenHijos_Adv, which inserts the list itself.
    return n + (Tiene_Teselas() ? 1 : 0);
}

int TMapa::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (vectorial) vectorial->ObtenHijos_Adv(out, params);
    if (TManagerTileList* l = Get_Lista_Teselas()) out.Inserta(l);
    return out.Num_Elem();
}

bool TMapa::GetProyeccion(TProyeccion& p) {
    p.Copia(&proyeccion);
    return true;
}

// ---- memory ---------------------------------------------------------------------------------------

int32_t TMapa::Memoria_Estimada() const {
    if (Es_Vacio()) return 0;
    // A declared size, zero included, wins over the calculation; -1 means none was declared.
    if (memoria_declarada >= 0) return memoria_declarada;
    const TStringNomFitx& f = fichero_imagen.IsEmpty() ? nombre : fichero_imagen;
    int64_t bits = bits_pixel == 0 ? 3 : bits_pixel;
    // Images of these types count as taking no memory, whatever their size in pixels.
    static const char* const sin_memoria[] = {"ECW", "SID", "JP2", "RMAP", "RTMAP", "TIF"};
    for (const char* e : sin_memoria)
        if (Ext(f, e)) bits = 0;
    // In 64 bits: a large image must not wrap into a small or negative estimate. The sizes and the
    // depth come from the file, so even the 64-bit product is checked before it is made.
    if (ancho < 0 || alto < 0 || bits < 0) return 0;
    int64_t pixeles = int64_t(ancho) * int64_t(alto);
    // The bits > 0 test also prevents a division by zero for the types set to 0 above.
    if (bits > 0 && pixeles > INT64_MAX / bits) return INT32_MAX;
    int64_t v = pixeles * bits / 8;
    // The estimate stops at the largest int32_t: 40000 x 40000 pixels at 24 bits need
    // 4,800,000,000 bytes and give INT32_MAX.
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

int64_t TMapa::Memoria_Usada(bool completa) {
    int64_t m = poligono.MemoriaUsada();
    m += int64_t(poligono_pixels.size()) * int64_t(sizeof(vector2D) + sizeof(void*));
    m += int64_t(puntos.size()) * int64_t(sizeof(TPuntoUnion) + sizeof(void*));
    m += int64_t(sizeof(TMapa));
    if (imagen) {
        m += imagen->MemoriaUsada();
        // The painted image may be the same object as the open one, and is then counted once.
        if (imagen_pintada && imagen_pintada != imagen) m += imagen_pintada->MemoriaUsada();
    } else if (completa && !Tiene_Vectorial()) {
        m += Memoria_Estimada();
    }
    if (vectorial) m += vectorial->MemoriaUsada();
    return m;
}

unsigned int TMapa::MemoriaUsada() {
    int64_t m = Memoria_Usada(false);
    // Totals beyond 32 bits are reported as the largest value instead of wrapping round to a small
    // one.
    return m > 0xffffffffLL ? 0xffffffffu : static_cast<unsigned int>(m);
}

bool TMapa::Bits_Imagen() {
    if (imagen) {
        bits_pixel = imagen->Bits_Per_Pixel();
        return true;
    }
    if (Ext(fichero_imagen, "JPG")) {
        bits_pixel = 24;
        return true;
    }
    if (Ext(fichero_imagen, "GIF")) {
        bits_pixel = 8;
        return true;
    }
    TStringNomFitx f;
    // An existing file of another type leaves bits_pixel as it was; only a missing one sets it to
    // 0.
    if (Ruta_Imagen(f) && TFitxUtils::Verifica_Existencia_Archivo(f)) return true;
    bits_pixel = 0;
    return false;
}

// ---- images ---------------------------------------------------------------------------------------

void TMapa::Libera_Imagenes() {
    // The tile list reads the image's tiled source: it goes first.
    lista_teselas_.reset();
    fuente_teselas_.reset();
    // Both pointers may name one object, so the painted image is deleted only when it differs;
    // otherwise the same image would be freed twice.
    if (imagen_pintada && imagen_pintada != imagen) delete imagen_pintada;
    imagen_pintada = nullptr;
    delete imagen;
    imagen = nullptr;
}

std::recursive_mutex& Cerrojo_Cambios_Mapas() {
    // Recursive, so that a change made within another change on the same thread does not block on
    // itself.
    static std::recursive_mutex m;
    return m;
}

void TMapa::Vacia_Mapa() {
    // Held until the end, so a look-up that takes the lock finds the map either whole or already
    // emptied.
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    fichero_imagen.Vacia();
    fichero_vectorial.Vacia();
    nombre.Vacia();
    Libera_Imagenes();
    vectorial.reset();
    capas_.reset();
    bloque_capas = "";
    offset_x = offset_y = 0;
    remoto = false;
    TeGuarde();
}

bool TMapa::LeeImagen(bool forzar, DString& error, TMonitorProc* monitor, const char* opciones) {
    // Unless forced, an open image or vector part is enough and nothing is read again.
    if (forzar || (!imagen && !Tiene_Vectorial())) return Lee_Contenido(error, monitor, opciones, 0);
    return true;
}

bool TMapa::Lee_Con_Imagen(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    if (!Lee(fichero, error, monitor)) return false;
    return LeeImagen(true, error, monitor, nullptr);
}

// ---- extent and containment ---------------------------------------------------------------------

bool TMapa::Incre_Extremos(TRectCoord& r) {
    if (Tiene_Capas()) {
        // Each layer is visited even after one succeeds, because each must enlarge r; one success
        // is enough for the result.
        bool alguna = false;
        for (const auto& m : capas_->mapas)
            if (m->Incre_Extremos(r)) alguna = true;
        return alguna;
    }
    // An empty map succeeds but leaves r unchanged.
    if (Es_Vacio()) return true;
    // The sources go from most to least exact: the map's own outline, then the vector part's
    // extent, then the image corners put through the calibration.
    if (poligono_propio && poligono.Num_Puntos() > 0) return poligono.Incre_Extremos(r);
    if (vectorial && vectorial->Incre_Extremos(r) && r.valido) return true;
    const double w = ancho, h = alto;
    const vector2D esquinas[4] = {XY(0, 0), XY(w, 0), XY(w, h), XY(0, h)};
    int n = 0;
    for (const vector2D& px : esquinas) {
        TPuntoCoordE c;
        // A corner the calibration cannot convert is skipped; the call fails only when none of the
        // four converts.
        if (!Pixel_a_Coord(px, c, -1)) continue;
        c.Limita_X();
        c.Limita_Y();
        r.Crece_Incluyendo_CoordE(c, 0, true);
        ++n;
    }
    if (n == 0) return false;
    // A straight image edge may be curved in geographic coordinates and reach beyond its corners,
    // so the middle of each side is added too. A failure here does not matter, as the corners
    // already gave an extent.
    const vector2D medios[4] = {XY(double(ancho / 2), 0), XY(w, double(alto / 2)), XY(double(ancho / 2), h),
                                XY(0, double(alto / 2))};
    for (const vector2D& px : medios) {
        TPuntoCoordE c;
        if (!Pixel_a_Coord(px, c, -1)) continue;
        c.Limita_X();
        c.Limita_Y();
        r.Crece_Incluyendo_CoordE(c, 0, true);
    }
    return true;
}

bool TMapa::Contiene_Punto(const TPuntoCoord& p, float tolerancia) {
    if (Tiene_Capas()) {
        try {
            for (const auto& m : capas_->mapas)
                if (m->Contiene_Punto(p, tolerancia)) return true;
        } catch (...) {
        }
        return false;
    }
    try {
        // Fewer than three points enclose no area, so a default outline is requested first; this
        // test can therefore change the map. If there is still none, the position is converted to
        // a pixel and compared with the image size, edges included: at a width of 800, x = 800 is
        // inside.
        if (poligono.Num_Puntos() < 3) Poligono_Defecto();
        if (poligono.Num_Puntos() >= 3) return poligono.Contiene(p);
        vector2D px;
        if (!Coord_a_Pixel(p, px, -1)) return false;
        return px.x >= 0 && px.x <= ancho && px.y >= 0 && px.y <= alto;
    } catch (...) {
        return false;
    }
}

void TMapa::Cambia_Datums_Todo(int de, int a) {
    if (vectorial) vectorial->Cambia_Datums_Todo(de, a);
    if (capas_) {
        for (const auto& m : capas_->mapas) m->Cambia_Datums_Todo(de, a);
        for (const auto& o : capas_->otras) o->Cambia_Datums_Todo(de, a);
    }
    DString error;
    // The order matters: the matrices are built on the projected tie points, and the outline on
    // the finished calibration. The error text is dropped, as this operation returns nothing.
    Calcula_Proyecciones(error);
    Calcula_Matrices();
    Poligono_Defecto();
}

bool TMapa::Lee_Carpeta_IMP(const TStringNomFitx& carpeta, DString& error) {
    TStringNomFitx f;
    // Nom__Elemento recognises this same file name when it shows the folder's name for a hipermap.
    f.Set_Path_y_Fitx(carpeta.nom_total(), "mainfile.imp");
    return Lee(f, error, nullptr);
}
