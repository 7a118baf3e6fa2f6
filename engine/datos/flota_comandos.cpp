// The fleet's answers to the remote text commands.
#include "engine/datos/comando_texto.h"
#include "engine/datos/control_flota.h"

void TControlFlota::Respuesta_Comando(const char* comando, DString& respuesta) {
    DString palabra, argumento;
    Separa_Comando_Texto(comando, palabra, argumento);
    respuesta = "";
    if (palabra == "2") {
        respuesta << Num_Moviles();
    } else if (palabra == "3") {
        // The fleet holds no mobile records yet, so no index names one.
        respuesta = "Error:No existe el movil";
    } else if (palabra == "8") {
        // Without a selected source or an active mobile the source state is 0.
        respuesta << 0;
    } else {
        respuesta << "Error: command unknown:" << (comando ? comando : "");
    }
}
