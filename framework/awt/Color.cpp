/*
 * Converts colours between four separate components and one packed 32-bit word. The component
 * constructor checks ranges; unpacking needs no check, because each masked byte is already 0-255.
 */
#include "framework/awt/Color.h"

#include "foundation/excp/Exception.h"

namespace llib::awt {

namespace {

std::int32_t checked(std::int32_t value, const char16_t* text) {
    if (value < 0 || value > 255) {
        throw excp::IllegalArgumentException(text);
    }
    return value;
}

} // namespace

// Members are initialized in their declared order, so with several bad components the exception
// names red before green, blue and alpha.
Color::Color(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a)
    : red(checked(r, u"赤成分が0～255の値でありません。")),
      green(checked(g, u"緑成分が0～255の値でありません。")),
      blue(checked(b, u"青成分が0～255の値でありません。")),
      alpha(checked(a, u"α成分が0～255の値でありません。")) {}

Color::Color(std::uint32_t argb)
    : red((argb >> 16) & 0xFF), green((argb >> 8) & 0xFF), blue(argb & 0xFF),
      alpha((argb >> 24) & 0xFF) {}

// The fields are public and may have been changed since construction, so the copy goes through the
// checking constructor; if that throws, this colour is still unchanged.
Color& Color::operator=(const Color& other) {
    if (this != &other) {
        *this = Color(other.red, other.green, other.blue, other.alpha).toARGB();
    }
    return *this;
}

// 0x80FF4020 unpacks to alpha 128, red 255, green 64 and blue 32.
Color& Color::operator=(std::uint32_t argb) {
    red = (argb >> 16) & 0xFF;
    green = (argb >> 8) & 0xFF;
    blue = argb & 0xFF;
    alpha = (argb >> 24) & 0xFF;
    return *this;
}

std::uint32_t Color::toARGB() const {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
           static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

} // namespace llib::awt
