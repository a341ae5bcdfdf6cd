#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

// The C run-time's generator of the original platform, so that game-play
// draws come in the same order: state = state * 214013 + 2531011 (mod 2^32),
// result (state >> 16) & 0x7FFF, start state 1.
class CrtRandom {
public:
    static constexpr int kRandMax = 32767;
    virtual ~CrtRandom() = default;
    virtual int next();
    void seed(std::uint32_t state) { state_ = state; }

private:
    std::uint32_t state_ = 1;
};

// Answers a scripted sequence, then falls back to the generator.
class ScriptedCrtRandom final : public CrtRandom {
public:
    void push(int value) { values_.push_back(value); }
    int next() override;

private:
    std::deque<int> values_;
};

// The operating system's secure source (getrandom(2)); nothing on failure.
class SecureRandom {
public:
    virtual ~SecureRandom() = default;
    virtual std::optional<std::uint32_t> next();
};

// Answers a scripted sequence; nothing once it is used up, like a failing source.
class ScriptedSecureRandom final : public SecureRandom {
public:
    void push(std::uint32_t value) { values_.push_back(value); }
    std::optional<std::uint32_t> next() override;

private:
    std::deque<std::uint32_t> values_;
};

// The one shared generator state of the process, and the secure source.
// Null restores the built-in ones; the caller keeps ownership.
int crtRand();
void setCrtRandom(CrtRandom* generator);
std::optional<std::uint32_t> secureRandom();
void setSecureRandom(SecureRandom* source);

} // namespace platform
