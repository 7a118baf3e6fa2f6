// The language section of the tracks subsystem. Its lines: 330 and 331 the names of the start and
// end waypoints of a track, 332 the date shown for a point of a track without times, 333 to 337 the
// texts of the track's context menu (no field, attachments, send, colouring, tools).
#pragma once

constexpr const char* SECCION_IDIOMA_TRACKS = "Vuelos";
