/*
 * Defines the state that the fill commands set and the fills read.
 */
#include "fills/FillParams.h"

namespace glimra::fills {

TFillParams FillParams;
double MasterPointX = 0.0;
double MasterPointY = 0.0;
int MasterPointCancelled = 0;
hostapi::IVGShapePtr FillMasterShape;

}  // namespace glimra::fills
