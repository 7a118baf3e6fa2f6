// The device identifier the live-tracking service knows a device by: derived once per run from the
// hardware layer's device-id record (on this system a hash of the machine id, never the raw id),
// kept for the rest of the run and written once to the engine log.
#pragma once
#include <cstdint>
#include <vector>

#include "base/strings/dstring.h"

// The identifier when no source answers (nine characters).
constexpr const char* kIdMaquinaDefecto = "000000000";

// The cached identifier, or the first one a source gives; never fails. Safe from any thread.
void Id_Maquina(DString& id);
// The identifier from the device maker's asset tool: none exists here, so always empty.
DString Id_Maquina_Asset();
// The identifier from the hardware layer's device-id record, else the fallback text.
DString Id_Maquina_Hardware();
// The identifier of a record's bytes: in their upper-case hexadecimal text, the two characters at
// 'inicio' and the nine that begin five characters after it (fewer when the text is shorter).
DString Id_De_Bytes(const std::vector<uint8_t>& bytes, int inicio);
// Forgets the cached identifier (the engine's end).
void Libera_Id_Maquina();
