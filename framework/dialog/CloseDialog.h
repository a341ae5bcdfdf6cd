#pragma once

#include <atomic>
#include <cstdint>

namespace llib::dialog {

// A quit confirmation: `showing` while it waits for an answer, `accepted`
// once it was answered yes. The two flags live in one 16-bit word so that
// they always change together; the dialog's thread writes them with release
// and the frame loop reads them with acquire.
class CloseDialog {
public:
    CloseDialog() = default;
    virtual ~CloseDialog() = default;
    CloseDialog(const CloseDialog&) = delete;
    CloseDialog& operator=(const CloseDialog&) = delete;

    virtual void open() { store(true, isAccepted()); }
    void accept() { store(false, true); }
    bool isShowing() const { return (flags.load(std::memory_order_acquire) & kShowing) != 0; }
    bool isAccepted() const { return (flags.load(std::memory_order_acquire) & kAccepted) != 0; }

protected:
    void store(bool showing, bool accepted) {
        flags.store(
            static_cast<std::uint16_t>((showing ? kShowing : 0) | (accepted ? kAccepted : 0)),
            std::memory_order_release);
    }

private:
    static constexpr std::uint16_t kShowing = 0x0001;
    static constexpr std::uint16_t kAccepted = 0x0100;
    std::atomic<std::uint16_t> flags{0};
};

} // namespace llib::dialog
