#pragma once
// Raised when a picture cannot be read, decoded or written; what() says why.
#include <stdexcept>
#include <string>

namespace glimra::platform {

class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace glimra::platform
