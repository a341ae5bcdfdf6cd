#pragma once

namespace platform::gfx {

// The fixed blend presets. D = destination, T = texel, V = vertex (or
// sprite) colour, all channels 0-255; mul(a, b) = round(a x b / 255).
//  Opaque:     D' = mul(T.rgb, V.rgb)                 (no blending)
//  AlphaLinear, AlphaPoint (the sprite batch uses AlphaLinear):
//              a = mul(T.a, V.a), c = mul(T.rgb, V.rgb)
//              D' = round((c x a + D x (255 - a)) / 255)
//  Add:        c = mul(T.rgb, V.rgb); D' = min(255, D + mul(c, V.a))
//              (the texel's alpha is ignored)
//  Subtract:   c = mul(T.rgb, V.rgb); D' = max(0, mul(D, 255 - c) - mul(c, V.a))
//              (reverse subtraction; the texel's alpha is ignored)
// The back buffer has no meaningful alpha: every write stores 0xFF there.
// Linear presets sample bilinearly, clamped to the texels the draw's
// coordinates span; a draw that maps texels 1:1 onto pixels samples the
// same either way.
enum class BlendPreset { Opaque, AlphaLinear, AlphaPoint, Add, Subtract };

} // namespace platform::gfx
