// TBaliza: the waypoint. One named position with altitude, optional time, five short texts packed
// in one buffer, a display style in one 32-bit word, compact-decimal scale limit and proximity
// radius, RGB565 colours, an optional attachments container and an optional leg polyline.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "elements/waypoints/registro_baliza_externo.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/punto_coord.h"

class TFicheroKVX;
class TContenedor;
struct TSizeIG;

// 16-bit compact decimal: 12-bit signed mantissa, 4-bit signed power of ten (value m x 10^-e).
using Decimal16 = int16_t;
constexpr Decimal16 kDecimal16_Menos1 = 0x3C18;
Decimal16 Float_a_Decimal16(float v);
float Decimal16_a_Float(Decimal16 d);
int Decimal16_a_Int(Decimal16 d);

// 32-bit colour (red in the low byte) to RGB565 and back.
uint16_t Color_a_RGB565(uint32_t c);
uint32_t RGB565_a_Color(uint16_t c);

// Routing's address record, as much of it as the waypoint needs.
class IGeoCode {
  public:
    virtual ~IGeoCode() = default;
    virtual void A_StrCurt(DString& texto) const = 0;
    virtual TPuntoCoord Posicion() const = 0;
};

// The look a new waypoint takes from the settings ("Balizas"): code that makes many waypoints at
// once (a route's points) reads it once and hands it to each.
struct TAspectoBaliza {
    uint32_t atributos = 0;
    uint16_t color_fondo = 0;
    uint16_t color = 0;
    static TAspectoBaliza De_Config();
};

class TBaliza : public TElementoGPS {
  public:
    enum { TEXTO_NOMBRE = 0, TEXTO_DESCRIPCION = 1, TEXTO_SIMBOLO = 2, TEXTO_ICONO2 = 3, TEXTO_LINK = 4 };
    // Attribute word.
    static constexpr uint32_t kPresentacionDefecto = 0x27;
    static constexpr uint32_t bitTransparente = 1u << 19;
    static constexpr uint32_t bitIconoFallido = 1u << 20;
    static constexpr uint32_t bitMarca = 1u << 21;
    static constexpr uint32_t bitReducida = 1u << 6;
    static constexpr uint32_t bitCirculo = 1u << 5;

    explicit TBaliza(TElementoGPS* padre = nullptr);
    TBaliza(TElementoGPS* padre, const TAspectoBaliza& aspecto);
    ~TBaliza() override;
    TBaliza(const TBaliza&) = delete;
    TBaliza& operator=(const TBaliza&) = delete;

