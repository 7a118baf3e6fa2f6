#include "engine/canal/peticiones_api.h"

#include "base/services/servicios.h"
#include "engine/canal/canal_api.h"
#include "engine/hooks/datos_engine.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/window/ventana_ui.h"

namespace {

// Requests made inside the process are answered on whatever queue pair is open: their second
// parameter is a pointer, never a transport.
constexpr int kTransporteColasAbiertas = 3;

// The hub's answers when there is no hub.
class TDatosNulos : public IDatosEngine {
  public:
    void Pon_Visor(IVisorEngine*) override {}
    void Pon_Nombres_Colecciones() override {}
    void Pon_Ventana_Principal(plat::TVentanaUI*) override {}
    int64_t Memoria_Usada() override { return 0; }
    int64_t Memoria_Mapas() override { return 0; }
    void Guarda_Acumulados() override {}
};

void Abre_Fichero(IDatosEngine& datos, const DString& ruta) {
    DString error;
    if (!datos.Abre_Fichero(TStringNomFitx(ruta), error)) {
        DString linea = "API: ";
        linea << ruta << ": " << error;
        RegistraComun(linea.c_str(), true);
    }
    if (TCallbacksHost* c = CallbacksEngine()) c->Actu_Checks();
}

void Peticion_Transporte(IDatosEngine& datos, int transporte) {
    TCanalAPI& canal = CanalAPI();
    DString comando, parametros, error;
    // A request that cannot be read gets no reply.
    if (!canal.Lee_Peticion(transporte, comando, parametros, error)) return;
    DString linea = "\t>> APIQUORVGPS_SENDDATAFILE ";
    linea << comando;
    RegistraComun(linea.c_str(), true);
    if (comando == "F") {
        DString respuesta;
        if (Texto_F_API(datos, parametros, respuesta))
            if (TCallbacksHost* c = CallbacksEngine()) c->Invalidate(true);
        canal.Responde_Datos(respuesta, transporte);
    } else if (comando == "D") {
        Abre_Fichero(datos, parametros);
        canal.Responde_OK(transporte);
    } else if (comando == "M" || comando == "N" || comando == "P" || comando == "T") {
        const int accion = comando == "M" ? 12 : comando == "N" ? 13 : comando == "P" ? 16 : 18;
        datos.Ejecuta_Accion_Texto(accion, parametros);
        canal.Responde_OK(transporte);
    } else if (comando == "R") {
        canal.Responde_OK(transporte);
        if (plat::TVentanaUI* v = Ventana_Principal_Engine()) v->Destruye();
    } else if (comando == "H" || comando == "X" || comando == "Y") {
        // Nothing, and no reply.
    } else {
        DString aviso = "API: command ";
        aviso << comando << " needs the map viewer; not run";
        RegistraComun(aviso.c_str(), true);
    }
}

}  // namespace

IDatosEngine& Datos_API(IDatosEngine* datos) {
    static TDatosNulos nulos;
    return datos ? *datos : nulos;
}

DString Numero_Orden_API(const DString& texto) {
    for (int i = 1; i < texto.strlen(); ++i)
        if (texto[i] == ',') return texto.Mid(0, i);
    return texto;
}

bool Texto_F_API(IDatosEngine& datos, const DString& parametros, DString& respuesta) {
    const DString n = Numero_Orden_API(parametros);
    if (n == "0") {
        respuesta = "hello world!";
    } else if (n == "1") {
        respuesta = "Comanda NO Implementada!";
    } else if (n == "2" || n == "3") {
        datos.Ejecuta_Texto_Flota(parametros, respuesta);
    } else if (n == "4" || n == "5" || n == "6" || n == "7") {
        datos.Ejecuta_Comando_Texto(parametros, respuesta);
        return n == "6" || n == "7";
    } else {
        respuesta = "Error: command unknown:";
        respuesta << parametros;
    }
    return false;
}

void Ejecuta_Mensaje_API(IDatosEngine* datos, TEstadoAPI& estado, uint32_t codigo, intptr_t palabra) {
    IDatosEngine& d = Datos_API(datos);
    DString linea;
    linea.Dsprintf("TVisor_QuorvGPSPocket::Ejec_QuorvGPS_API %d", static_cast<int>(codigo));
    RegistraComun(linea.c_str(), true);
    if (codigo == kApiPosiciones) {
        estado.posiciones = true;
        return;
    }
    if (codigo == kApiTransporte) {
        if (palabra >= 0 && palabra <= kMaxTransporteApi) Peticion_Transporte(d, static_cast<int>(palabra));
        return;
    }
    DString* texto = reinterpret_cast<DString*>(palabra);
    TCanalAPI& canal = CanalAPI();
    switch (codigo) {
        case kApiAbreFichero:
            if (texto) Abre_Fichero(d, *texto);
            canal.Responde_OK(kTransporteColasAbiertas);
            break;
        case 12:
        case 13:
        case 18:
            d.Ejecuta_Accion_Texto(static_cast<int>(codigo), texto ? *texto : DString());
            canal.Responde_OK(kTransporteColasAbiertas);
            break;
        case 25:
            canal.Responde_OK(kTransporteColasAbiertas);
            if (TCallbacksHost* c = CallbacksEngine()) c->Quit();
            break;
        default:
            // The viewer's own requests (positions, views, navigation) wait for the viewer.
            break;
    }
    delete texto;
}
