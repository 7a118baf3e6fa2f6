// The map view as the raster cells see it: the cell cache reads the view's 3D mode for its memory
// budget and asks the view to repaint after every cell its loader threads bring in.
#pragma once

class IDC_QuorvGPS;

// Registers the view with the cell cache (its mode and its repaint); null withdraws both. The view
// must outlive its registration. Without a cache (before the maps start) nothing is registered.
void Mapas_Registra_Vista(IDC_QuorvGPS* vista);
