// The settings of the engine configuration TConfig, one row each, in declaration order. TConfig's
// members, their construction and their registration are all generated from these rows, so adding
// a setting is adding its row here.
//
// QV_AJUSTE(position, section, key, member, kind, default, marks)
//   kind: int bool text float colour font date span crypt intp floatp textp mode recent recentfiles
//         folders list ports; plain_text plain_int plain_flag plain_float for plain members, which
//         have no section or key (their rows give "").
//   default: as the setting holds it (a C++ expression of the kind's type; list texts for the
//         per-profile kinds and the folder lists; a TTemps or TDifTemps for dates and spans).
//   marks: 0 or a combination of kMarcaMemoria (never read or written), kMarcaRegistro (kept in
//         the registry store), kMarcaSoloModo (per-profile value by road mode only) and
//         kMarcaCapacidad(n) (room of a list).
//
// Position 1 is the registry store itself.

// clang-format off
QV_AJUSTE(2, "General", "Path_EXE", Path_EXE, text, "", kMarcaRegistro)
QV_AJUSTE(8, "Files", "Recent_Cities", Recent_Cities, recent, "", 0)
QV_AJUSTE(9, "Files", "Recent", Recent, recentfiles, "", 0)
QV_AJUSTE(12, "General", "UseProfiles", UseProfiles, int, 1, 0)
QV_AJUSTE(15, "General", "DropBoxPass", DropBoxPass, crypt, "", 0)
QV_AJUSTE(17, "Files", "Recent_Datums", Recent_Datums, recent, "WGS 84", 0)
QV_AJUSTE(18, "Com", "", Puertos, ports, 0, 0)
QV_AJUSTE(63, "Coordenadas", "Precision_Display", Precision_Display, int, 0, 0)
QV_AJUSTE(69, "Directorios", "Recorded_Tracks3", Recorded_Tracks3, text, ".", 0)
QV_AJUSTE(71, "Directorios", "Maps2", Maps2, folders, "", 0)
QV_AJUSTE(72, "Directorios", "Data", Data, folders, ".", 0)
QV_AJUSTE(73, "Directorios", "Fotos", Fotos, folders, ".", 0)
QV_AJUSTE(74, "", "", Dir_IconsPlay, plain_text, "", 0)
QV_AJUSTE(75, "", "", Dir_3D, plain_text, "", 0)
QV_AJUSTE(76, "Directorios", "Temporal", Temporal, text, ".", 0)
QV_AJUSTE(84, "", "", Default_Codepage, plain_int, 65001, 0)
QV_AJUSTE(186, "TiempoReal", "Time_To_Recenter", Time_To_Recenter, intp, "10,10,10,10,10,10,10,10", kMarcaSoloModo)
QV_AJUSTE(194, "TiempoReal", "DistToNext_Poi_Types", DistToNext_Poi_Types, list, "", kMarcaCapacidad(5))
QV_AJUSTE(197, "Directorios", "IconosBalizas_Tot_2", IconosBalizas_Tot_2, text, ".", kMarcaMemoria)
QV_AJUSTE(293, "Colores", "Basic__Colors", Basic__Colors, text,
          "000000,FFFFFF,FF0000,00FF00,0000FF,FFFF00,FF00FF,00FFFF,770000,007700,000077,777700,770077,007777", 0)
QV_AJUSTE(351, "TiempoReal", "CruiseSpeed", CruiseSpeed, floatp, "0.83,4.16,22.22,5.55,0.83,4.16,22.22,5.55", 0)
QV_AJUSTE(362, "Directorios", "POIs", POIs, text, "", 0)
QV_AJUSTE(363, "Directorios", "SpeedCams", SpeedCams, text, "", 0)
QV_AJUSTE(364, "Directorios", "Dir_Mapas_Marcos", Dir_Mapas_Marcos, text, "", 0)
QV_AJUSTE(400, "TiempoReal", "OffRoadOnRoadMode", OffRoadOnRoadMode, int, 0, 0)
QV_AJUSTE(401, "TiempoReal", "Vehicle_Type", Vehicle_Type, mode, "0,0,0,0,2,2,2,2", 0)
QV_AJUSTE(421, "", "", Log_NMEA, plain_flag, 0, 0)
QV_AJUSTE(439, "", "", Broadcast_Host, plain_text, "", 0)
QV_AJUSTE(440, "", "", Broadcast_Host_Web, plain_text, "", 0)
QV_AJUSTE(455, "Directorios", "CacheWebMaps", CacheWebMaps, text, ".", 0)
QV_AJUSTE(534, "", "", Initialised, plain_flag, 0, 0)
QV_AJUSTE(535, "General", "Clave_Cifrado", Clave_Cifrado, text, "", 0)
// clang-format on
