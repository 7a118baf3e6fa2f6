// Layers: one class of map features (the lines, areas and points of a vector map, the elements of a
// map calibrated with layers, a category of personal POIs or of radars) with a day and a night
// style, the scale range in which it shows, routing attributes, a name with one alternative per
// language and an optional list of sub-layers. TCapasPolilineas holds layers; TCapasPolilineasMain
// is the top list of a layer file (capas_fichero.cpp reads and writes both file forms) and
// TCapasPolilineasGlobal the engine's one shared list. The polylines paint with their layer's
// style through GetEstilo_DiaNoche and Etiquetas_Visibles.
#pragma once
#include <cstdint>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/capas/estilo_polilinea.h"
#include "elements/model/elemento_gps.h"
#include "graphics/dc/objetos_ig.h"

class TCapasPolilineas;
class TCapasPolilineasMain;
class TDibIGyMask;
class TFicheroKVX;

// Limits of what a layer file may describe: deeper nesting or more layers in one tree are a
// corrupted file.
constexpr int kMaxProfundidadCapas = 32;
constexpr int kMaxCapasArbol = 100000;
constexpr const char* kErrorCapasCorrupto = "Error: Layer file corrupted";
constexpr uint32_t kVersionClayb = 18;
constexpr const char* kNombrePersonalPOIs = "PersonalPOIs.clayb";

// Whether a map element (type 8) tells the element counts of its layers; maps install it. Until
// then no map does, so no layer under a map hides for an empty count.
using FuncionMapaConCuentas = bool (*)(const TElementoGPS& mapa);
void Set_Mapa_Con_Cuentas(FuncionMapaConCuentas f);

class TCapaPolilineas : public TElementoGPS {
  public:
    TCapaPolilineas();
    TCapaPolilineas(TElementoGPS* padre, uint8_t poi);
    ~TCapaPolilineas() override;
    TCapaPolilineas(const TCapaPolilineas&) = delete;
    TCapaPolilineas& operator=(const TCapaPolilineas&) = delete;

    void Nom__Elemento(DString& texto) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool HideElement() override;
    bool Visible_Modificable() override { return true; }
    void Visible_Modificado() override { TeModifique(nullptr); }
    void TeModifique(TeModifiqueParam* param) override;
    bool SetMenuPopup(TVectorComandas&, EFlagsContextMenuElemGPS, int) override { return true; }
    const char* StrForComparations() const override;
    unsigned int MemoriaUsada() override;

    // The style in force: the night one while "Windows"/"Vision_Nocturna" is not 0.
    virtual const TEstiloPolilinea* GetEstilo_DiaNoche();
    // Whether the polylines of the layer show their names (attribute 1118).
    virtual bool Etiquetas_Visibles();
    TEstiloPolilinea& Estilo_Actual();
    TDibIGyMask*& Icono_Actual();
    // Both styles take the icon (the cache owns it).
    void Pon_Icono(TDibIGyMask* icono);

    // Visibility at a scale (metres per pixel), a zoom (pixels per metre) or an integer zoom, for a
    // level that multiplies the range by 2 to its power; the parent layers must show too.
    bool Visible_Escala(float escala, int nivel);
    bool Visible_Zoom(float zoom, int nivel);
    bool Visible_Nivel(int zoom, int nivel);
    // The width in metres of the style in force, inherited from the parent layers when asked; -1.
    static float Ancho_Metros(TCapaPolilineas* capa, bool heredar);
    void Recalcula_Escalas();
    void Carga_Icono(const char* path_iconos);
    void Copia_Valores(const TCapaPolilineas& o);
    void Copia(const TCapaPolilineas& o);
    TCapaPolilineas* Capa_Padre() const;
    bool Es_O_Dentro_De(int32_t id) const;
    // The language text of section "Layers" for the id; empty for an id without a default name.
    static void Nombre_Por_Defecto(int32_t id, DString& texto);
    // The name shown: language references replaced, or the default name of the id.
    DString Nombre_Mostrado() const;
    // The sub-layer list, made empty when there is none.
    TCapasPolilineas& Crea_Subcapas();

