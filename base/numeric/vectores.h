// 2D and 3D double vectors, the float 2D vector, 2D segments and 3D lines (or planes).
#pragma once

struct vector2Df;

struct vector2D {
    double x = -1, y = -1;

    vector2D() = default;
    // Polar form: a vector of the given length at the given angle.
    vector2D(double longitud, double angulo) { Set_Polar(longitud, angulo); }
    vector2D(const vector2Df& f);
    // Cartesian form (the two-double constructor is the polar one).
    static vector2D XY(double x, double y) {
        vector2D v;
        v.x = x;
        v.y = y;
        return v;
    }

    vector2D operator+(const vector2D& o) const { return XY(x + o.x, y + o.y); }
    vector2D operator-(const vector2D& o) const { return XY(x - o.x, y - o.y); }
    vector2D operator*(double f) const { return XY(x * f, y * f); }
    vector2D operator/(double f) const {
        double r = 1.0 / f;
        return XY(x * r, y * r);
    }

    double Modulo() const;
    double Modulo2() const { return x * x + y * y; }
    static double Distancia(const vector2D& a, const vector2D& b) { return (a - b).Modulo(); }
    static double Distancia2(const vector2D& a, const vector2D& b) { return (a - b).Modulo2(); }
    static double Producto_Escalar(const vector2D& a, const vector2D& b) { return a.x * b.x + a.y * b.y; }
    static double Producto_Vectorial(const vector2D& a, const vector2D& b) { return a.x * b.y - a.y * b.x; }

    vector2D Perpendicular() const { return XY(y, -x); }
    // False (vector unchanged) when the length is below 1e-9.
    bool Normaliza();
    double Angulo() const;
    void Set_Polar(double r, double a);
    // Length and angle; both 0 for a vector within 1e-5 of the origin.
    void A_Polar(double& longitud, double& angulo) const;
};

struct vector2Df {
    float x = 0, y = 0;

    vector2Df() = default;
    vector2Df(float x_, float y_) : x(x_), y(y_) {}

    vector2Df operator-(const vector2Df& o) const { return vector2Df(x - o.x, y - o.y); }
    float Modulo() const;
    static float Distancia(const vector2Df& a, const vector2Df& b);
    static float Distancia2(const vector2Df& a, const vector2Df& b);
};

struct vector3D {
    double x = -1, y = -1, z = -1;

    vector3D() = default;
    vector3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    vector3D(const vector3D&) = default;
    vector3D& operator=(const vector3D&) = default;
    virtual ~vector3D() = default;

    vector3D operator+(const vector3D& o) const { return vector3D(x + o.x, y + o.y, z + o.z); }
    vector3D& operator+=(const vector3D& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vector3D operator-(const vector3D& o) const { return vector3D(x - o.x, y - o.y, z - o.z); }
    vector3D operator*(double f) const { return vector3D(x * f, y * f, z * f); }
    vector3D operator/(double f) const {
        double r = 1.0 / f;
        return vector3D(x * r, y * r, z * r);
    }
    vector3D Opuesto() const { return vector3D(-x, -y, -z); }

    double Modulo() const;
    static double Distancia(const vector3D& a, const vector3D& b) { return (a - b).Modulo(); }
    static double Distancia_XY(const vector3D& a, const vector3D& b);
    static double Producto_Escalar(const vector3D& a, const vector3D& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static vector3D Producto_Vectorial(const vector3D& a, const vector3D& b) {
        return vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // False (vector unchanged) when the length is below 1e-9.
    bool Normaliza();
    // Some vector perpendicular to this one; (0, 0, 0) for a vector near zero.
    vector3D Perpendicular() const;
};

// Distance from p to the segment a-b: the perpendicular distance when its foot lies strictly
// inside the segment, 0 when p is b (or lies on the segment), -1 otherwise. nearest, when given,
// receives the end, the foot or p as described in the .cpp.
double Distancia_Punto_Segmento(const vector2D& p, const vector2D& a, const vector2D& b, vector2D* nearest);

struct TSegmento2D {
    vector2D origen, direccion;  // direction = end - origin

    TSegmento2D() = default;
    TSegmento2D(const vector2D& a, const vector2D& b) : origen(a), direccion(b - a) {}

    double Distancia(const vector2D& p, vector2D* nearest) const {
        return Distancia_Punto_Segmento(p, origen, origen + direccion, nearest);
    }
    // True when p lies to the left of the direction (y upward).
    bool A_La_Izquierda(const vector2D& p) const;
};

// A line through a point along a direction; read as a plane, the point lies on it and the
// direction is its normal.
struct TRecta3D {
    vector3D origen, direccion;

    TRecta3D() = default;
    TRecta3D(const vector3D& punto, const vector3D& dir) : origen(punto), direccion(dir) {}
    void Desde_Puntos(const vector3D& a, const vector3D& b) {
        origen = a;
        direccion = b - a;
    }
};

// Where the line through a and b meets the plane; false when the line is parallel to the plane or
// has no direction.
bool Interseccion_Recta_Plano3D(const TRecta3D& plano, const vector3D& a, const vector3D& b, vector3D& out);
// Distance from p to the line; for a line without direction, the distance to its point.
double Distancia_Punto_Recta3D(const vector3D& p, const TRecta3D& recta);
