// Stones are painted from pictures of their discs made once; the picture
// must be the one a disc drawn directly gives.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawhost/Application.h"
#include "drawhost/app/DocumentPainter.h"
#include "hostapi/HostApi.h"

namespace glimra::drawhost::app {
namespace {

using namespace hostapi;

TEST(DocumentPainter, StonesFromDiscPicturesMatchDiscsDrawnDirectly) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    struct Stone {
        double x, y, radius;
        // The centres have uneven fractions, so the discs fall differently on the pixel grid. The
        // first two stones share radius and colour but not that offset, which tests one picture
        // serving at two positions.
        Rgb colour;
    } stones[] = {{10.13, 10.37, 1.0, {200, 30, 60}}, {15.5, 10.81, 1.0, {200, 30, 60}}, {20.77, 14.2, 0.6, {20, 90, 200}},
                  {30.01, 20.99, 2.5, {0, 0, 0}},     {12.3, 25.6, 0.3, {250, 200, 0}}};
    for (const Stone& s : stones) {
        IVGShapePtr stone = document->CurrentLayerGet()->NewCircleShape(s.x, s.y, s.radius, 0, 0, 360, 0);
        stone->LabelSet(L"QX-00A103");
        stone->FillObjectGet()->SolidPaint(app->NewRGBColour(s.colour.red, s.colour.green, s.colour.blue));
    }
    // At 3 pixels a unit the smallest stone has a radius of 0.9 pixel; at 7.3 the largest has
    // 18.25.
    for (double scale : {3.0, 7.3}) {
        SCOPED_TRACE(scale);
        // The negative scale turns Y upwards, and 40 * scale puts y = 40 on the top row. At scale
        // 3, y = 10.37 lands at 120 - 31.11 = 88.89.
        const QTransform toPixels(scale, 0, 0, -scale, 0.4, 40 * scale);
        QImage painted(300, 300, QImage::Format_RGB32), direct(300, 300, QImage::Format_RGB32);
        painted.fill(Qt::white);
        direct.fill(Qt::white);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&painted);
            DocumentPainter().Paint(painter, *document, toPixels);
        }
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setTransform(toPixels);
            painter.setPen(Qt::NoPen);
            for (const Stone& s : stones) {
                painter.setBrush(QColor(s.colour.red, s.colour.green, s.colour.blue));
                painter.drawEllipse(QRectF(s.x - s.radius, s.y - s.radius, 2 * s.radius, 2 * s.radius));
            }
        }
        int apart = 0, inked = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const QRgb a = painted.pixel(x, y), b = direct.pixel(x, y);
                if (b != qRgb(255, 255, 255)) ++inked;
                const int gap = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b))});
                EXPECT_LE(gap, 48) << x << "," << y;  // an edge pixel, a little more or less covered
                if (gap > 24) ++apart;
            }
        // Differences above 24 are tolerated in one inked pixel out of 20: with 200 inked pixels,
        // 10 may differ that much.
        EXPECT_LE(apart, inked / 20) << apart << " of " << inked;
    }
}

}  // namespace
}  // namespace glimra::drawhost::app
