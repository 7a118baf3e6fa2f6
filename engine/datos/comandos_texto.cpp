// The data hub's two interpreters of the external-application channel: the numbered actions and the
// text commands, both on the current waypoint file. Positions on this interface are geographic
// degrees, longitude first, in the datum with index 0 of the datum list.
#include "base/containers/vector_templates.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/comando_texto.h"
#include "engine/datos/datos_quorvgps.h"
#include "platform/window/ventana_ui.h"

namespace {

void Campos(const char* texto, const char* separadores, Vector<DString>& campos) {
    DString(texto ? texto : "").Separa_En_Palabras(separadores, campos, -1, true);
}

const char* Campo(const Vector<DString>& campos, int i) {
    return campos.Hay_Elem(i) ? campos[i].c_str() : "";
}

// Degrees of the channel to the working datum.
void Pon_Posicion(TBaliza& b, const char* lon, const char* lat, const char* altura) {
    TPuntoGrados g(CDString(lon).atof(), CDString(lat).atof(), static_cast<float>(CDString(altura).atof()));
    b.coord.Grados_a_Coord(g);
    b.coord.altura = g.altura;
    TPuntoCoord::Cambia_Datum(b.coord, 0, Datum_Configurado());
}

TBaliza* Nueva_Baliza(const char* lon, const char* lat, const char* altura, const char* nombre,
                      const char* descripcion) {
    auto* b = new TBaliza;
    Pon_Posicion(*b, lon, lat, altura);
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
    b->SetSubString(TBaliza::TEXTO_DESCRIPCION, descripcion);
    return b;
}

}  // namespace

void TDatos_QuorvGPS::Ejecuta_Accion_Texto(int accion, const char* texto) {
    Vector<DString> campos;
    switch (accion) {
        case 12: {
            Campos(texto, ",", campos);
            if (campos.Num_Elem() < 5) return;
            TBalizas* fichero = Get_Balizas_Actual();
            if (!fichero) return;
            TBaliza* b = Nueva_Baliza(Campo(campos, 2), Campo(campos, 3), Campo(campos, 4), Campo(campos, 0),
                                      Campo(campos, 1));
            if (campos.Num_Elem() > 5) b->SetSubString(TBaliza::TEXTO_SIMBOLO, Campo(campos, 5));
            fichero->Anyade_Baliza(b, -1, true);
            Avisa_Datos_Modificados(fichero, 0);
            return;
        }
        case 13: {
            TBalizas* fichero = Get_Balizas_Actual();
            const int i = fichero ? fichero->Busca_Baliza_Nombre(texto ? texto : "") : -1;
            if (i < 0) return;
            fichero->Elimina_SubObjeto(i);
            Avisa_Datos_Modificados(fichero, 0);
            return;
        }
        case 16: {
            Campos(texto, ",", campos);
            if (campos.Num_Elem() != 4) return;
            TBalizas* fichero = Get_Balizas_Actual();
            const int i = fichero ? fichero->Busca_Baliza_Nombre(Campo(campos, 0)) : -1;
            if (i < 0) return;
            Pon_Posicion(*fichero->GetBaliza(i), Campo(campos, 1), Campo(campos, 2), Campo(campos, 3));
            fichero->GetBaliza(i)->TeModifique(nullptr);
            Avisa_Datos_Modificados(fichero, 0);
            return;
        }
        case 18:
            Campos(texto, "|", campos);
            MessageBox(Campo(campos, 1), Campo(campos, 2), CDString(Campo(campos, 3)).atoi(),
                       CDString(Campo(campos, 4)).atoi());
            return;
        case 25:
            if (mainWindow) mainWindow->Destruye();
            return;
        default:
            return;
    }
}

void TDatos_QuorvGPS::Ejecuta_Comando_Texto(const char* comando, DString& respuesta) {
    respuesta = "";
    TBalizas* fichero = Get_Balizas_Actual();
    DString palabra, argumento;
    Separa_Comando_Texto(comando, palabra, argumento);
    const int balizas = fichero ? fichero->Num_Balizas() : 0;

    if (palabra == "0") {
        respuesta = "hello world!";
    } else if (palabra == "2" || palabra == "3" || palabra == "8") {
        fleet.Respuesta_Comando(comando, respuesta);
    } else if (palabra == "4") {
        respuesta << balizas;
    } else if (palabra == "5") {
        const int i = argumento.atoi();
        if (i < 0 || i >= balizas) {
            respuesta = "Error:Out of Range";
            return;
        }
        const TBaliza& b = *fichero->GetBaliza(i);
        TPuntoGrados g;
        b.coord.Coord_a_Grados(g);
        respuesta.Dsprintf("%.8f,%.8f,%.1f,", g.lon, g.lat, static_cast<double>(b.coord.altura));
        respuesta << b.GetSubString(TBaliza::TEXTO_NOMBRE) << ","
                  << b.GetSubString(TBaliza::TEXTO_DESCRIPCION) << ","
                  << b.GetSubString(TBaliza::TEXTO_SIMBOLO);
    } else if (palabra == "6") {
        Vector<DString> campos;
        Campos(comando, ",", campos);
        if (campos.Num_Elem() < 5) {
            respuesta = "Error:Wrong Parameters";
            return;
        }
        if (!fichero) {
            respuesta = "Error:No waypoint file";
            return;
        }
        TBaliza* b = Nueva_Baliza(Campo(campos, 1), Campo(campos, 2), Campo(campos, 3), Campo(campos, 4),
                                  Campo(campos, 5));
        if (campos.Num_Elem() > 6) b->SetSubString(TBaliza::TEXTO_SIMBOLO, Campo(campos, 6));
        fichero->Anyade_Baliza(b, -1, true);
        respuesta = "ok";
    } else if (palabra == "7") {
        const int i = fichero ? fichero->Busca_Baliza_Nombre(argumento.c_str()) : -1;
        if (i >= 0) fichero->Elimina_SubObjeto(i);
        respuesta = "ok";
    } else {
        respuesta = "Error:Wrong command";
    }
}
