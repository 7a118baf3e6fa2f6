// The external-application requests the viewer executes: message 17698 with a transport's request
// (read and answered through the engine's channel) or a request made inside the process.
#include <algorithm>
#include <cstdlib>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/geocode/geocode.h"
#include "engine/canal/canal_api.h"
#include "engine/canal/peticiones_api.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/mapa/mapa.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"
#include "tracks/track_ruta_base.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Error codes of the replies.
constexpr int kErrorCampoAPI = 5;
constexpr int kErrorPosicionesAPI = 13;
constexpr int kErrorNavegacionAPI = 14;
// The global field request "a" compares with 5.0.
constexpr TEnumCampo kCampoEstadoAPI = 330;
// Replies to requests made inside the process go to the open queue pair.
constexpr int kTransporteColas = 3;
// The kind of geocode a request's point becomes.
constexpr int32_t kGeoCodePuntoAPI = 10;

// Lenient: what does not parse reads as 0.
int Entero(const DString& t) {
    return static_cast<int>(std::strtol(t.c_str(), nullptr, 10));
}
double Real(const DString& t) {
    return std::strtod(t.c_str(), nullptr);
}

// The words of a comma list, empty ones kept unless told.
void Palabras(const DString& texto, bool con_vacias, Vector<DString>& v) {
    texto.Separa_En_Palabras(",", v, -1, con_vacias, 0);
}

// "number[,text]": the number before the first comma (Numero_Orden_API) and the text after it.
void Orden_Y_Texto(const DString& parametros, int& orden, DString& texto) {
    const DString n = Numero_Orden_API(parametros);
    orden = Entero(n);
    texto = n.strlen() < parametros.strlen() ? parametros.SubString(n.strlen() + 1) : DString();
}

// The largest metres per pixel of the loaded maps (1 without maps).
float Metros_Pixel_Maximo(TDatos_QuorvGPS* datos) {
    float mayor = -1.0f;
    for (int i = 0; datos && i < datos->mapSet.Num_Mapas(); ++i)
        if (TMapa* m = datos->mapSet.GetMapa(i)) {
            const float ppm = m->Pixels_Por_Metro(0);
            if (ppm > 0) mayor = std::max(mayor, 1.0f / ppm);
        }
    return mayor > 0 ? mayor : 1.0f;
}

}  // namespace

void TVisor_QuorvGPSPocket::Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) {
    DString linea;
    linea.Dsprintf("TVisor_QuorvGPSPocket::Ejec_QuorvGPS_API %d", static_cast<int>(codigo));
    RegistraComun(linea.c_str(), true);
    TCanalAPI& canal = CanalAPI();
    if (codigo == kApiPosiciones) {
        API_Posiciones = true;
        return;
    }
    if (codigo == kApiTransporte) {
        if (palabra < 0 || palabra > kMaxTransporteApi) return;
        const int t = static_cast<int>(palabra);
        DString comando, parametros, error;
        if (!canal.Lee_Peticion(t, comando, parametros, error)) return;
        linea = "\t>> APIQUORVGPS_SENDDATAFILE ";
        linea << comando;
        RegistraComun(linea.c_str(), true);
        const DString& c = comando;
        if (c == "F") {
            DString respuesta;
            if (Texto_F_API(Datos_API(Datos_Engine), parametros, respuesta)) Solicita_Repintado(nullptr);
            canal.Responde_Datos(respuesta, t);
        } else if (c == "D") {
            // The open road: the file becomes an element, never a started program.
            Abre_Fichero(TStringNomFitx(parametros.c_str()), 0, nullptr, false, -1);
            ActuChecks();
            canal.Responde_OK(t);
        } else if (c == "E") {
            if (!API_Posiciones) {
                canal.Responde_Error(kErrorPosicionesAPI, t);
                return;
            }
            LeeNuevoPunto_NMEA(parametros.c_str());
            canal.Responde_OK(t);
            Solicita_Repintado(nullptr);
            uint8_t repinta = 0;
            Paso_Temporizador(repinta);
        } else if (c == "I") {
            Ejecuta_Peticion_API(8, parametros);
            canal.Responde_OK(t);
        } else if (c == "M" || c == "N" || c == "O" || c == "P" || c == "S" || c == "T") {
            const int n = c == "M" ? 12 : c == "N" ? 13 : c == "O" ? 14 : c == "P" ? 16 : c == "S" ? 17 : 18;
            Ejecuta_Peticion_API(n, parametros);
            canal.Responde_OK(t);
        } else if (c == "R") {
            canal.Responde_OK(t);
            Prepara_Cierre(true);
            if (plat::TVentanaUI* v = Ventana_Principal()) v->Destruye();
        } else if (c == "V" || c == "W") {
            const int r = Ejecuta_Peticion_API(c == "V" ? 19 : 20, parametros);
            if (r)
                canal.Responde_OK(t);
            else
                canal.Responde_Error(kErrorNavegacionAPI, t);
        } else if (c == "a") {
            TValCampo v;
            TParamsRetValCampo p;
            const bool hay = Datos && Datos->Retorna_Val_Campo_Global(kCampoEstadoAPI, v, p);
            if (hay && v.AsDouble() == 5.0)
                canal.Responde_OK(t);
            else
                canal.Responde_Error(kErrorCampoAPI, t);
        } else if (c == "f" || c == "c" || c == "x") {
            Ejecuta_Peticion_API(c == "f" ? 28 : c == "c" ? 26 : 29, parametros);
            canal.Responde_OK(t);
        }
        // "H", "X", "Y" and unknown commands: nothing, no reply.
        return;
    }
    // A request made inside the process: the second parameter is its heap text, owned here. The
    // instance socket never lets one in from outside (instancia_unica.h).
    DString* texto = reinterpret_cast<DString*>(palabra);
    DString vacio;
    DString& t = texto ? *texto : vacio;
    switch (codigo) {
        case 6:
        case 8:
        case 12:
        case 13:
        case 14:
        case 17:
        case 18:
        case 25:
        case 26:
        case 28:
        case 29:
            Ejecuta_Peticion_API(static_cast<int>(codigo), t);
            canal.Responde_OK(kTransporteColas);
            break;
        case 3:
            LeeNuevoPunto_NMEA(t.c_str());
            canal.Responde_OK(kTransporteColas);
            Solicita_Repintado(nullptr);
            {
                uint8_t repinta = 0;
                Paso_Temporizador(repinta);
            }
            break;
        default:
            break;
    }
    delete texto;
}

