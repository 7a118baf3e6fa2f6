// Reading a map by the kind of its file, completing it after every read, saving it, and its field
// values for property sheets and lists.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/raster/visor_rmap.h"

// The quick form of LeeEx: it reads with callado off and no extra text, so every rule of that
// method applies here too.
bool TMapa::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    return LeeEx(fichero, error, monitor, false, nullptr);
}

// The extension or a plug-in picks one reader, and whatever that reader leaves behind goes through
// the same completion: matrices, border polygon, world check and type. The order of the tests
// matters, because the first match wins: a calibration plug-in that claims a MAP file is used
// ahead of the OziExplorer reader. False can come from the reader, from an unsupported kind of
// file or from the matrix step.
bool TMapa::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool callado,
                  const char* extra) {
    // State from an earlier read is dropped before any reader runs, so a failed read does not
    // bring the previous polygon or size back. The completion below relies on this: a polygon
    // found there must have been set during this read.
    poligono.Set_Puntos(nullptr, 0);
    poligono_pixels.clear();
    poligono_propio = false;
    ancho = alto = -1;
    bool ok = false;
    if (fichero.es_extension("IMP")) {
        ok = Lee_IMP(fichero, error, callado, extra);
    } else if (PlugIn_Soporta_Fichero(fichero, TTipoPlugInMapa::Calibracion)) {
        bool conocida = true;
        ok = Lee_Calibracion_PlugIn(fichero, error, conocida);
        // A calibration that was read but came back with conocida cleared counts as a failure, and
        // the message carries the full file name so the user can tell which map it was.
        if (ok && !conocida) {
            error = Texto_Idioma("Mapas", 76);
            error += "\r\nmap=";
            error += fichero.nom_total();
            ok = false;
        }
    } else if (fichero.es_extension("MAP")) {
        ok = Lee_OziExplorer(fichero, error);
    } else if (fichero.es_extension("HMAP")) {
        ok = Lee_Carpeta_IMP(fichero, error);
    } else if (fichero.es_extension("RMAP") || fichero.es_extension("RTMAP")) {
        TVisorQuorvGPSFormat r;
        DString texto;
        // The calibration text is asked for only once the container has opened, and either step
        // can fill error. Cierra runs on every outcome of this condition.
        if (r.Abre(fichero.nom_total(), &error, 1, extra) && r.Lee_Calibracion(texto, &error)) {
            bool conocida = true;
            size_t pos = 0;
            std::string primera(texto.c_str());
            // The signature is 17 characters long. A text shorter than that simply fails to match,
            // which leaves pos at 0 and the whole text to be parsed.
            if (primera.compare(0, 17, "QuorvGPS MAP File") == 0) {
                pos = primera.find_first_of("\r\n");
                if (pos == std::string::npos) pos = primera.size();
                // Steps over the line break after the signature, but not beyond offset 19. With
                // the bare signature followed by CR LF, pos goes from 17 to 19 and parsing starts
                // on the second line.
                while (pos < primera.size() && (primera[pos] == '\r' || primera[pos] == '\n') && pos < 19)
                    ++pos;
            }
            if (Lee_IMP_Texto(fichero, texto, pos, error, conocida, callado, extra) && conocida) {
                // The container holds the calibration and also serves as the image, so both names
                // point at the same file.
                nombre = fichero;
                fichero_imagen = fichero;
                ok = true;
            }
        }
        r.Cierra();
    } else if (PlugIn_Soporta_Fichero(fichero, TTipoPlugInMapa::Raster)) {
        // A raster file is first looked up through a calibration beside it with the same name, so
        // photo.xyz leads to photo.imp. Only when that file does not exist is the raster itself
        // handed to the vectorial reader.
        TStringNomFitx imp = fichero;
        imp.Cambia_Ext("imp");
        if (TFitxUtils::Verifica_Existencia_Archivo(imp))
            ok = Lee_IMP(imp, error, false, nullptr);
        else
            ok = Lee_Mapa_Vectorial(fichero, error, monitor);
    } else if (fichero.es_extension("MPV") || fichero.es_extension("DBX") || fichero.es_extension("TXT") ||
               fichero.es_extension("GML") || fichero.es_extension("MPVF") || fichero.es_extension("VMAP") ||
               PlugIn_Soporta_Fichero(fichero, TTipoPlugInMapa::Vectorial)) {
        ok = Lee_Mapa_Vectorial(fichero, error, monitor);
        // Of the kinds read in this branch, only MPV stays writable; the others are flagged
        // read-only.
        if (ok) Set_Flag(bSoloLectura, !fichero.es_extension("MPV"));
    } else {
        error = Texto_Idioma("Mapas", 24);
        error += " ";
        error += fichero.nom_total();
        return false;
    }
    if (!ok) return false;
    // A missing matrix is fatal only when the map has an image file. A map without one goes on to
    // the polygon steps.
    if (!Calcula_Matrices() && !fichero_imagen.IsEmpty()) {
        error = "Error creating transformation matrix for this map";
        return false;
    }
    // Pixels and coordinates describe the same border, and one is derived from the other. The
    // pixel list is the source when the map brought its own polygon in pixels; otherwise existing
    // coordinates are the source. With neither, stale pixels are cleared and a default border is
    // built.
    if (poligono_propio && !poligono_pixels.empty()) {
        Poligono_Coords_Desde_Pixels();
    } else if (poligono.Num_Puntos() > 0) {
        Poligono_Pixels_Desde_Coords();
    } else {
        poligono_pixels.clear();
        Poligono_Defecto();
    }
    Comprueba_Mundo();
    Calcula_Tipo();
    if ((tipo_mapa & kMapaRemoto) && !callado && monitor) {
        monitor->SetTexto("Checking Internet Connection...");
        monitor->SetTexto("");
    }
    return true;
}

