#pragma once

#include <cstdint>

namespace llib::sound {

class LDirectAudio;

// Every sound of the program: loaded once from a file onto the audio device,
// then played, paused, stopped, made louder or softer and panned.
class ISound {
public:
    virtual ~ISound() = default;

    // count: play buffers wanted (at least 1).
    virtual bool read(LDirectAudio* device, const char16_t* name, std::uint32_t count) = 0;
    virtual bool read(LDirectAudio* device, const char* name, std::uint32_t count) = 0;
    virtual bool isLoop() = 0;
    virtual bool isPlaying() = 0;
    // Percent, 0-100.
    virtual std::int32_t getVolume() = 0;
    // Hundredths of a decibel, -10000..10000.
    virtual std::int32_t getPan() = 0;
    virtual void setLoop(bool loop) = 0;
    virtual void setVolume(std::int32_t volume) = 0;
    // -100..100 from the callers; stored times 100.
    virtual void setPan(std::int32_t pan) = 0;
    virtual bool play(bool loop) = 0;
    // A toggle: stops a playing sound, resumes a stopped one.
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual void release() = 0;
};

// The common state: loop flag, volume and pan, and whether the sound is
// silent.
//
// Without an audio device (its creation failed and said so in its one box)
// every sound is silent: its read opens no file, shows no box and succeeds;
// play, pause, stop and the position calls succeed without doing anything; volume and pan are only stored; isPlaying answers false, so
// nothing waits on it. The next read decides again.
class AbstractSound : public ISound {
public:
    bool isLoop() override { return loop; }
    std::int32_t getVolume() override { return volume; }
    std::int32_t getPan() override { return pan; }
    void setLoop(bool value) override { loop = value; }

    bool isSilent() const { return silent; }

protected:
    // The first step of every read: decides `silent` for the device the
    // sound is read on and answers it. A null device is no absent device but
    // a caller's fault, and keeps the boxes of a failed load.
    bool readsSilently(const LDirectAudio* device);

    bool loop = false;
    std::int32_t volume = 100;
    std::int32_t pan = 0;
    bool silent = false;
};

} // namespace llib::sound