    // ---- element operations ------------------------------------------------------------------
    void Nom__Elemento(DString& texto) override;
    TContenedor* GetContenedor(int i) override;
    bool CreateContenedor() override;
    void Vacia() override;
    bool LeeStream(TFicheroStreamElementoGPS& s) override;
    // The binary waypoint record of the binary element files, in the record's version.
    bool GravaStream(TFicheroStreamElementoGPS& s) override;
    bool Lee_Stream_Binario(TFicheroStreamElementoGPS& s);
    bool Valida(DString& error) override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Incre_Extremos(TRectCoord& r) override;
    bool Clonate(TTipoObjetoGPS tipo, void* destino) const override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    int Dragable(int a, int b) const override;
    bool Aceptas_Drag(TElementoGPS& e, bool flag) override;
    void Desplaza_a(TPuntoCoord& p, int modo) override;
    bool Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error) override;
    int PuedeCopiarCortarPegarBorrar() override;
    bool PuedePredeterminar() const override;
    void Predeterminar() override;
    TPuntoCoord* CoordPtr(int i) override;
    bool GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int e, float& f) override;
    bool GetTitulo(DString& texto) override;
    unsigned int MemoriaUsada() override;

    // ---- fields and context menu (baliza_campos.cpp) ----------------------------------------------
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo campo) override;
    void Obten_Campos_Props(TCampos& campos) override;
    void Obten_Campos_Listas(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool Hay_Lista_Campo(TEnumCampo campo) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    // Appends the fields of a field group (732-736); false for a number that is no group.
    bool Campos_Grupo(TEnumCampo grupo, TCampos& campos);
    // Appends the fields the definitions of the waypoint's extension type read from its GPX
    // extensions (registered under an "EXT/..." path), those inside groups too; none without an
    // attachment container.
    void Campos_Extension(TCampos& campos);
    // The geocache's field note says "found" (the waypoint lists hide such caches).
    bool Geocache_Sin_Nota();

    // ---- icon, drawing and hint (baliza_pintura.cpp) ----------------------------------------------
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Pinta_Drag(IDCcoord& dc, const TPointIG& p, int a, int b) override;
    // Finds the icon once; a failed look-up sets bit 20 and is not repeated until it is cleared.
    bool Resuelve_Icono();
    bool Pinta(IDCcoord& dc, bool nombre, bool descripcion, int seleccion, bool completo);
    // Draws, or with a hit point only tests whether the icon or the label holds it.
    bool Pinta_o_Localiza(IDCcoord& dc, const TPointIG& p, int radio, bool nombre, bool descripcion, int caja,
                          bool reducido, const TPointIG* punto);
    bool Distancia_Click(IDCcoord& dc, const TPointIG& p, int& distancia);
    bool Visible_Escala(float pixels_por_metro);
    TDibIGyMask* Fondo_Icono(int caja, TPointIG& punto_icono, TPointIG& punto_fondo, int& ancho);
    void Rect_Texto(int posicion, TRectIG& r, const TPointIG& p, const TSizeIG& tam, int desplazamiento) const;
    void Str_Altitud(DString& texto) const;
    bool Pinta_Icono(IDCcoord& dc, const TPointIG& p);
    // The number of segments drawn, 0 when the circle is too small to draw.
    int Pinta_Circulo(IDCcoord& dc);

    // ---- texts ---------------------------------------------------------------------------------
    CDString GetSubString(int i) const;
    void SetSubString(int i, const char* texto);
    int Num_Textos_Guardados() const { return textos_ ? static_cast<uint8_t>(textos_[0]) : 0; }
    const char* Bloque_Textos() const { return textos_; }
    int Tam_Bloque_Textos() const { return tam_textos_; }
    DString GetNombreMayus() const;
    // Drops every text (large radar files keep none).
    void Libera_Textos();
    DString GetDescripcionMayus() const;

    // ---- copying --------------------------------------------------------------------------------
    void Copia(const TBaliza& otra);
    void Copia_Plantilla(const TBaliza& plantilla);
    void Asigna_GeoCode(const IGeoCode& g);
    bool Asigna_Registro_Externo(const TRegistroBalizaExterno& r, int codepage);
    bool Rellena_Registro_Externo(TRegistroBalizaExterno& r, DString& nombre_out, DString& comentario_out,
                                  DString& simbolo_out) const;

    // ---- tests and derived values ---------------------------------------------------------------
    bool EsGeocache();
    bool EsSimboloNavionics(bool cero) const;
    float Direccion_Radianes() const;
    float Radio_Proximidad();
    void Borra_Contenedor();
    void Borra_Polilinea();
    bool Anyade_Linea_Adjunto(const char* linea);

    // ---- style word -----------------------------------------------------------------------------
    uint8_t Presentacion() const { return static_cast<uint8_t>(atributos & 0xFF); }
    void Set_Presentacion(uint8_t p) { atributos = (atributos & ~0xFFu) | p; }
    uint8_t Direccion() const { return static_cast<uint8_t>((atributos >> 8) & 0xFF); }
    void Set_Direccion(uint8_t d) { atributos = (atributos & ~0xFF00u) | (static_cast<uint32_t>(d) << 8); }
    int Pos_Texto() const { return static_cast<int>((atributos >> 16) & 7); }
    void Set_Pos_Texto(int p) { atributos = (atributos & ~(7u << 16)) | ((static_cast<uint32_t>(p) & 7) << 16); }
    bool Transparente() const { return (atributos & bitTransparente) != 0; }
    void Set_Transparente(bool t) { atributos = t ? atributos | bitTransparente : atributos & ~bitTransparente; }
    int Modo_Fondo() const { return static_cast<int>((atributos >> 22) & 3); }
    int Velocidad_Pasos() const { return static_cast<int>((atributos >> 24) & 15); }
    void Set_Velocidad_Pasos(int v) {
        atributos = (atributos & ~(15u << 24)) | ((static_cast<uint32_t>(v) & 15) << 24);
    }
    uint32_t Color() const { return RGB565_a_Color(color); }
    uint32_t Color_Fondo() const { return RGB565_a_Color(color_fondo); }
    void Set_Color(uint32_t c) { color = Color_a_RGB565(c); }
    void Set_Color_Fondo(uint32_t c) { color_fondo = Color_a_RGB565(c); }
    bool Fija() const { return (flags & bBaliza80) != 0; }
    // The attribute word as a new waypoint has it.
    static uint32_t Atributos_Defecto();

    // ---- text lines ----------------------------------------------------------------------------
    void Texto_WPT(DString& out, int sistema, int datum, bool extendido) const;
    bool Escribe_WPT(TFicheroKVX& f, int sistema, int datum, bool extendido);
    bool Lee_Linea_W(const DString& linea, int datum, DString& error, int sistema);
    void Lee_Linea_w(const DString& linea);
    bool Lee_Linea_m(const DString& linea, int datum, DString& error, int sistema);
    bool Lee_Linea_Ozi(const DString& linea, int datum, DString& error);
    bool Lee_Texto_Stream(const DString& texto, TFicheroKVX* f, int datum, DString& error, int sistema);
    bool Atributos_Son_Defecto() const;

    TPuntoCoord coord;
    double tiempo = 0;
    TDibIGyMask* icono = nullptr;
    uint32_t atributos = 0;
    int16_t num_icono = 18;
    int16_t num_icono2 = 0;
    Decimal16 escala_limite = kDecimal16_Menos1;
    uint16_t color_fondo = 0;
    uint16_t color = 0;
    Decimal16 radio_proximidad = 0;
    TPolilineaCoords* polilinea = nullptr;  // owned: the road geometry of the leg after a route point
    TContenedor* contenedor = nullptr;  // owned
    // The track point a waypoint of a track belongs to; -1 for other waypoints.
    int32_t indice_track = -1;

  private:
    void Reconstruye_Textos(const DString t[5]);
    char* textos_ = nullptr;
    uint16_t tam_textos_ = 0;
};
