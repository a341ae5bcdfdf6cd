/*
 * Serves two kinds of random number through replaceable process-wide objects: crtRand and
 * secureRandom pass each draw to whichever generator is installed, so a scripted one changes the
 * results without its callers noticing.
 */
#include "platform/random/Random.h"

#include "platform/Replaceable.h"

#include <cerrno>
#include <sys/random.h>

namespace platform {

namespace {
Replaceable<CrtRandom> crt;
Replaceable<SecureRandom> secure;
} // namespace

int CrtRandom::next() {
    // Unsigned arithmetic gives the wrap at 2^32. From state 1 the state becomes 2745024, and its
    // upper half gives 41.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

int ScriptedCrtRandom::next() {
    if (values_.empty()) {
        // Scripted draws leave the generator's state alone, so the fallback starts where its own
        // sequence stood.
        return CrtRandom::next();
    }
    const int v = values_.front();
    values_.pop_front();
    return v;
}

std::optional<std::uint32_t> SecureRandom::next() {
    std::uint32_t value = 0;
    auto* out = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked, or be interrupted by a signal, so the loop
    // fills up the rest.
    while (got < sizeof value) {
        const ssize_t n = ::getrandom(out + got, sizeof value - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return value;
}

std::optional<std::uint32_t> ScriptedSecureRandom::next() {
    if (values_.empty()) {
        return std::nullopt;
    }
    const std::uint32_t v = values_.front();
    values_.pop_front();
    return v;
}

int crtRand() {
    return crt.get().next();
}

void setCrtRandom(CrtRandom* generator) {
    crt.install(generator);
}

std::optional<std::uint32_t> secureRandom() {
    return secure.get().next();
}

void setSecureRandom(SecureRandom* source) {
    secure.install(source);
}

} // namespace platform