    int32_t id = 9000;
    DString nombre_raw;  // every language's alternative, joined by "|"
    bool seleccionada = false;
    TEstiloPolilinea dia;
    TEstiloPolilinea noche;
    TDibIGyMask* icono_dia = nullptr;  // the cache's; the styles point at its bitmap
    TDibIGyMask* icono_noche = nullptr;
    int16_t atributo_1121 = 0;
    int16_t atributo_1124 = 0;
    uint8_t atributo_1123 = 0;
    float escala_min = 0.0f;
    float escala_max = 0.0f;
    float inv_min = 0.0f;
    float inv_max = 0.0f;
    int32_t umbral_min = 0;
    int32_t umbral_max = 0;
    int32_t nivel_cache = 16;
    bool con_limite = false;
    bool min_activa = false;
    bool max_activa = false;
    DString fichero_icono;
    float velocidad_ruta = 0.0f;
    uint8_t clase_ruta = 0;
    uint8_t poi = 0;
    uint8_t atributo_1118 = 1;
    int32_t atributo_1117 = -1;
    uint32_t num_elementos = 0;
    TCapasPolilineas* subcapas = nullptr;  // owned
    bool mostrar_subcapas = true;
    uint32_t mascara_a = 0xFFFFFFFFu;
    uint32_t mascara_b = 0xFFFFFFFFu;
    int32_t atributo_1120 = 0;
    float altura = 0.0f;
    bool mostrada = true;
    int16_t atributo_1128 = 11;

  private:
    bool Retorna_Val_Campo_(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p, bool& texto_propio);
    bool Paso_Visible(float v, int nivel, bool zoom) const;
    TBrushIG* brocha_ = nullptr;  // built on demand by painters
    TPenIG* pluma_ = nullptr;
    mutable DString nombre_cmp_;
};

class TCapasPolilineas : public TElementoGPS {
  public:
    explicit TCapasPolilineas(TElementoGPS* padre = nullptr, uint8_t poi = 0);
    ~TCapasPolilineas() override;
    TCapasPolilineas(const TCapasPolilineas&) = delete;
    TCapasPolilineas& operator=(const TCapasPolilineas&) = delete;

    void Nom__Elemento(DString& texto) override;
    void Vacia() override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return capas.Num_Elem(); }
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    unsigned int MemoriaUsada() override;

    int Num_Capas() const { return capas.Num_Elem(); }
    // Null for an empty position.
    TCapaPolilineas* Capa(int i) const {
        return capas.Hay_Elem(i) ? const_cast<TCapaPolilineas*>(capas.Elem(i)) : nullptr;
    }
    // Takes the layer (parent set here).
    void Anyade_Capa(TCapaPolilineas* c);
    // Deletes the layer at i (the later ones move down).
    void Elimina_Capa(int i);

    TCapaPolilineas* Busca_Capa_Id(int32_t id) const;
    int32_t Busca_Id_Nombre(const char* nombre, int32_t defecto) const;
    int32_t Busca_o_Crea_Capa(const char* nombre, bool visible, float escala_max, const uint32_t* color1,
                              const uint32_t* color2, float opacidad, int32_t id);
    int32_t Nuevo_Id() const;
    TCapasPolilineas* Lista_Raiz();
    const TCapasPolilineas* Lista_Raiz() const;
    void Selecciona_Capa(const TCapaPolilineas* c);
    int32_t Id_Seleccionada(bool por_defecto, bool subcapas) const;
    void Recarga_Iconos();
    void Copia_De(const TCapasPolilineas& o);
    void Muestra_Todas();
    static uint32_t Total_Elementos(const TCapaPolilineas& c);
    float Escala_Maxima() const;
    bool Ids_En_Rango(int32_t minimo, int32_t maximo) const;
    virtual bool Tiene_Transparencias();
    void Obten_Capas_POI(VectorP<TCapaPolilineas>& out, bool solo_raiz);
    void Obten_Capas(VectorP<TElementoGPS>& out);
    // Every layer of the tree, depth first.
    void Todas(VectorP<TCapaPolilineas>& out) const;

    // ---- the text form (capas_fichero.cpp) -------------------------------------------------------
    // Reads a text block ("clay" file, or the "<Layers>" section of a calibration) at the file's
    // position up to its "</Layers>" or the end. Never fails.
    bool Lee_Capas_Fichero(TFicheroKVX& f, const char* path_iconos);
    // ---- the binary form -------------------------------------------------------------------------
    bool Lee_Lista_Binaria(TFicheroKVX& f, DString& error, const char* path_iconos, int profundidad, int& total);
    void Escribe_Lista_Binaria(TFicheroKVX& f, uint32_t version, int codepage);

    // Every layer its own allocation; a list that does not own its layers leaves them alone.
    VectorP<TCapaPolilineas> capas{10, 10, true};
    uint8_t poi = 0;
    DString path_iconos;

  protected:
    void Lee_Bloque_Texto(TFicheroKVX& f, const char* path_iconos, int profundidad, bool raiz_sin_path,
                          int& total);
};

