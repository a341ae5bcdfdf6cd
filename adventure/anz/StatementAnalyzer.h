#pragma once

#include "adventure/anz/Analyzer.h"
#include "adventure/effect/DirectEffect.h"
#include "foundation/string/StringTokenizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace lae::adv::cmp {
class ADVBackground;
class ADVTalkArea;
class SentenceDisplay;
class ADVCharaDisplay;
} // namespace lae::adv::cmp

namespace lae::adv::effect {
class ScreenEffectLayer;
class ShiftEffect;
} // namespace lae::adv::effect

namespace lae::adv::anz {

// Runs one lower-case script statement on the scene's components and
// sounds, and reports whether the scene should wait, whether a link skip is
// running and whether the script has ended.
class StatementAnalyzer final : public Analyzer {
public:
    using Tokens = llib::util::StringTokenizer;
    using Handler = void (StatementAnalyzer::*)(Tokens&);
    struct Command {
        const char16_t* word;
        // Any word that contains `word` selects the command, not only `word`.
        bool containing;
        Handler run;
    };
    // The commands in the order they are tested.
    static std::span<const Command> commands();

    // Runs `statement`. Library exceptions leave it, except the flag-reading
    // NumberFormatException of "sentence", which is shown in a box.
    void analyze() override;
    // Forgets the flags, texts, sounds and component pointers (scene init).
    void reset();

    // "true"/"false"; ValueFormatException otherwise.
    static bool toBool(const llib::LString& token);
    static std::int32_t toInt(const llib::LString& token);
    // left / center / right or an integer, for a picture w wide.
    std::int32_t toX(const llib::LString& token, std::int32_t w) const;
    // fit / blank or an integer, for a picture h high.
    std::int32_t toY(const llib::LString& token, std::int32_t h) const;
    // black / white as packed ARGB; ValueFormatException otherwise.
    static std::uint32_t toColor(const llib::LString& token);
    // Slot numbers count from 1: n > 0 is index n - 1, 0 the first entry,
    // negatives stay.
    static std::int32_t toIndex(std::int32_t slot);
    // "fade [true|false] speed" or "shake amplitude repeats".
    static std::unique_ptr<effect::DirectEffect> parseDirectEffect(const llib::LString& text);
    // The transition a "shifteffect" name selects; Exception for an unknown name.
    static std::unique_ptr<effect::ShiftEffect> makeShiftEffect(const llib::LString& name, bool in,
                                                                std::int32_t speed);

    // Where each statement is traced (the debugger output; stderr here).
    static std::function<void(const llib::LString&)>& traceSink();
    // The longest "wait": a script cannot freeze the program for longer.
    static constexpr std::int32_t kLongestWait = 10000;

    bool breakFlag = false;
    bool linkSkip = false;
    bool endFlag = false;
    llib::LString statement;
    llib::LString label;
    llib::sound::ISound* lastSE = nullptr;
    llib::sound::ISound* currentBGM = nullptr;
    cmp::ADVBackground* advBackground = nullptr;
    cmp::ADVTalkArea* advTalkArea = nullptr;
    cmp::SentenceDisplay* sentenceDisplay = nullptr;
    effect::ScreenEffectLayer* effectLayer = nullptr;
    cmp::ADVCharaDisplay* charaDisplay = nullptr;

private:
    void trace() const;
    // The statement's text from its token number `index` (0 the command) on.
    llib::LString fromToken(std::size_t index) const;
    std::int32_t checkedSlot(std::int32_t index) const;
    llib::dxt::material::Texture* characterPicture(const llib::LString& file) const;

    void bgm(Tokens& tokens);
    void se(Tokens& tokens);
    void face(Tokens& tokens);
    void sentence(Tokens& tokens);
    void sentenceClear(Tokens& tokens);
    void charaSet(Tokens& tokens);
    void charaChange(Tokens& tokens);
    void charaEffect(Tokens& tokens);
    void charaClear(Tokens& tokens);
    void charaClearAll(Tokens& tokens);
    void charaVisible(Tokens& tokens);
    void charaVisibleAll(Tokens& tokens);
    void charaMove(Tokens& tokens);
    void shiftEffect(Tokens& tokens);
    void back(Tokens& tokens);
    void backChange(Tokens& tokens);
    void backEffect(Tokens& tokens);
    void talkAreaEffect(Tokens& tokens);
    void talkAreaVisible(Tokens& tokens);
    void linkTo(Tokens& tokens);
    void wait(Tokens& tokens);
    void doBreak(Tokens& tokens);
    void end(Tokens& tokens);

    llib::LString command;
};

} // namespace lae::adv::anz
