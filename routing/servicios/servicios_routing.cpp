#include "routing/servicios/servicios_routing.h"

#include "maps/vector/mapa_vectorial_fast.h"
#include "routing/network/red_mapa.h"
#include "routing/network/red_mapa_mpvf.h"
#include "routing/router/motor_routing.h"

void Instala_Servicios_Routing() {
    Set_Lector_Redes(Lee_Redes_MPVF);
    Set_Creador_Router(Crea_Motor_Routing);
}

void Retira_Servicios_Routing() {
    Set_Lector_Redes(nullptr);
    Set_Creador_Router(nullptr);
}
