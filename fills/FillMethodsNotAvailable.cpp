/*
 * Answers five fills with a warning and ResultNothing, and reports the two matrix methods as the
 * available ones.
 */
#include "fills/FillMethodsNotAvailable.h"

#include "fills/FillParams.h"
#include "platform/MessageService.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {
// The result mode is already set while the user reads the message.
void NotAvailable() {
    shapes::ResultMode = shapes::ResultNothing;
    platform::GlimraMessage(FillNotAvailableText, platform::MessageIcon::Warning);
}
}  // namespace

bool FillMethodAvailable(int Method) { return Method == MatrixFillMethod || Method == ShiftedMatrixFillMethod; }

void IslandFill() { NotAvailable(); }
void CenterLineFill() { NotAvailable(); }
void BlendFill() { NotAvailable(); }
void ShapeFill() { NotAvailable(); }
void RandomFill() { NotAvailable(); }

}  // namespace glimra::fills
