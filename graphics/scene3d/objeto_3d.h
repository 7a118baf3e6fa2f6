// The 3D scene: a model (TObjeto3D) is a list of solid, line and transform elements read from a
// model file ("3di" or VRML) and drawn through a TDriver3D.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "graphics/scene3d/driver_3d.h"

class TDibIG;
class TFicheroKVX;
class TObjeto3D;

// ---------------------------------------------------------------------------------------------
// Ambient and diffuse intensities and the unit direction towards the light.
struct TLuz3D {
    double ambiente = 0.2;
    double difusa = 1.2;
    vector3D direccion{0, 0, 0};

    TLuz3D();
    // Direction from an azimuth and an elevation in radians.
    void Set_Direccion(double azimut, double elevacion);
    // Multiplies the colour's channels by ambient + (1 - ambient) * diffuse * (N . D), the dot
    // product taken by magnitude when two-sided, never below 0.
    void Sombrea(TColorIG& color, const vector3D& normal, bool doble_cara) const;
};

// The light every model is shaded with.
const TLuz3D& LuzObjeto3D();

// What the element readers throw for malformed fields.
class TXErrorObjeto3D {
  public:
    explicit TXErrorObjeto3D(const char* texto) : texto_(texto) {}
    const DString& Texto() const { return texto_; }

  private:
    DString texto_;
};

// ---------------------------------------------------------------------------------------------
// Textures of a model. The image is held from reading until its first upload.
class TTextura3Di {
  public:
    TTextura3Di() = default;
    ~TTextura3Di();
    TTextura3Di(const TTextura3Di&) = delete;
    TTextura3Di& operator=(const TTextura3Di&) = delete;

    // Width of the image while it is held, else of the uploaded texture.
    int Ancho() const;
    int Alto() const;
    // Uploads the held image (depths of 8 bits or fewer go up as 24 bits) and releases it.
    void Sube(TDriver3D& driver);

    TStringNomFitx nombre;
    TDibIG* imagen = nullptr;
    int32_t clave = -1;
    int32_t uso = 1;
    TTexturaGL3D gl;
};

// Reads a picture file; the picture dispatcher installs its reader at start-up.
using TLectorImagen3D = TDibIG* (*)(const TStringNomFitx& fichero, DString& error);
void SetLectorImagen3D(TLectorImagen3D lector);

class TTexturas3Di {
  public:
    TTexturas3Di() : texturas(10, 10, true) {}
    // Adds the file (resolved against the model file's folder) or makes it current when it is
    // there already. Images must measure 2^n x 2^m between 32 and 1024.
    bool Anyade(const char* fichero, const TStringNomFitx& fichero_modelo, bool transparente, int clave,
                int uso, DString& error, bool carga);
    TTextura3Di* Actual();
    void Vacia() {
        texturas.Vacia();
        actual = -1;
    }

    int32_t actual = -1;
    VectorP<TTextura3Di> texturas;
};

struct TDefine3Di {
    DString nombre, valor;
};

// ---------------------------------------------------------------------------------------------
class TElementoObj3D {
  public:
    explicit TElementoObj3D(int vertices = 0) : vertices_(static_cast<size_t>(vertices), vector3D(0, 0, 0)) {}
    virtual ~TElementoObj3D() = default;
    TElementoObj3D(const TElementoObj3D&) = delete;
    TElementoObj3D& operator=(const TElementoObj3D&) = delete;

    virtual void Pinta(TDriver3D& driver, bool resaltado, int vertice) = 0;
    // Builds the element from its parameter text; a message in error (or a TXErrorObjeto3D)
    // means it could not be built.
    virtual void Lee(const DString& parametros, DString& error) = 0;
    virtual bool Busca_Vertice(TDriver3D& driver, const vector2D& punto, int& indice);

    int Num_Vertices() const { return static_cast<int>(vertices_.size()); }
    const vector3D& Vertice(int i) const { return vertices_[static_cast<size_t>(i)]; }
    const std::vector<vector3D>& Vertices() const { return vertices_; }

    TObjeto3D* modelo = nullptr;
    TColorIG color;
    int32_t ancho_linea = 1;
    int32_t linea_fuente = -1;
    TTextura3Di* textura = nullptr;

  protected:
    // The vertices the vertex search looks at.
    virtual int Vertices_Buscables() const { return 0; }
    // Uploads the texture at its first use; false without one.
    bool Prepara_Textura(TDriver3D& driver);
    // Black axes at the vertex.
    void Marca_Vertice(TDriver3D& driver, const vector3D& p);

    std::vector<vector3D> vertices_;
};

class TElementoTriang3D : public TElementoObj3D {
  public:
    TElementoTriang3D() : TElementoObj3D(4) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
    vector3D normal{0, 0, 1};

  protected:
    int Vertices_Buscables() const override { return 3; }
};

