// The model: drawing, and reading the model language with its macros.
#include "graphics/scene3d/objeto_3d.h"

#include <cmath>
#include <new>

#include "base/files/fichero_kvx.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TObjeto3D::TObjeto3D() : VectorP<TElementoObj3D>(100, 100, true), macros(10, 10, true) {}

TObjeto3D::~TObjeto3D() {
    macros.Vacia();
    texturas.Vacia();
    Vacia();
}

// ---- drawing ------------------------------------------------------------------------------------

void TObjeto3D::Pinta(const vector3D& posicion, TDriver3D& driver, float rumbo, float escala_vista,
                      float inclinacion, float factor_vertical, float alabeo) {
    // The light belongs to the driver and is shared with whatever is drawn next, so it is put back
    // at the end, also after an exception.
    const TLuz3D guardada = driver.Luz();
    driver.Luz() = LuzObjeto3D();
    bool empujada = false;
    try {
        const float s = escala_vista * static_cast<float>(escala);
        driver.PushMatrix();
        // Set only once PushMatrix has returned, so the handler does not pop a matrix that was not
        // pushed.
        empujada = true;
        driver.Traslada(static_cast<float>(posicion.x), static_cast<float>(posicion.y),
                        static_cast<float>(posicion.z));
        // factor_vertical stretches the height alone, on top of the common scale.
        driver.Escala(s, s, s * factor_vertical);
        driver.Rota(static_cast<float>(rumbo * 180 / kPi), 0, 0, 1);
        driver.Rota(static_cast<float>(-alabeo * 90 / kPi), 0, 1, 0);
        float grados = static_cast<float>(inclinacion * 180 / kPi);
        // Steeper tilts would show the model from below the ground.
        if (std::fabs(grados) > 60) grados = 60;
        driver.Rota(grados, 1, 0, 0);
        driver.Rota(static_cast<float>(rotacion * 180 / kPi), 0, 0, 1);
        // Brings centro to the origin, so that the rotations set up above turn the model about
        // that point.
        driver.Traslada(static_cast<float>(-centro.x), static_cast<float>(-centro.y),
                        static_cast<float>(-centro.z));
        driver.Prepara_Solidos();
        Pinta_Elementos(driver);
        // Cleared before the pop, so that if PopMatrix itself throws it is not called a second
        // time.
        empujada = false;
        driver.PopMatrix();
    } catch (...) {
        // A model that fails to draw leaves the frame as it was.
        try {
            if (empujada) driver.PopMatrix();
        } catch (...) {
        }
    }
    driver.Luz() = guardada;
}

void TObjeto3D::Pinta_Elementos(TDriver3D& driver) {
    driver.SetTextureScale(1, 1);
    // Counts the matrices the elements leave pushed while this pass runs.
    profundidad_push = 0;
    for (int i = 0; i < Num_Elem(); ++i) {
        if (!Hay_Elem(i)) continue;
        TElementoObj3D& e = (*this)[i];
        // A negative linea_resaltada means no selection. Otherwise the elements read from that
        // source line are drawn highlighted, with the chosen vertex.
        if (linea_resaltada >= 0 && linea_resaltada == e.linea_fuente)
            e.Pinta(driver, true, vertice_resaltado);
        else
            e.Pinta(driver, false, -1);
    }
    // Undoes pushes that had no matching POP, so the PopMatrix in Pinta takes off its own matrix
    // and not one of theirs.
    for (; profundidad_push > 0; --profundidad_push) driver.PopMatrix();
    profundidad_push = 0;
}

// ---- reading --------------------------------------------------------------------------------------

bool TObjeto3D::Lee(const TStringNomFitx& nombre, DString& error) {
    // Both readers empty the old model only after the file has opened, so an unknown extension or
    // a file that fails to open leaves it in place.
    if (nombre.es_extension("3di")) return Lee_3di(nombre, error);
    if (nombre.es_extension("wrl")) return Lee_VRML(nombre, error);
    if (nombre.es_extension("kml")) {
        // Only whether it can be read: a KML model has no content of its own here.
        error = "";
        TFicheroKVX f;
        if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
        f.Cierra();
        return true;
    }
    error = "Format unknown: ";
    error << nombre.nom_total();
    return false;
}

bool TObjeto3D::Lee_3di(const TStringNomFitx& nombre, DString& error) {
    error = "";
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    // Stored before reading, because it is handed to texturas.Anyade together with each texture
    // name.
    fichero = nombre;
    return Lee_3di(f, error);
}

