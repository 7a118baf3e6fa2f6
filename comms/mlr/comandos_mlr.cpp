/*
 * Builds the command texts, closing each with its checksum and line end through Con_Checksum.
 */
#include "comms/mlr/comandos_mlr.h"

#include <cstdint>
#include <cstdio>

// The sum is taken before anything is appended. "$P" gives 36 + 80 = 116, written 0074; a byte of
// 0xFF counts as -1, and the mask turns a total of -1 into FFFF.
void Anyade_Checksum_MLR(std::string& s) {
    int suma = 0;
    for (char c : s) suma += static_cast<int8_t>(c);
    char b[16];
    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(suma) & 0xFFFFu);
    s += b;
    s += "\r\n";
}

void Ajusta_Baudios_MLR(int& baudios) {
    if (baudios != 19200 && baudios != 38400) baudios = 38400;
}

namespace {

std::string Con_Checksum(std::string s) {
    Anyade_Checksum_MLR(s);
    return s;
}

}  // namespace

std::string Comando_Termina_MLR() {
    return Con_Checksum("$PMLR,06,00,");
}
std::string Comando_Identidad_MLR() {
    return Con_Checksum("$PMLR,26,01,01,");
}
std::string Comando_Selecciona_Track_MLR(int indice) {
    return Con_Checksum("$PMLR,58,03," + std::to_string(indice) + ",");
}
std::string Comando_Envia_Track_MLR(int baudios) {
    return Con_Checksum(baudios == 19200 ? "$PMLR,24,02,0100," : "$PMLR,24,02,0101,");
}
std::string Comando_Envia_Balizas_MLR(int baudios) {
    return Con_Checksum(baudios == 19200 ? "$PMLR,24,02,0300," : "$PMLR,24,02,0301,");
}
