// The sounds of the GPS connections: the system beep of a receiver that does not answer and the
// state sounds of the real-time thread and the viewer. The engine's sound service installs the player; until
// then nothing plays.
#pragma once

enum TSonidoGPS {
    kSonidoPitido = 0,        // the system's default beep
    kSonidoPosicionOk = 1,    // "posokgps"
    kSonidoConectado = 2,     // "conngps"
    kSonidoDesconectado = 3,  // "discgps"
    kSonidoSinPosicion = 4,   // "noposgps"
    kSonidoErrorGPS = 5,      // "errorgps": a receiver reported an error
};

using FuncionSonidoGPS = void (*)(int sonido);
void Set_Sonido_GPS(FuncionSonidoGPS f);  // null: nothing plays
void Sonido_GPS(int sonido);
// The file stem of a state sound ("conngps"...); empty for the beep.
const char* Nombre_Sonido_GPS(int sonido);
