// TContenedor: the attachments of a waypoint, route point, track point or track segment: attached
// files (TFitxCont), the proximity warnings of route guidance and the GPX extension elements the
// system keeps without interpreting them. The owner creates it on the first attachment. It reads
// and writes its content inside the text lines of the TRK, flight-log and waypoint text formats and
// inside the binary element stream.
//
// Attachments of kind 4 (programs) are looked up and listed, never started: nothing here hands a
// file to the shell, and the documents a caller opens (category 6) never include programs.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"

class TFicheroKVX;
class TItemXML;
class TContenedor;

// Kinds of attached file.
enum : int32_t {
    kAdjuntoIndeterminado = 0,
    kAdjuntoSonido = 1,
    kAdjuntoImagen = 2,
    kAdjuntoIcono = 3,
    kAdjuntoPrograma = 4,
    kAdjuntoModelo3D = 5,
    kAdjuntoDocumento = 6,
    kAdjuntoVideo = 7,
    kAdjuntoImagenPequenya = 8,
    kAdjuntoImagenIlegible = 9,
    kAdjuntoTexto = 10,
};

// Field ids of an attached file.
constexpr TEnumCampo kCampoTextoAdjunto = 2801;
constexpr TEnumCampo kCampoTipoAdjunto = 2802;

class TFitxCont : public TElementoGPS {
  public:
    TFitxCont(TContenedor* contenedor, TElementoGPS* padre);
    TFitxCont(const TFitxCont& o) = default;
    ~TFitxCont() override;

    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    unsigned int MemoriaUsada() override;

    // The kind by extension (any other extension is a document).
    int Tipo_Por_Extension() const;
    // For a kind of 0: from the picture's header, else by extension (an unreadable picture is 9).
    void Determina_Tipo();
    // The kind, determined first when it is 0.
    int Tipo();
    // Appends the attachment text; the path goes where the file lies in the reference file's folder.
    void Texto(DString& out, const TStringNomFitx& referencia) const;
    // A file that does not exist is looked for beside the data file, then among the icons.
    void Localiza();

    int32_t valor1 = -1;
    int32_t atributo = 0;
    int32_t tipo_adjunto = kAdjuntoIndeterminado;
    int32_t valor2 = 0;
    DString descripcion;
    TContenedor* propietario;
};

struct TAvisoProximidad {
    float distancia = 0;  // metres before the point
    int32_t codigo = 0;   // only its low byte is used
};

// One GPX extension element. An element read from a file on storage keeps only its byte range until
// a field or a writer needs it.
class TExtensionGPXcont {
  public:
    // With a negative start the element is held in memory, as a copy of the one given.
    TExtensionGPXcont(const TItemXML* elemento, const char* nombre, int64_t inicio, int64_t fin);
    ~TExtensionGPXcont();
    TExtensionGPXcont(const TExtensionGPXcont&) = delete;
    TExtensionGPXcont& operator=(const TExtensionGPXcont&) = delete;

    TItemXML* elemento = nullptr;  // owned; null while not loaded
    DString nombre;
    int64_t inicio = -1;
    int64_t fin = -1;
    void* objeto = nullptr;
    int32_t valor = -1;
};

class TContenedor : public TElementoGPS {
  public:
    // The stream's bounds.
    static constexpr uint32_t kMaxAdjuntosStream = 65535;

    explicit TContenedor(TElementoGPS* padre);
    ~TContenedor() override;
    TContenedor(const TContenedor&) = delete;
    TContenedor& operator=(const TContenedor&) = delete;

    bool LeeStream(TFicheroStreamElementoGPS& s) override;
    // The binary record: the attachments with their names beside the stream's file where they lie
    // in its folder, then from version 8 the extension elements as XML texts.
    bool GravaStream(TFicheroStreamElementoGPS& s) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    unsigned int MemoriaUsada() override;

    TFitxCont* Anyade_Fichero(const char* fichero, const char* descripcion, int tipo);
    void Copia(TContenedor& otro);

    // ---- look-ups ------------------------------------------------------------------------------
    TFitxCont* GetFitxCont_Tipo(int tipo, bool filtro);
    DString Fichero_Categoria(int categoria);
    DString GetFichero_Tipo(int uso);
    // Extensions separated by ";": list order first, then attachment order.
    TFitxCont* Busca_Extension(const char* extensiones);
    TFitxCont* Busca_Imagen();
    TFitxCont* Adjunto_Unico();
    bool Hay_Otros_Adjuntos(int tipo);
    TFitxCont* Busca_Fichero(const char* fichero);
    DString Nombres_Adjuntos() const;
    DString Descripcion_Adjuntos() const;
    DString Texto_Adjuntos() const;
    bool Nota_Garmin_Track(int& numero, DString& texto);

    // ---- proximity warnings ------------------------------------------------------------------------
    // Consumes the due warnings (held largest distance first); a negative speed means none.
    bool Procesa_Avisos(float& restante, int& codigo, float velocidad);

    // ---- text lines --------------------------------------------------------------------------------
    bool Lee_Linea_Adjunto(const char* linea);
    bool Lee_Linea_L(const char* linea);
    bool Lee_Linea_Texto(const char* linea);
    void Escribe_Lineas_TRK(DString& out, bool segmento, const TStringNomFitx& referencia) const;
    void Escribe_Lineas_L(DString& out, bool segmento, const TStringNomFitx& referencia) const;
    void Escribe_Texto(TFicheroKVX& f);
    // The fields of an OziExplorer waypoint line, counted from 0.
    bool Lee_Campos_Ozi(const VectorI<DString>& campos);

    // ---- GPX extensions --------------------------------------------------------------------------
    bool Lee_Extension_GPX(TFicheroKVX& f, DString& error, DString& texto_icono);
    void Carga_Extensiones();
    bool Valor_Extension(TEnumCampo campo, TValCampo& valor, const char* opciones,
                         TExtensionGPXcont* elemento = nullptr);
    TExtensionGPXcont* Busca_Extension_Nombre(const char* nombre);
    const DString& Texto_Extensiones();
    int Num_Extensiones() const { return extensiones ? extensiones->Num_Elem() : 0; }
    TExtensionGPXcont* Extension(int i) { return extensiones ? extensiones->Elem(i) : nullptr; }

    VectorP<TFitxCont> adjuntos;
    Vector<TAvisoProximidad> avisos;
    VectorP<TExtensionGPXcont>* extensiones = nullptr;
    DString texto_campo_principal;
    uint8_t flag = 0;  // set: the filtered search finds nothing
    // Set once an alert played the attachments: alerts play them once, requests always.
    bool reproducido = false;

  private:
    VectorP<TExtensionGPXcont>& Extensiones();
    // The file the delayed records were read from (the data element's file when none is known).
    TStringNomFitx Fichero_Extensiones();
    bool Fuente_Sin_Cambios(const TStringNomFitx& f) const;

    DString texto_extensiones_;
    TStringNomFitx fuente_;
    int64_t fuente_tamano_ = -1;
    int64_t fuente_fecha_ = 0;
};
