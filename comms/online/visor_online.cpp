#include "comms/online/visor_online.h"

DString Parametros_Rect_Visible(IVisorOnline* visor) {
    DString g;
    TRectCoord r;
    if (!visor || !visor->Rect_Visible(r)) return g;
    const TPuntoCoord a = r.Esquina_InfIzq();
    const TPuntoCoord b = r.Esquina_SupDer();
    g.Dsprintf("&lat1=%.6f&lon1=%.6f&lat2=%.6f&lon2=%.6f", a.Lat_Grados(), a.Lon_Grados(), b.Lat_Grados(),
               b.Lon_Grados());
    return g;
}
