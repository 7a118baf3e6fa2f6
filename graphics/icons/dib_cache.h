// The icon and symbol cache: every picture of the "symbols" folder beside the program (loose files,
// icon packs that are zip archives or folders named like one, icon sheets of one CBMP holding many
// icons, and the internal pictures of "symbols/internal") is loaded once and kept for the life of
// the engine. Used from the user-interface thread only: it has no lock.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "graphics/icons/dib_ig_mask.h"

// One cached picture.
struct TElemDibCache {
    TStringNomFitx clave;  // the full file name without its extension
    TDibIGyMask icono;     // named with the full file name
    DString nombre_corto;  // the file name without folder and extension
};

// One icon name of the symbols folder and the pack that holds it, both in capitals.
struct TIndexBMP {
    DString icono;
    DString paquete;  // with its extension (ICONS.ZIP)
};

// The choice list the fillers append to: the element model makes one field value per item and owns
// it from then on.
class TListaIconosCombo {
public:
    virtual ~TListaIconosCombo() = default;
    virtual void Anyade_Item(double valor, const DString& texto, TDibIGyMask* icono) = 0;
};

// The language section whose line 26 is the first item of the waypoint icon list.
constexpr const char* SECCION_ICONOS_BALIZAS = "Balizas";

class TDibCache {
public:
    TDibCache();
    ~TDibCache();
    TDibCache(const TDibCache&) = delete;
    TDibCache& operator=(const TDibCache&) = delete;

    // Lookup by the name without extension, loading on a miss unless sin_carga. A name without
    // extension is tried with ".png", then ".bmp". A failed load is not remembered.
    TDibIGyMask* Busca_o_Carga(const char* nombre, bool sin_carga = false);
    // A cached copy of the icon under the name; an entry already there is kept.
    TDibIGyMask* Anyade(const char* nombre, const TDibIGyMask& icono);
    // A symbol by name through the index of the symbols folder, the waypoint pack first.
    TDibIGyMask* Busca_Icono(const DString& nombre);
    TDibIGyMask* Busca_Icono_Str(const char* nombre) { return Busca_Icono(DString(nombre)); }
    TDibIGyMask* Busca_en_Paquete(const char* paquete, const char* icono);
    // Loads an icon sheet (the path with the extension cbmp) or else a zip pack into the cache.
    void Carga_Hoja_CBMP(const char* paquete);

    // The pack's icons sorted by name; the count of items appended.
    int Rellena_Combo_Iconos(const char* paquete, TListaIconosCombo& lista, bool path_completo);
    int Rellena_Combo_Iconos_Balizas(TListaIconosCombo& lista);
    int Rellena_Combo_Iconos_MovingMap(TListaIconosCombo& lista);
    int Rellena_Combo_Iconos_CourseTrack(TListaIconosCombo& lista);

    int MemoriaUsada() const;

    // ---- internal pictures ----------------------------------------------------------------------
    TDibIGyMask* Icono_Shortcut();
    TDibIGyMask* Icono_Tunel();
    TDibIGyMask* Icono_PuntTrack();
    TDibIGyMask* Icono_Over(bool baliza);
    TDibIGyMask* Icono_Selected(bool baliza);
    // Bit 0 selected, bit 1 pointer over, else the repose picture when allowed.
    TDibIGyMask* Icono_Estado(int flags, bool wf, bool reposo);

    // The reason of the last failed load.
    const DString& Error_Carga() const { return error_carga_; }
    int Num_Entradas() const { return entradas_.Num_Elem(); }

    // Member loader of zip packs.
    void Anyade_de_Memoria(const char* paquete, const char* miembro, int n, const char* datos);

private:
    enum Interna {
        kShortcut,
        kTunel,
        kPuntTrack,
        kW_Over,
        kW_Selected,
        kW_Repose,
        kWF_Over,
        kWF_Selected,
        kWF_Repose,
        kP_Over,
        kP_Selected,
        kNumInternas
    };
    TDibIGyMask* Interna_(Interna i, const char* fichero);
    void Construye_Indice();
    void Anyade_Indice(const DString& icono, const DString& paquete);
    TElemDibCache* Busca_Clave(const TStringNomFitx& clave) const;

    VectorP<TElemDibCache> entradas_;
    VectorP<TIndexBMP> indice_;
    bool indice_hecho_ = false;
    DString error_carga_;
    TDibIGyMask* internas_[kNumInternas] = {};
    DString memo_nombre_;
    TDibIGyMask* memo_icono_ = nullptr;
    bool memo_valido_ = false;
};

// The single cache of the engine: created at start-up, deleted by the engine's shut-down.
TDibCache* DibCache();
void Crea_DibCache();
void Libera_DibCache();

// The pack name with its extension made "zip", in the program folder's "symbols".
TStringNomFitx Nom_Paquete_Simbolos(const char* paquete);
