// Work that converts thousands of points at once (a route's leg and its itinerary) reads the
// working datum's setting once: while one of these lives, Datum_Configurado answers on its thread
// the value read when it was made.
#pragma once

class TDatumFijo {
  public:
    TDatumFijo();
    ~TDatumFijo();
    TDatumFijo(const TDatumFijo&) = delete;
    TDatumFijo& operator=(const TDatumFijo&) = delete;

  private:
    int previo_;
};