// Shared by the 3di and VRML readers: drops the elements, textures and macros of the previous
// model and returns scale, rotation and push depth to their defaults.
void TObjeto3D::Reinicia_Lectura(TEstadoLectura& estado) {
    estado = TEstadoLectura();
    Vacia();
    texturas.Vacia();
    macros.Vacia();
    escala = 1.0;
    rotacion = 0;
    profundidad_push = 0;
}

// Applies the macros in order of definition, each to the result of the ones before, so a name
// brought in by one value is still replaced if its macro was defined later. On false the line may
// be partly expanded.
bool TObjeto3D::Expande_Macros(DString& linea) const {
    for (int i = 0; i < macros.Num_Elem(); ++i) {
        const TDefine3Di& m = macros[i];
        const int ln = m.nombre.strlen();
        int64_t cuenta = 0;
        // Steps over each match by the length of the name, which must not be zero or the loop
        // would not end; Lee_3di stores no macro with an empty name.
        for (int p = 0; (p = linea.strstrpos(m.nombre.c_str(), p, true, false, false)) >= 0; p += ln)
            ++cuenta;
        if (!cuenta) continue;
        // Works out the new length before any text is built: 50 characters with two uses of a 3
        // letter name and a 10 letter value become 50 + 2 * 7 = 64. The 64 bit count keeps the
        // product from overflowing.
        if (linea.strlen() + cuenta * (m.valor.strlen() - ln) > kMaxTextoMacro) return false;
        linea.Sustituye(m.nombre.c_str(), m.valor.c_str(), true);
    }
    return true;
}

// The caller owns the new element, and null means the command is unknown. Names are compared in
// capitals, so Lee_3di converts the command first.
TElementoObj3D* TObjeto3D::Crea_Elemento(const DString& c) const {
    if (c == "TRIANGLE") return new TElementoTriang3D;
    if (c == "QUAD") return new TElementoQuad3D;
    if (c == "CONE") return new TElementoCono3D;
    if (c == "CYLINDER") return new TElementoCylinder3D;
    if (c == "SPHERE") return new TElementoEsfera3D;
    if (c == "ELIPSOID") return new TElementoElipsoide3D;
    if (c == "PRISM") return new TElementoPrisma3D;
    if (c == "CUBE") return new TElementoCubo3D;
    if (c == "LINE") return new TElementoLinea;
    if (c == "CIRCLE") return new TElementoCircle;
    if (c == "DISK") return new TElementoDisco;
    if (c == "XTRUSION") return new TElementoXtrusion;
    if (c == "REVOLUTION") return new TElementoRevolution;
    if (c == "PUSHSCALE") return new TElementoPushScale;
    if (c == "PUSHTRANS") return new TElementoPushTrans;
    if (c == "PUSHTURN") return new TElementoPushTurn;
    if (c == "POP") return new TElementoPop;
    return nullptr;
}

bool TObjeto3D::Lee_Ajuste(const DString& c, const DString& p, TEstadoLectura& estado, DString& error,
                           bool& para) {
    // The return value says whether the command was a setting; para says separately that reading
    // must stop.
    para = false;
    if (c == "VERSION") return true;
    if (c == "CENTER") {
        centro = modelo3d::Lee_Coordenada(p);
    } else if (c == "COLOR") {
        // Colour and line width are kept in estado and copied to the elements that follow, so a
        // change does not affect those already read.
        estado.color = modelo3d::Lee_Color(p);
    } else if (c == "LINEWIDTH") {
        // A width no integer can hold (or not a number) is a damaged line, not a conversion.
        const double ancho = p.atof_formula();
        // Written as a negated range so that a value that is not a number, for which both
        // comparisons are false, is refused too. The bounds lie one beyond the integer limits
        // because the conversion drops the fraction: 2147483647.5 still fits.
        if (!(ancho > -2147483649.0 && ancho < 2147483648.0))
            throw TXErrorObjeto3D("Error reading LINEWIDTH");
        estado.ancho_linea = static_cast<int32_t>(ancho);
    } else if (c == "SCALE") {
        escala = p.atof_formula();
    } else if (c == "XORIENTATIONVIEW") {
        orientacion_x = p.atoi() != 0;
    } else if (c == "RENDER") {
        render = p.atoi() != 0;
    } else if (c == "ZORIENTATIONVIEW") {
        orientacion_z = p.atoi() != 0;
    } else if (c == "TEXTURET") {
        Vector<DString> v(5, 4);
        p.Separa_En_Palabras(",", v, -1, true);
        DString nombre(v.Num_Elem() > 0 ? v[0] : DString());
        nombre.Saca_Comillas();
        // Fields after the name are optional: "TEXTURET=a.png,1" sets transparency and leaves the
        // key at -1 and the use at 1.
        const int transparente = v.Num_Elem() > 1 ? v[1].atoi() : 0;
        const int clave = v.Num_Elem() > 2 ? v[2].atoi() : -1;
        const int uso = v.Num_Elem() > 3 ? v[3].atoi() : 1;
        DString mensaje;
        if (!texturas.Anyade(nombre.c_str(), fichero, transparente != 0, clave, uso, mensaje, true)) {
            error << mensaje << "\r\n";
            para = true;
        }
        if (transparente) texturas_transparentes = true;
    } else {
        return false;
    }
    return true;
}

