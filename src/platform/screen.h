#pragma once
// The primary screen's size, which the main window's placement depends on. The window toolkit
// installs a screen that asks the display; tests and runs without a display use a fixed one.
#include <cstdint>

namespace platform {

inline constexpr int32_t TwipsPerPixel = 15;  // at 96 dots per inch

struct ScreenSize {
    int32_t width = 0, height = 0;  // twips
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenSize PrimarySize() const = 0;
};

// A screen of a fixed number of pixels at 96 dots per inch.
class FixedScreen final : public Screen {
public:
    FixedScreen(int32_t width_pixels, int32_t height_pixels)
        : size_{width_pixels * TwipsPerPixel, height_pixels * TwipsPerPixel} {}
    ScreenSize PrimarySize() const override { return size_; }

private:
    ScreenSize size_;
};

}  // namespace platform