// Maps with vectorial content are refused here; the rest are saved as IMP. The monitor and the
// last text argument are not used.
bool TMapa::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc*, const char*) {
    if (Tiene_Vectorial()) return false;
    return Guarda_Como_IMP(fichero, error);
}

// The name must already have the IMP extension. It is not added or replaced, and any other name
// fails with a message before anything is written.
bool TMapa::Guarda_Como_IMP(const TStringNomFitx& fichero, DString& error) {
    if (!fichero.es_extension("IMP")) {
        error = Texto_Idioma("Mapas", 50);
        return false;
    }
    return Guarda_IMP(fichero, error);
}

// ---- field values ---------------------------------------------------------------------------------

namespace {

// The format must consume exactly one double. Text longer than 63 characters is cut.
void Texto_Numero(DString& s, const char* formato, double v) {
    char t[64];
    std::snprintf(t, sizeof t, formato, v);
    s = t;
}

}  // namespace

// The way a case ends is part of its result. A break sends the value through Prepara_String_Campo
// and returns true; a direct return true keeps the value exactly as set; return false can still
// leave text in valor, as the zoom fields do.
bool TMapa::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& params) {
    valor.texto = "";
    valor.valor = 0;
    try {
        switch (campo) {
            case 801:
                valor.SetString(nombre.nom_total());
                break;
            case 802: {
                // An untitled map shows its file name without the extension.
                DString t = titulo.IsEmpty() ? nombre.nom_fitx_sinext() : titulo;
                valor.SetString(t.c_str());
                break;
            }
            case 805:
                valor.SetDouble(Metros_Por_Pixel());
                break;
            case 806:
                valor.SetDouble(0);
                break;
            case 807: {
                DString t;
                // Bytes are divided by 1024 x 1024, so 5242880 gives "5.0 Mb".
                Texto_Numero(t, "%.1f Mb", Memoria_Estimada() / 1048576.0);
                valor.SetString(t.c_str());
                break;
            }
            // These fields have no value here: the caller gets false, with the empty text and zero
            // set at the start.
            case 808:
            case 819:
            case 821:
            case 822:
            case 835:
            case 837:
            case 854:
                return false;
            case 809:
                valor.SetString("!!!");
                break;
            case 810:
                valor.SetString(fichero_imagen.nom_total());
                break;
            case 811:
                valor.SetString(Es_Vacio() ? Texto_Idioma("Mapas", 143).c_str()
                                           : (Tiene_Vectorial() ? "Vector Map" : "Raster Map"));
                break;
            case 812:
                valor.SetString(proyeccion.Get_Nombre().c_str());
                return true;
            case 813: {
                char t[64];
                std::snprintf(t, sizeof t, "%d x %d", ancho, alto);
                valor.SetString(t);
                break;
            }
            case 814: {
                char t[16] = "";
                // Without a loaded image the text stays empty, yet the field still succeeds.
                if (imagen) std::snprintf(t, sizeof t, "%d", imagen->Bits_Per_Pixel());
                valor.SetString(t);
                break;
            }
            case 815: {
                float s = Pixels_Por_Metro(0);
                // Guards the division below when the map has no usable scale. With 0.5 pixels per
                // metre, 2000 x 1000 pixels gives "4000m x 2000m".
                if (s > 0.00001f) {
                    char t[96];
                    std::snprintf(t, sizeof t, "%.0fm x %.0fm", ancho / s, alto / s);
                    valor.SetString(t);
                } else {
                    valor.SetString("");
                }
                break;
            }
            case 816: {
                DString n;
                ListaDatums().Get_Nombre(n, datum);
                valor.SetString(n.c_str());
                break;
            }
            case 817:
                valor.SetDouble(static_cast<double>(puntos.size()));
                break;
            case 825:
                // The sign of the height tells the row order: negative means the rows run
                // downwards.
                valor.SetString(imagen ? (imagen->Height() < 0 ? "Y down" : "Y up") : "--");
                break;
            case 826:
                valor.SetString(nombre.npath().c_str());
                break;
            case 827:
                // -1 marks that no transparent colour is set. A text replaces the number and skips
                // the final formatting.
                if (color_transparente == -1) {
                    valor.SetString(Texto_Idioma("DuvidAZI", 163).c_str());
                    return true;
                }
                valor.SetDouble(color_transparente);
                break;
            case 828:
                valor.SetDouble(periodo_recarga);
                break;
            case 830:
                valor.SetDouble(tolerancia_transparente);
                break;
            case 833:
            case 834: {
                float z = campo == 833 ? min_zoom : max_zoom;
                // A limit under 0.0001 counts as not set, so zero gives a text and false instead
                // of a number.
                if (z < 0.0001f) {
                    valor.SetString(Texto_Idioma("DuvidAZI", 143).c_str());
                    return false;
                }
                valor.SetDouble(z);
                break;
            }
            case 842:
                valor.SetString("");
                break;
            case 843:
                if (!proyeccion_vista) {
                    valor.SetString("..");
                } else {
                    valor.SetString(proyeccion_vista->Get_Nombre().c_str());
                }
                return true;
            case 845: {
                char t[96];
                std::snprintf(t, sizeof t, "%g", static_cast<double>(orientacion));
                DString s(t);
                s += Texto_Idioma("DuvidAZI", 97);
                std::snprintf(t, sizeof t, " %g", static_cast<double>(orientacion_rango));
                s += t;
                valor.SetString(s.c_str());
                return false;
            }
            case 848:
                valor.SetString("");
                return true;
            case 849:
                valor.SetString(descripcion.c_str());
                break;
            case 852: {
                TRectCoord r;
                // When no extent is available the text stays empty and the field still succeeds.
                // Otherwise the order is xmin, ymin, xmax, ymax in WGS84.
                if (Incre_Extremos(r)) {
                    TRectIGd g;
                    r.Get_Limites_WGS84(g);
                    char t[160];
                    std::snprintf(t, sizeof t, "%.6f, %.6f, %.6f, %.6f", g.xmin, g.ymin, g.xmax, g.ymax);
                    valor.SetString(t);
                }
                break;
            }
            case 855:
                valor.SetDouble(opacidad);
                break;
            case 856: {
                valor.SetDouble(nivel_forzado);
                char t[48];
                // One integer holds three states. -9999 is tested first, since it would otherwise
                // show as automatic level 9998. Zero or more is a forced level, and other
                // negatives hold the automatic level as -1 - n, so -1 means 0 and -4 means 3.
                if (nivel_forzado == -9999)
                    std::snprintf(t, sizeof t, "N/A");
                else if (nivel_forzado >= 0)
                    std::snprintf(t, sizeof t, "forced %d", nivel_forzado);
                else
                    std::snprintf(t, sizeof t, "automatic: %d", -1 - nivel_forzado);
                // Assigned after the number and followed by a direct return, so this wording is
                // what the caller receives.
                valor.texto = t;
                return true;
            }
            case 2706: {
                int64_t m = Memoria_Usada(true);
                valor.SetDouble(static_cast<double>(m));
                char t[32];
                std::snprintf(t, sizeof t, "%lld", static_cast<long long>(m));
                valor.texto = t;
                break;
            }
            case 2708:
                valor.SetDouble(IsLoadChecked() ? 1 : 0);
                break;
            default:
                valor.SetString("Internal Error");
                return false;
        }
        // Reached only by the cases that end in break.
        Prepara_String_Campo(campo, valor, params);
        return true;
    } catch (...) {
        // Exceptions stop here and turn into a text and false, so a list asking for many fields is
        // not interrupted by one that throws.
        valor.texto = "Undef. error in TMapa::Retorna_Val_Campo_Global2";
        return false;
    }
}
