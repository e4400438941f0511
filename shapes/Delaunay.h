#pragma once
// Incremental Delaunay triangulation (Bowyer-Watson) inside one large super
// triangle, sweeping the points in ascending X so that triangles wholly
// left of the sweep retire early. The same input gives the same triangles
// in the same order.
#include <vector>

namespace glimra::shapes {

struct dVertex {
    double x = 0.0;
    double y = 0.0;
};

struct dTriangle {
    int vv0 = 0;  // vertex numbers of the corners, clockwise with Y upwards
    int vv1 = 0;
    int vv2 = 0;
    int PreCalc = 0;  // 1 when xc, yc, r hold the circumcircle
    double xc = 0.0;
    double yc = 0.0;
    double r = 0.0;
};

using TDVertex = std::vector<dVertex>;
using TDTriangle = std::vector<dTriangle>;

// The coincident-corners report.
inline constexpr const char* CoincidentPointsMessage = "INCIRCUM - F - Points are coincident !!";

class TDelaunay {
public:
    TDelaunay();
    TDelaunay(const TDelaunay&) = default;
    TDelaunay& operator=(const TDelaunay&) = default;
    virtual ~TDelaunay() = default;

    // Vertex numbers start at 1 (entry 0 is unused); after Mesh the points
    // are sorted by x and followed by the three super-triangle corners.
    TDVertex Vertex;
    // Triangles 1 .. HowMany (entry 0 is unused).
    TDTriangle Triangle;
    int HowMany = 0;
    int tPoints = 1;  // next free vertex number

    // Keeps equal points; no limit but memory.
    void AddPoint(int x, int y);
    // Sorts the points, then triangulates three or more; with fewer
    // HowMany keeps its value. Corners within 1e-6 of one horizontal line
    // contain nothing; they are reported once per Mesh through the plain
    // message dialog.
    void Mesh();
    // Sorts A[Low .. High] by x: quicksort on the middle entry's x.
    static void QuickSort(TDVertex& A, int Low, int High);
    // Whether (xp, yp) lies inside or on the circumcircle of the corners;
    // xc, yc, r receive the circle. With Cache.PreCalc = 1 the cached circle
    // is used (and compared by r * r), otherwise it is computed (compared by
    // its squared radius) and cached. Corners within 1e-6 of one horizontal
    // line give False, set Coincident and leave xc, yc, r and Cache alone.
    static bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                         double& xc, double& yc, double& r, dTriangle& Cache, bool& Coincident);

private:
    int Triangulate(int n);
};

}  // namespace glimra::shapes
