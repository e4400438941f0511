/*
 * Gets the host's selection as pixels by way of a temporary bitmap file. SelectionBitmapSize turns
 * millimetres into a limited pixel size, ExportSelectionBitmap has the host write a picture of
 * that size, and LoadBitmapPixels reads a picture file into packed values. Export and loading are
 * separate calls, so a caller loads only after the export has returned true.
 */
#include "fills/BitmapExport.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

#include "hostapi/HostApi.h"
#include "platform/WinPath.h"
#include "shapes/HostConnection.h"

namespace glimra::fills {

namespace {

// The host is handed the name as the export has always spelled it.
constexpr const char* ExportFileName = "c:\\Vorta\\temp\\temp.bmp";
constexpr int BitmapExportFilter = 769;
constexpr int ExportRangeSelection = 2;
constexpr int ExportImageRgb = 4;
constexpr int ExportResolution = 300;
constexpr int ExportAntiAliasing = 1;

// trunc(mm x 10 x scale), at least 1; far beyond any export for huge or
// broken input, which the limit below then brings down.
double PixelSide(double mm, double scale) {
    const double pixels = std::trunc(mm * BitmapPixelsPerMm * scale);
    // Written as a negated comparison so that a NaN also ends up as 1. The cap below keeps an
    // infinite size finite for the scaling that follows.
    if (!(pixels >= 1.0)) return 1.0;
    return std::min(pixels, 1.0e12);
}

}  // namespace

BitmapSize SelectionBitmapSize(double WidthMM, double HeightMM) {
    double w = PixelSide(WidthMM, 1.0), h = PixelSide(HeightMM, 1.0);
    const double larger = std::max(w, h);
    if (larger > MaxBitmapSide) {
        // The longer side is set, not computed: mm x 10 x (1000 / pixels)
        // falls just below 1000 for some sizes.
        const double k = MaxBitmapSide / larger;
        w = w == larger ? MaxBitmapSide : PixelSide(WidthMM, k);
        h = h == larger ? MaxBitmapSide : PixelSide(HeightMM, k);
    }
    return {static_cast<int>(std::min<double>(w, MaxBitmapSide)), static_cast<int>(std::min<double>(h, MaxBitmapSide))};
}

bool ExportSelectionBitmap(double WidthMM, double HeightMM) {
    const std::filesystem::path file = platform::MapPath(SelectionBitmapFileName);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    platform::ForceDirectories("C:\\Vorta\\temp");
    const BitmapSize size = SelectionBitmapSize(WidthMM, HeightMM);
    try {
        const hostapi::IVGApplicationPtr& app = shapes::HostApplication;
        if (!app) return false;
        hostapi::HostExportSettingsPtr settings = app->NewExportSettings();
        settings->OptionCSet(9);
        settings->OptionBSet(4);
        settings->OptionASet(100);
        hostapi::IVGDocumentPtr document = app->CurrentDocumentGet();
        if (!document) return false;
        hostapi::HostExportJobPtr job = document->BitmapFileExport(
            QString::fromUtf8(ExportFileName).toStdWString(), BitmapExportFilter, ExportRangeSelection,
            ExportImageRgb, size.Width, size.Height, ExportResolution, ExportResolution, ExportAntiAliasing,
            hostapi::HostFalse, hostapi::HostFalse, hostapi::HostTrue, hostapi::HostFalse, 0, settings, nullptr);
        // The job has to be completed before the file is looked for below, since the file's
        // existence is the only sign of success.
        if (job) job->Complete();
    } catch (const std::exception&) {
        // No bitmap then; the caller tells the user.
    }
    return std::filesystem::is_regular_file(file, ignored);
}

std::optional<BitmapPixels> LoadBitmapPixels(const std::filesystem::path& NativePath) {
    QImage image(QString::fromStdString(NativePath.string()));
    if (image.isNull() || image.width() < 1 || image.height() < 1) return std::nullopt;
    // A single 32-bit format lets each line be read as QRgb values, whatever colour depth the file
    // has.
    image = image.convertToFormat(QImage::Format_RGB32);
    BitmapPixels pixels;
    pixels.Width = image.width();
    pixels.Height = image.height();
    pixels.Pixel.reserve(static_cast<std::size_t>(pixels.Width) * pixels.Height);
    for (int y = 0; y < pixels.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Packs red into the lowest byte, the opposite of QRgb, where blue is lowest. Red 1, green
        // 2, blue 3 becomes 0x030201.
        for (int x = 0; x < pixels.Width; ++x)
            pixels.Pixel.push_back(static_cast<std::uint32_t>(qRed(line[x])) |
                                   static_cast<std::uint32_t>(qGreen(line[x])) << 8 |
                                   static_cast<std::uint32_t>(qBlue(line[x])) << 16);
    }
    return pixels;
}

}  // namespace glimra::fills
