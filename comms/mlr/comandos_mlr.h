// The "$PMLR" commands of MLR receivers: their checksum and the transfer rates the binary mode
// accepts.
#pragma once
#include <string>

// Appends to a sentence that ends in its last comma the sum of all its bytes (as signed 8-bit
// values) in "%04X", then CR LF.
void Anyade_Checksum_MLR(std::string& sentencia);
// The binary mode runs at 19200 or 38400 baud; any other rate becomes 38400.
void Ajusta_Baudios_MLR(int& baudios);

// The commands, checksum and CR LF included.
std::string Comando_Termina_MLR();                     // end of a transfer
std::string Comando_Identidad_MLR();                   // identity request
std::string Comando_Selecciona_Track_MLR(int indice);  // the track to download
std::string Comando_Envia_Track_MLR(int baudios);      // send the track log at 19200 / 38400
std::string Comando_Envia_Balizas_MLR(int baudios);    // send the waypoints at 19200 / 38400
