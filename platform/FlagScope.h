#pragma once
// Sets a flag for the lifetime of the object and clears it on every way
// out, also when an exception passes: the "busy" flags that mute change
// handlers while code fills controls.
namespace glimra::platform {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace glimra::platform
