// Text forms of positions: the degree modes, the IGC position, and the readers of degree texts
// and of the numbers of the native file words. The display texts, the UTM texts and the file words
// themselves are members of the point classes (punto_coord.h).
#pragma once
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"
#include "settings/units/signo_grado.h"

// Degree modes of "Modo_Grados_Min_Seg".
enum TModoGrados : int {
    MODO_GRADOS_DECIMALES = 0,  // 41.123457ºN
    MODO_GRADOS_MINUTOS = 1,    // 41º07.407'N
    MODO_GRADOS_MIN_SEG = 2,    // 41º07'24.4"N
    MODO_GRADOS_GRADS = 3,      // 45.6927300gr N
    MODO_GRADOS_SIGNO = 4,      // -3.5000000
};

// The angle (0 or more) with its hemisphere letter in a degree mode (-1: the setting); any other
// mode gives the empty text. Latitudes take two degree digits, longitudes three.
void Grados_a_String_Modo(bool latitud, DString& s, double angulo, char letra, int modo);
// The degree, minute and second texts of the angle in a degree mode (-1: the setting), with the
// roundings carried into the unit above.
void Grados_a_Partes(bool latitud, double angulo, DString& grados, DString& minutos, DString& segundos,
                     int modo);
// Whole part "%02d", point and w fraction digits of v; a fraction that rounds up to one lifts the
// whole part, and a whole part that reaches the limit becomes 0 with acarreo 1.
void Grados_a_String_GMS(DString& s, double v, int decimales, int limite, int& acarreo);

// The IGC position DDMMmmmNDDDMMmmmE, rounded once to thousandths of a minute.
void Grados_a_IGC(const TPuntoGrados& p, DString& s);
// The IGC position back; false (point untouched) for a text shorter than 17 characters.
bool IGC_a_Grados(TPuntoGrados& p, const char* texto);

// A degree text such as 41º 07' 24.4"N, 41.5N or 3.5W: its angle (negative for S and W) and whether
// it is a latitude (an N or an S). False, with the message in error, when it has no N, S, E or W.
bool Lee_Grados_Texto(const char* texto, bool& es_latitud, double& angulo, DString& error);
// The leading number of a file word, negative when an S or a W follows its first character.
double Lee_Numero_Cuadrante(const char* texto);
