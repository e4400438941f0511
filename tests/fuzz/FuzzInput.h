#pragma once
// What every fuzz target shares: the input as text, and the stop for a
// broken promise (a property that must hold for any input), which libFuzzer
// then reports with the input that broke it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace glimra::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> AsBytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }

[[noreturn]] inline void Broken(const char* promise) {
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

inline void Require(bool holds, const char* promise) {
    if (!holds) Broken(promise);
}

}  // namespace glimra::fuzz
