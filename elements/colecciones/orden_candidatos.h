// The installed order of search candidates (Set_Ordena_Candidatos_GeoCode, colecciones.h), for the
// searches that hand their candidates over in it.
#pragma once
#include "base/containers/vector_templates.h"

class TGeoCode;

void Ordena_Candidatos_GeoCode(VectorP<TGeoCode>& candidatos);