int TVisor_QuorvGPSPocket::Ejecuta_Peticion_API(int codigo, DString& texto) {
    switch (codigo) {
        case 6:
            Abre_Fichero(TStringNomFitx(texto.c_str()), 0, nullptr, false, -1);
            break;
        case 8: {
            int orden = 0;
            DString resto;
            Orden_Y_Texto(texto, orden, resto);
            // A command of the user interface (a screenshot, a page) goes on to the host.
            if (!Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(orden), 0, resto.c_str(), -1))
                Avisa_EjecutaComanda(static_cast<TComandasQuorvGPS>(orden), resto.c_str());
            break;
        }
        case 14: {
            Vector<DString> w(8, 8);
            Palabras(texto, false, w);
            if (w.Num_Elem() < 3) break;
            Dc->Marca_Vista_Movida(1);
            TPuntoCoord c;
            c.Vector2D_a_Coord(vector2D::XY(Real(w[0]), Real(w[1])));
            c.altura = 0;
            Dc->Centra_En_Coord_Escala(c, static_cast<float>(Real(w[2])));
            break;
        }
        case 17: {
            Vector<DString> w(8, 8);
            Palabras(texto, true, w);
            if (w.Num_Elem() < 5) break;
            TPuntoGrados g;
            g.lon = Real(w[0]);
            g.lat = Real(w[1]);
            TGeoCode destino;
            destino.tipo_geocode = kGeoCodePuntoAPI;
            destino.posicion.Grados_a_Coord(g);
            destino.nombre_lugar = w[4];
            Moving_Map_Goto_Geocode(destino);
            break;
        }
        case 19:
        case 20: {
            TGeoCode lugar;
            lugar.Lee_StrParams(texto.c_str());
            if (!Abre_Mapa_Routing(false, 0, nullptr, DString())) return 0;
            if (codigo == 19) {
                Moving_Map_Goto_Geocode(lugar);
                return 1;
            }
            if (!ReCalcula_Coord_Geocode(lugar)) return 0;
            Dc->Centra_En_Coord_Escala(lugar.posicion, Metros_Pixel_Maximo(Datos));
            Dc->Marca_Vista_Movida(3);
            return 1;
        }
        case 25:
            Prepara_Cierre(true);
            if (TCallbacksHost* c = CallbacksEngine()) c->Quit();
            break;
        case 26: {
            Vector<DString> w(8, 8);
            Palabras(texto, true, w);
            TConfig* c = Config();
            if (!c || w.Num_Elem() < 3 || w[0] != "TiempoReal") break;
            if (w[1] == "Vehicle_TypeQ") {
                c->Vehicle_Type.SetValorStr(w[2].c_str(), true);
            } else if (w[1] == "Shortest_RouteQ") {
                c->Algorithm_Shortest_Route.SetValorStr(w[2].c_str(), true);
            } else if (w[1] == "UnpavedQ") {
                const int actual = c->Params_Shortest_Route.GetValor();
                c->Params_Shortest_Route = Entero(w[2]) != 0 ? actual | 0x10 : actual & ~0x10;
            }
            break;
        }
        case 28: {
            TElementoGPS* e = Abre_Fichero(TStringNomFitx(texto.c_str()), 0, nullptr, false, -1);
            if (Datos && e && (e->Tipo_Obj() == TOG_Track || e->Tipo_Obj() == TOG_Ruta))
                Datos->fleet.Navega_A_Ruta(static_cast<TTrackRutaBase*>(e), 1, false);
            break;
        }
        default:
            if (Datos) Datos->Ejecuta_Accion_Texto(codigo, texto.c_str());
            break;
    }
    texto = "";
    return 1;
}
