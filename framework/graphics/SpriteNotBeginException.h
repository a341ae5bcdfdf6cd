#pragma once

#include "foundation/excp/Exception.h"

namespace llib::dxt::material {

// A sprite draw outside an open sprite batch.
class SpriteNotBeginException : public excp::Exception {
public:
    SpriteNotBeginException()
        : Exception(
              Default{},
              u"SpriteNotBeginException::Spriteが作成、またはBegin()呼び出しがされていません。") {}
};

} // namespace llib::dxt::material
