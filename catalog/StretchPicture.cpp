/*
 * Makes RGB pictures of a requested size, either filled with one colour or resampled from a
 * source. Resampling averages the block of source pixels under each target pixel, which smooths
 * when shrinking and repeats pixels when enlarging.
 */
#include "catalog/StretchPicture.h"

#include <algorithm>
#include <vector>

namespace glimra::catalog {

platform::JpegImage PlainPicture(int width, int height, std::uint32_t rgb) {
    // Negative sizes become 0, as the cast to size_t would turn them into huge ones.
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        // Red is the highest of the three bytes: 0x112233 gives 11, 22, 33.
        pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        pixels[i + 2] = static_cast<std::uint8_t>(rgb);
    }
    return platform::JpegImage(width, height, std::move(pixels));
}

platform::JpegImage StretchPicture(const platform::JpegImage& source, int width, int height) {
    // Also keeps zero out of the divisions below.
    if (source.Empty() || width <= 0 || height <= 0) return PlainPicture(width, height);
    const int sw = source.Width();
    const int sh = source.Height();
    const std::vector<std::uint8_t>& in = source.Rgb();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);

    // Source span [first, last) covered by target cell t of n over s pixels.
    auto span = [](int t, int n, int s) {
        // The product is formed in 64 bits, since 50000 times 50000 exceeds an int. Shrinking 3
        // pixels to 2 gives the spans 0-1 and 1-3, without gap or overlap.
        int first = static_cast<int>(static_cast<long long>(t) * s / n);
        int last = static_cast<int>(static_cast<long long>(t + 1) * s / n);
        first = std::min(first, s - 1);
        // When enlarging, a span can come out empty: 2 pixels to 4 gives 0-0 for the first cell,
        // widened here to 0-1. This also keeps area from being zero.
        last = std::max(last, first + 1);
        return std::pair{first, last};
    };

    for (int y = 0; y < height; ++y) {
        const auto [y0, y1] = span(y, height, sh);
        for (int x = 0; x < width; ++x) {
            const auto [x0, x1] = span(x, width, sw);
            unsigned long long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::size_t row = static_cast<std::size_t>(sy) * sw * 3;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += in[row + static_cast<std::size_t>(sx) * 3 + c];
            }
            const unsigned long long area = static_cast<unsigned long long>(x1 - x0) * (y1 - y0);
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            // Adding half the area rounds to nearest: a sum of 11 over 4 pixels gives 3, not 2.
            for (int c = 0; c < 3; ++c) out[at + c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return platform::JpegImage(width, height, std::move(out));
}

}  // namespace glimra::catalog