class TElementoQuad3D : public TElementoObj3D {
  public:
    TElementoQuad3D() : TElementoObj3D(5) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
    vector3D normal{0, 0, 1};

  protected:
    int Vertices_Buscables() const override { return 4; }
};

// A face of a VRML shape.
class TElementoPolygon3D : public TElementoObj3D {
  public:
    TElementoPolygon3D() = default;
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString&, DString&) override {}
    void Anyade_Vertice(const vector3D& p) { vertices_.push_back(p); }
    int Num_Puntos() const { return Num_Vertices(); }

    vector3D normal{0, 0, 1};
    std::vector<TPuntoTextura> coord_textura;
};

class TElementoCono3D : public TElementoObj3D {
  public:
    TElementoCono3D() : TElementoObj3D(2) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
    double radio_base = 0, radio_cima = 0;

  protected:
    int Vertices_Buscables() const override { return 2; }
};

class TElementoCylinder3D : public TElementoCono3D {
  public:
    void Lee(const DString& parametros, DString& error) override;
};

class TElementoElipsoide3D : public TElementoObj3D {
  public:
    TElementoElipsoide3D() : TElementoObj3D(1) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
    double radios[3] = {0, 0, 0};
    vector3D eje1{1, 0, 0}, eje2{0, 1, 0};

  protected:
    int Vertices_Buscables() const override { return 1; }
};

class TElementoEsfera3D : public TElementoElipsoide3D {
  public:
    void Lee(const DString& parametros, DString& error) override;
};

class TElementoPrisma3D : public TElementoObj3D {
  public:
    TElementoPrisma3D() : TElementoObj3D(8) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
    // Corners from the centre and the three sides.
    void Construye(const vector3D& centro, const vector3D& lados);
    vector3D normales[6];
};

class TElementoCubo3D : public TElementoPrisma3D {
  public:
    void Lee(const DString& parametros, DString& error) override;
};

class TElementoLinea : public TElementoObj3D {
  public:
    TElementoLinea() : TElementoObj3D(2) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;

  protected:
    int Vertices_Buscables() const override { return 2; }
};

class TElementoCircle : public TElementoObj3D {
  public:
    static constexpr int kSegmentos = 16;
    TElementoCircle() : TElementoObj3D(kSegmentos + 1) {}
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;

    int32_t segmentos = kSegmentos;
    vector3D centro{0, 0, 0};
    vector3D normal{0, 0, 1};
    double radio = 0;
    bool relleno = false;
    // In texels of the texture (only with one).
    std::array<TPuntoTextura, kSegmentos + 1> coord_textura{};
};

class TElementoDisco : public TElementoCircle {
  public:
    TElementoDisco() { relleno = true; }
};

// Transform elements: push the model-view matrix and multiply it by their own.
class TElementoPush : public TElementoObj3D {
  public:
    TElementoPush() { Pon_Matriz(TMatriz4()); }
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    float matriz[16];

  protected:
    void Pon_Matriz(const TMatriz4& m) { m.A_Floats_GL(matriz); }
    void Cuenta_Push();
};

class TElementoPushScale : public TElementoPush {
  public:
    void Lee(const DString& parametros, DString& error) override;
};
class TElementoPushTrans : public TElementoPush {
  public:
    void Lee(const DString& parametros, DString& error) override;
};
class TElementoPushTurn : public TElementoPush {
  public:
    void Lee(const DString& parametros, DString& error) override;
    // The rotation by degrees about the axis through the origin.
    void Construye(const vector3D& eje, double grados);
};

class TElementoPop : public TElementoObj3D {
  public:
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;
};

// ---------------------------------------------------------------------------------------------
// Meshes: polylines that carry profiles and routes, and the quad meshes built from them.
class TElementoPolilinea : public TElementoObj3D {
  public:
    TElementoPolilinea() = default;
    TElementoPolilinea& operator=(const TElementoPolilinea& o);
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    // Coordinates separated by ":"; at least two.
    void Lee(const DString& parametros, DString& error) override;
    // Pairs coordinate:value; at least two.
    bool Lee_Con_Valores(const DString& parametros, std::vector<double>& valores, DString& error);
    void Calcula_Distancias();
    // count points evenly between points start - 1 and start, the values alike.
    void Inserta_Puntos(int inicio, int cuenta, std::vector<double>& valores);
    // Extra points where the value changes strongly, so that a texture follows it.
    void Refina(std::vector<double>& valores);

    void Pon_Puntos(const std::vector<vector3D>& p) { vertices_ = p; }
    std::vector<vector3D>& Puntos() { return vertices_; }
    int Num_Puntos() const { return Num_Vertices(); }

    double longitud_total = 0;
    std::vector<double> distancias;

  protected:
    int Vertices_Buscables() const override { return Num_Vertices(); }
};