bool TObjeto3D::Lee_3di(TFicheroKVX& f, DString& error) {
    TEstadoLectura estado;
    Reinicia_Lectura(estado);
    // A line without '=' or with an unknown command is noted here and reading goes on, so one pass
    // can report several of them.
    bool fallo = false;
    DString linea;
    while (f.get_linea(linea) > 0) {
        const int nl = f.Linea_Leida();
        auto Demasiado_Largo = [&]() {
            error << nl << ": macro expansion longer than " << kMaxTextoMacro << " bytes\r\n";
            return false;
        };
        // A define without exactly one '=' does not stop here; it falls through and is handled as
        // an ordinary line.
        if (linea.strncmp("#define ", 8) == 0) {
            Vector<DString> partes(3, 4);
            linea.SubString(8).Separa_En_Palabras("=", partes, -1, true);
            if (partes.Num_Elem() == 2) {
                DString valor(partes[1]);
                // The value is expanded when it is defined, so it takes in the macros known up to
                // that point.
                if (!Expande_Macros(valor)) return Demasiado_Largo();
                if (!partes[0].IsEmpty() && !valor.IsEmpty()) {
                    if (macros.Num_Elem() >= kMaxMacros) {
                        error << nl << ": more than " << kMaxMacros << " macros\r\n";
                        return false;
                    }
                    TDefine3Di* m = macros.Anyade_Nuevo();
                    m->nombre = partes[0];
                    m->valor = valor;
                }
                continue;
            }
        }
        // Expansion comes before the split, so a macro may supply the command or the '=' as well
        // as the parameters.
        if (!Expande_Macros(linea)) return Demasiado_Largo();
        Vector<DString> partes(3, 4);
        linea.Separa_En_Palabras("=", partes, -1, true);
        DString clave(partes.Num_Elem() > 0 ? partes[0] : DString());
        clave.A_Mayusculas();
        // POP takes no parameters and is the one command allowed without '='.
        if (partes.Num_Elem() < 2 && clave != "POP") {
            error << nl << ": '=' needed in line " << linea << "\r\n";
            fallo = true;
            continue;
        }
        const DString parametros(partes.Num_Elem() > 1 ? partes[1] : DString());
        try {
            bool para = false;
            if (Lee_Ajuste(clave, parametros, estado, error, para)) {
                if (para) return false;
                continue;
            }
            // The unique_ptr frees the element if its parameters are refused or an exception is
            // thrown; ownership leaves it only at Inserta.
            std::unique_ptr<TElementoObj3D> e(Crea_Elemento(clave));
            if (!e) {
                error << nl << ": Undefined command:" << clave << "\r\n";
                fallo = true;
                continue;
            }
            e->modelo = this;
            // Must be set before Lee, because the extrusion and revolution elements refine their
            // lines and compute texture coordinates only when they have a texture.
            e->textura = texturas.Actual();
            // A message of its own for each element, since Lee signals failure through the text
            // and error may already hold earlier messages.
            DString mensaje;
            e->Lee(parametros, mensaje);
            if (!mensaje.IsEmpty()) {
                error << mensaje;
                continue;
            }
            e->color = estado.color;
            e->ancho_linea = estado.ancho_linea;
            // Ties the element to its line in the text, which Pinta_Elementos compares with
            // linea_resaltada.
            e->linea_fuente = nl;
            Inserta(e.release());
        } catch (const TXErrorObjeto3D& x) {
            error << nl << ": " << x.Texto() << "\r\n";
            // An exception ends the reading, unlike a refused element; what was inserted before it
            // stays in the model.
            return false;
        } catch (const std::bad_alloc&) {
            error << nl << ": out of memory\r\n";
            return false;
        }
    }
    if (profundidad_push > 0) {
        error = "POPs needed!";
        return false;
    }
    return !fallo;
}
