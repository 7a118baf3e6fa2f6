// TCoordsManager: the element behind the coordinate input and format pages. It shows one position
// as fields in the coordinate system, datum and degree format the user chooses, turns each edit back
// into the position at once, and offers the value lists of the choices. One shared instance serves
// every editor; each use aims it at a position and at the element that holds it (its parent).
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/servicios_elementos.h"
#include "geodesy/proyeccion.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/punto_coord.h"

// The fields of the editor.
constexpr TEnumCampo kCampoCoordX = 2502;
constexpr TEnumCampo kCampoCoordY = 2503;
constexpr TEnumCampo kCampoCoordSistema = 2504;
constexpr TEnumCampo kCampoCoordDatum = 2505;
constexpr TEnumCampo kCampoCoordZona = 2506;
constexpr TEnumCampo kCampoCoordHemisferio = 2507;
constexpr TEnumCampo kCampoCoordLatitud = 2508;
constexpr TEnumCampo kCampoCoordLongitud = 2509;
constexpr TEnumCampo kCampoCoordAltura = 2514;
constexpr TEnumCampo kCampoCoordFormato = 2515;
constexpr TEnumCampo kCampoCoordReferencia = 2516;

class TCoordsManager : public TElementoGPS, public TInstanciaApuntada {
  public:
    TCoordsManager();
    ~TCoordsManager() override;
    TCoordsManager(const TCoordsManager&) = delete;
    TCoordsManager& operator=(const TCoordsManager&) = delete;

    // The shared editor, made on first use, aimed at the target (owned by the caller, which must
    // keep it while the editor is used) with the owner as its parent. The same target again only
    // refreshes the working copy from it; another target starts from the settings.
    static TCoordsManager* Prepara(TPuntoCoord* objetivo, TElementoGPS* propietario, bool editable,
                                   bool campo_altura);
    // The shared editor, or null before the first Prepara.
    static TCoordsManager* Compartido();
    // Deletes the shared editor (the engine's release; tests between cases).
    static void Libera();

    // ---- element operations --------------------------------------------------------------------
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;

    // The element whose position is edited is going away: the editor lets go of it and its target.
    void Elemento_Destruido(const TElementoGPS* e) override;

    // The name of a degree mode as the format list shows it; empty for a mode without one.
    static DString Nombre_Formato(int modo);

    // ---- state, for the pages that show it ----------------------------------------------------
    TPuntoCoord* Objetivo() const { return objetivo_; }
    int Sistema() const { return sistema_; }
    int Datum_Display() const { return datum_display_; }
    int Datum_Edicion() const { return datum_edicion_; }
    int Formato() const { return formato_; }
    bool Editable() const { return editable_ != 0; }
    bool Campo_Altura() const { return campo_altura_ != 0; }
    const TPuntoCoord& Copia() const { return copia_; }
    const TPuntoProyZona& Rejilla() const { return rejilla_; }

  private:
    void Prepara_Para(TPuntoCoord* objetivo, TElementoGPS* propietario, bool editable, bool campo_altura);
    // The projection of the chosen system, its zone from the target or from the zone text.
    void Prepara_Proyeccion();
    // The system's preferred datum, else the display datum; then the working copy is refreshed.
    void Elige_Datum_Edicion();
    // Working copy = target, shifted from the configured datum into the edit datum.
    void Refresca_Copia();
    // The working copy into the grid point, before the position fields are read.
    void Refresca_Rejilla();
    // The grid point into the working copy, and through it into the target.
    void Aplica_Rejilla();
    // Target = working copy, shifted from the edit datum into the configured datum.
    void Escribe_Objetivo();
    // The zone pair the zone text names (zone number and band), for the projection.
    void Par_Zona(char par[2]) const;
    bool Con_Referencia_Texto() const;
    bool Con_Zona() const;
    bool Con_Hemisferio() const;
    // The projection numbers its zones and has hemispheres, as UTM does (shown or not).
    bool Tiene_Zonas_UTM() const;
    DString Texto_Hemisferio(bool norte) const;

    uint8_t editable_ = 0;
    TPuntoCoord* objetivo_ = nullptr;
    TPuntoCoord copia_;
    TPuntoProyZona rejilla_{0, 0, 0};
    int32_t sistema_ = 1;
    int32_t datum_display_ = 0;
    int32_t datum_edicion_ = 0;
    int32_t formato_ = 1;
    TProyeccion proyeccion_;
    uint8_t tiene_posicion_ = 0;
    uint8_t campo_altura_ = 0;
    DString texto_x_;
    DString texto_y_;
};
