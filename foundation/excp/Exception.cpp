/*
 * Builds the message each exception carries: a default sentence, the thrower's own text, or two
 * texts run together. The path and index forms also go through joined, so one place limits the
 * length of every joined message.
 */
#include "foundation/excp/Exception.h"

namespace llib::excp {

namespace {

const char16_t kFileNotFound[] = u"FileNotFoundException::ファイルが見つかりませんでした。";
const char16_t kIndexOutOfBounds[] =
    u"ArrayIndexOutOfBoundsException::不正なインデックスを使って配列がアクセスされました：";

LString joined(const LString& prefix, const LString& text) {
    LString message(prefix);
    message.append(text);
    // The cut keeps the front, so an overlong path loses its end. Messages made from a single text
    // don't pass through here.
    if (message.size() > LString::kBufferLimit) {
        message.resize(LString::kBufferLimit);
    }
    return message;
}

} // namespace

Exception::Exception() : message(u"例外が発生しました。") {}

Exception::Exception(const LString& text) : message(text) {}

Exception::Exception(const LString& prefix, const LString& text) : message(joined(prefix, text)) {}

FileNotFoundException::FileNotFoundException() : Exception(Default{}, kFileNotFound) {}

FileNotFoundException FileNotFoundException::forPath(const LString& path) {
    return FileNotFoundException(LString(kFileNotFound).append(u"\n："), path);
}

ArrayIndexOutOfBoundsException::ArrayIndexOutOfBoundsException()
    : Exception(Default{}, kIndexOutOfBounds) {}

// Index -1 gives the default sentence followed directly by "-1".
ArrayIndexOutOfBoundsException::ArrayIndexOutOfBoundsException(std::int32_t index)
    : Exception(kIndexOutOfBounds, LString().append(index)) {}

} // namespace llib::excp
