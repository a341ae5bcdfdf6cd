/*
 * Converts UTF-16 to and from UTF-8, and to UTF-32, with its own arithmetic, and to and from code
 * page 932 through iconv. The Unicode conversions put U+FFFD in place of bad input and go on,
 * while the code page ones give up the whole text. Both code page functions go through convert,
 * which works on little-endian bytes and borrows a converter that converterFor keeps for the
 * thread.
 */
#include "platform/text/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points from 0x10000 up need a surrogate pair: U+1F600 less 0x10000 is 0xF600, which splits
// into 0x3D and 0x200 and gives D83D DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Walks UTF-16 code points, calling emit(cp) for each.
template <typename Emit> void forEachCodePoint(std::u16string_view s, Emit emit) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // The bounds test precedes the look at the next unit, so a high surrogate at the very end
        // falls through to the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        emit(c);
    }
}

// An iconv converter kept open for the thread: opening one costs far more
// than converting a line, and readers convert line by line.
class Converter {
public:
    // Keeps the name pointers, not copies, so the names must outlive the converter; the callers
    // here pass literals.
    Converter(const char* to, const char* from) : to_(to), from_(from) {
        cd_ = iconv_open(to, from);
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool converts(const char* to, const char* from) const {
        return std::strcmp(to, to_) == 0 && std::strcmp(from, from_) == 0;
    }
    // The converter in its initial shift state, ready for a new buffer.
    iconv_t fresh() {
        (void)iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    const char* to_;
    const char* from_;
    iconv_t cd_;
};

// The thread's list keeps ownership of the handle, so callers must not close it. A second request
// for the same pair resets the same handle, so one conversion has to finish before the next
// begins.
iconv_t converterFor(const char* to, const char* from) {
    thread_local std::vector<std::unique_ptr<Converter>> open;
    for (const auto& converter : open) {
        if (converter->converts(to, from)) {
            return converter->fresh();
        }
    }
    // An unknown encoding throws out of the constructor before anything joins the list.
    open.push_back(std::make_unique<Converter>(to, from));
    return open.back()->fresh();
}

// One iconv conversion of a whole buffer; nothing on any conversion error.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = converterFor(to, from);
    // The extra 16 bytes keep the buffer from being empty, which the doubling below relies on.
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    bool ok = true;
    for (;;) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        // With no input left the source is null, which iconv takes as a request to return to its
        // initial state, so empty input succeeds.
        std::size_t r = iconv(cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (srcLeft == 0) {
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            // iconv has already moved src past what it converted, so the next pass carries on from
            // there; dst is worked out anew because the resize may move the buffer.
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL (a truncated sequence at the end)
        break;
    }
    if (!ok) {
        return std::nullopt;
    }
    out.resize(used);
    return out;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // A stray continuation byte, or one from 0xF8 up, gets length 0.
        int len = b0 < 0x80           ? 1
                  : (b0 >> 5) == 0x6  ? 2
                  : (b0 >> 4) == 0xE  ? 3
                  : (b0 >> 3) == 0x1E ? 4
                                      : 0;
        if (len == 0 || i + len > s.size()) {
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // The mask drops the length bits: for E3 81 82 it leaves 3, and the two following bytes
        // bring that to 0xC1 and then 0x3042.
        char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Smallest code point for each length, to turn away overlong forms: C0 80 would give 0,
        // below 0x80.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            appendUtf16(out, kReplacement);
            // Skips only the first byte, so a good character after a broken sequence survives: E3
            // 41 42 gives U+FFFD, then "AB".
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    forEachCodePoint(s, [&out](char32_t c) {
        // forEachCodePoint has already replaced lone surrogates, so the three-byte form never
        // encodes one.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    });
    return out;
}

std::u32string utf16ToUtf32(std::u16string_view s) {
    std::u32string out;
    out.reserve(s.size());
    forEachCodePoint(s, [&out](char32_t c) { out.push_back(c); });
    return out;
}

std::optional<std::u16string> decodeCp932(std::string_view bytes) {
    // Naming the byte order keeps iconv from adding a byte order mark and makes the result
    // independent of the host.
    auto raw = convert("UTF-16LE", "CP932", bytes);
    if (!raw) {
        return std::nullopt;
    }
    std::u16string out(raw->size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Without the unsigned casts a low byte from 0x80 up could sign-extend and overwrite the
        // high half.
        out[i] = static_cast<char16_t>(static_cast<unsigned char>((*raw)[2 * i]) |
                                       (static_cast<unsigned char>((*raw)[2 * i + 1]) << 8));
    }
    return out;
}

std::optional<std::string> encodeCp932(std::u16string_view text) {
    std::string raw(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        raw[2 * i] = static_cast<char>(text[i] & 0xFF);
        raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return convert("CP932", "UTF-16LE", raw);
}

} // namespace platform
