/*
 * Works out one stone's angle from the base angle and Rotate.
 */
#include "fills/FillStoneRotation.h"

#include "shapes/SharedRandom.h"

namespace glimra::fills {

double FillStoneAngle(double BaseAngle, std::uint8_t Rotate) {
    const int random = shapes::SharedRandomBelow(3600);
    double angle = Rotate <= 1 ? BaseAngle : 0.0;
    if (Rotate == 1) angle += 90.0;
    // A draw of 1234 gives 123.4 degrees.
    if (Rotate == 3) angle += random / 10.0;
    return angle;
}

}  // namespace glimra::fills
