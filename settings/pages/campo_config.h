// One option of a settings page. It owns a registered data field through which the property sheet
// reaches it, reads its value, offers a list of choices, writes a new value and says whether it is
// shown, editable or deletable. A setting option (TCampoConfigAdv) binds to a stored setting named
// by section and key, or to the user's unit of a magnitude; an engine-value option
// (TCampoConfigRaro) binds to one of a fixed set of engine values chosen by its kind number.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/campos/val_campo.h"
#include "settings/fields/campos.h"

class IVisorAjustes;
class TFontConfig;
class TvarConfig;
class TItemXML;

class TCampoConfigBase {
  public:
    explicit TCampoConfigBase(IVisorAjustes* visor);
    virtual ~TCampoConfigBase() = default;

    virtual bool Retorna_Valor(TValCampo& valor, bool formato) = 0;
    virtual bool Modifica_Valor(TValCampo& valor) = 0;
    virtual bool Get_Lista(VectorP<TValCampo>& lista);
    virtual bool Editable();
    virtual bool Visible(TCampoConfigBase* anterior);
    virtual bool Borrable();
    virtual TEnumTipoMagnitudes Magnitud();
    virtual int Comanda(DString& parametro);
    virtual void Predeterminar();

    TEnumCampo campo = -1;
    DString visible;
    DString rect;
    int comanda = -1;
    DString parametro_comanda;
    uint8_t nivel = 0;

  protected:
    IVisorAjustes& Visor();
    IVisorAjustes* visor_;
};

class TCampoConfigAdv : public TCampoConfigBase {
  public:
    TCampoConfigAdv(const char* etiqueta, int tipo, const char* seccion, const char* clave, const char* subclave,
                    int magnitud, const char* comanda, IVisorAjustes* visor);

    bool Retorna_Valor(TValCampo& valor, bool formato) override;
    bool Modifica_Valor(TValCampo& valor) override;
    bool Get_Lista(VectorP<TValCampo>& lista) override;
    TEnumTipoMagnitudes Magnitud() override { return magnitud_; }
    void Predeterminar() override;
    // Appends a choice from a "Value" node when its conditions pass and it has an id and a text.
    void Lee_Valor_XML(const TItemXML& nodo);

    int Tipo() const { return tipo_; }
    int Num_Opciones() const { return opciones_.Num_Elem(); }

  private:
    // The setting is enciphered: its value is never shown.
    bool Cifrado();
    // The setting of section and key; the same when it is a font setting.
    TvarConfig* Ajuste();
    TFontConfig* Fuente();
    // The setting's text as the option reads it.
    DString Texto();

    int tipo_;
    DString seccion_;
    DString clave_;
    int magnitud_;
    VectorP<TValCampo> opciones_{0, 10, true};
};

class TCampoConfigRaro : public TCampoConfigBase {
  public:
    TCampoConfigRaro(int tipo, int subindice, const char* etiqueta, TEnumCampo campo, IVisorAjustes* visor);

    bool Retorna_Valor(TValCampo& valor, bool formato) override;
    bool Modifica_Valor(TValCampo& valor) override;
    bool Get_Lista(VectorP<TValCampo>& lista) override;
    bool Editable() override;
    bool Visible(TCampoConfigBase* anterior) override;
    bool Borrable() override;

    int Tipo() const { return tipo_; }
    // The magnitude that an engine-value option's field is registered with.
    static int Magnitud_Tipo(int tipo);
    // The IGC name setting cleaned as the preview needs it (characters removed, never bytes).
    static DString Limpia_Nombre_IGC(const char* texto);

  private:
    int tipo_;
    int subindice_;
    bool puertos_leidos_ = false;
};

// The moving-map icon file as the option shows it: inside the archive movingmap.zip of the program's
// "symbols" folder unless the name is absolute, and ".bmp" when it has no extension.
DString Icono_MovingMap(const DString& nombre);