class TElementoQuads : public TElementoObj3D {
  public:
    // Largest mesh a model text may ask for.
    static constexpr int kMaxVertices = 1 << 20;
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    // Vertices row after row, one quad per cell, smooth normals; texture coordinates from the
    // lengths along the route (u) and the profile (v).
    void Construye_Malla(const std::vector<std::vector<vector3D>>& filas, TElementoPolilinea& perfil,
                         TElementoPolilinea& ruta);

    std::vector<std::array<int32_t, 4>> quads;
    std::vector<vector3D> normales;
    std::vector<TPuntoTextura> coord_textura;
    bool normales_invertidas = false;
};

class TElementoXtrusion : public TElementoQuads {
  public:
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;

    std::vector<double> escalas;
    TElementoPolilinea perfil, ruta;
    vector3D origen{0, 0, 0};
};

class TElementoRevolution : public TElementoQuads {
  public:
    static constexpr int kPasos = 16;
    void Pinta(TDriver3D& driver, bool resaltado, int vertice) override;
    void Lee(const DString& parametros, DString& error) override;

    TElementoPolilinea perfil;
    vector3D eje_a{0, 0, 0}, eje_b{0, 0, 1};
};

// ---------------------------------------------------------------------------------------------
class TObjeto3D : public VectorP<TElementoObj3D> {
  public:
    // Bounds of the macros of a model text: a hostile file cannot make a line or a value grow
    // without limit.
    static constexpr int kMaxMacros = 1000;
    static constexpr int kMaxTextoMacro = 65536;
    // Longest VRML body collected.
    static constexpr int kMaxCuerpoVRML = 9999900;

    TObjeto3D();
    ~TObjeto3D() override;
    TObjeto3D(const TObjeto3D&) = delete;
    TObjeto3D& operator=(const TObjeto3D&) = delete;

    // By extension: "3di", "wrl" or "kml" (which is only opened).
    bool Lee(const TStringNomFitx& fichero, DString& error);
    bool Lee_3di(const TStringNomFitx& fichero, DString& error);
    bool Lee_VRML(const TStringNomFitx& fichero, DString& error);
    // The model language from an open text file.
    bool Lee_3di(TFicheroKVX& f, DString& error);

    // Heading, tilt and roll in radians.
    void Pinta(const vector3D& posicion, TDriver3D& driver, float rumbo, float escala_vista,
               float inclinacion, float factor_vertical, float alabeo);
    void Pinta_Elementos(TDriver3D& driver);

    vector3D centro{0, 0, 0};
    double escala = 1.0;
    double rotacion = 0;
    bool orientacion_x = false, orientacion_z = false;
    bool render = true;
    bool carga_texturas_vrml = true;
    double entrada_lat = 0, entrada_lon = 0;
    vector3D traslacion_vrml{0, 0, 0};
    TStringNomFitx fichero;
    int32_t linea_resaltada = -1;
    int32_t vertice_resaltado = -1;
    int32_t profundidad_push = 0;
    VectorP<TDefine3Di> macros;
    TTexturas3Di texturas;
    bool texturas_transparentes = false;

  private:
    struct TEstadoLectura {
        TColorIG color = TColoresIG::F_White();
        int32_t ancho_linea = 1;
    };
    void Reinicia_Lectura(TEstadoLectura& estado);
    // The line with every macro replaced as a whole word; false when it would grow too long.
    bool Expande_Macros(DString& linea) const;
    TElementoObj3D* Crea_Elemento(const DString& clave) const;
    // Settings keywords; false when the keyword is none of them.
    bool Lee_Ajuste(const DString& clave, const DString& parametros, TEstadoLectura& estado, DString& error,
                    bool& para);

    // VRML.
    // 1 a statement, 0 the end of the text, -1 an error (added to the text).
    int Lee_Sentencia_VRML(TFicheroKVX& f, DString& linea, DString& tipo, DString& nombre, DString& cuerpo,
                           bool& con_cuerpo, DString& error);
    bool Lee_WorldInfo(const DString& cuerpo);
    bool Lee_Transform(const DString& cuerpo, DString& error);
    bool Lee_Children(const DString& cuerpo, DString& error);
    bool Lee_Shape(const DString& cuerpo, DString& error);
    bool Lee_Appearance(const DString& cuerpo, TElementoPolygon3D& poligono, DString& error);
    bool Lee_Geometry(const DString& cuerpo, TElementoPolygon3D& poligono, DString& error);
};

// Reading helpers shared by the element readers (they throw TXErrorObjeto3D).
namespace modelo3d {
// "[x,y,z]", cut at the first "]".
vector3D Lee_Coordenada(const DString& texto);
// "(r,g,b)", cut at the last ")".
TColorIG Lee_Color(const DString& texto);
// At most maximo fields split at the separator, empty ones kept; fewer than minimo throws the
// message.
void Separa_Campos(const DString& texto, char separador, int maximo, int minimo, Vector<DString>& campos,
                   const char* mensaje);
}  // namespace modelo3d