// The language codes of a layer file's name alternatives and the one in use.
struct TIdiomasCapas {
    DString codigos;  // comma-separated
    int32_t indice = 0;
    // The index of the last code equal (in capitals) to the current language's short name; 0.
    void Selecciona();
};

class TCapasPolilineasMain : public TCapasPolilineas {
  public:
    explicit TCapasPolilineasMain(TElementoGPS* padre = nullptr) : TCapasPolilineas(padre, 0) {}
    ~TCapasPolilineasMain() override;

    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool Tiene_Transparencias() override;

    bool Lee_Fichero_Clayb(const TStringNomFitx& fichero, DString& error, const char* path_iconos,
                           TMonitorProc* monitor);
    bool Lee_Bloque_Clayb(TFicheroKVX& f, DString& error, const char* path_iconos, TMonitorProc* monitor);
    void Escribe_Bloque_Clayb(TFicheroKVX& f, int version, const char* externo, int codepage);
    bool Salta_Bloque_Clayb(TFicheroKVX& f);
    // A block embedded in a vector map (the carrier, named fichero): shares the external binary
    // layer file it names through the registry. The list the carrier holds may be replaced.
    static bool Lee_Bloque_Compartido(VectorP<TCapasPolilineasMain>& registro, TFicheroKVX& f,
                                      const TStringNomFitx& fichero, TCapasPolilineasMain*& lista, DString& error,
                                      const char* path_iconos, TMonitorProc* monitor);
    static bool Guarda_Capas(VectorP<TCapasPolilineasMain>& registro, TCapasPolilineasMain& lista, DString& error);
    static bool Libera_Compartida(VectorP<TCapasPolilineasMain>& registro, TCapasPolilineasMain* lista);
    static void Purga_Registro(VectorP<TCapasPolilineasMain>& registro);
    // The bare file name an external layer-file name may be; false for one with folders, "..", a
    // drive or an absolute path.
    static bool Nombre_Externo_Seguro(const DString& nombre);

    bool marca = false;
    DString fichero_externo;
    int32_t referencias = 0;
    TIdiomasCapas idiomas;
    uint8_t transparencias = 255;  // unknown
};

class TCapasPolilineasGlobal : public TCapasPolilineas {
  public:
    TCapasPolilineasGlobal() : TCapasPolilineas(nullptr, 0) {}
    // Vector maps load layers off the user-interface thread: the tree is read and changed under
    // Cerrojo_Capas().
    void Vacia() override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    unsigned int MemoriaUsada() override;
    bool a = false;
    bool b = false;
};

// ---- engine-wide objects --------------------------------------------------------------------------
// The shared layer-list registry and the global list, from Capas_Inicia to Capas_Libera (the
// element subsystem's start and release); null outside. Both are guarded by Cerrojo_Capas().
void Capas_Inicia();
void Capas_Libera();
VectorP<TCapasPolilineasMain>* Registro_Capas();
TCapasPolilineasGlobal* CapasPolilineasGlobal();
std::recursive_mutex& Cerrojo_Capas();
