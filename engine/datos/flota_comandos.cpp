// The fleet's answers to the remote text commands.
#include "engine/datos/comando_texto.h"
#include "engine/datos/control_flota.h"
#include "engine/movil/movil_moving_map.h"
#include "geodesy/punto_coord.h"

// Splits the command into a word and an argument and answers from the fleet's live state: the
// number of mobiles, one mobile's last position, or the state of the source. The reply is emptied
// first, so it holds this answer alone; an unknown word gets an error text.
void TControlFlota::Respuesta_Comando(const char* comando, DString& respuesta) {
    DString palabra, argumento;
    Separa_Comando_Texto(comando, palabra, argumento);
    respuesta = "";
    if (palabra == "2") {
        respuesta << Num_Moviles();
    } else if (palabra == "3") {
        // Held until the reply is built, because m points at the fleet's own mobile.
        TCriticalSectionKVXEntra e(lock);
        TDatosMovilMovingMap* m = argumento.IsEmpty() ? nullptr : Movil(argumento.atoi());
        if (!m) {
            respuesta = "Error:No existe el movil";
            return;
        }
        TPuntoCoord p;
        m->Ultimo(p, 1);
        TPuntoGrados g;
        p.Coord_a_Grados(g);
        DString numeros;
        // Longitude comes first: 2.5 east, 41.25 north at 300 m gives
        // "2.50000000,41.25000000,300.0," before the id and label.
        numeros.Dsprintf("%.8f,%.8f,%.1f,", g.lon, g.lat, static_cast<double>(p.altura));
        respuesta << numeros << m->fleetId << "," << m->label;
    } else if (palabra == "8") {
        respuesta << Estado_Fuente();
    } else {
        respuesta << "Error: command unknown:" << (comando ? comando : "");
    }
}
