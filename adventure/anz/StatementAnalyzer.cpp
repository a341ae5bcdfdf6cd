/*
 * Executes one script statement per analyze() call by splitting it into tokens and passing the
 * remaining ones to the handler that a command table selects. The caller sets the component
 * pointers after reset(), puts the text into statement, calls analyze() and then reads breakFlag,
 * linkSkip and endFlag. The conversion helpers turn tokens into numbers, positions, colours and
 * effect objects, and they throw on words they don't know. A link skip is the one state that
 * carries over from call to call and keeps handlers from running.
 */
#include "adventure/anz/StatementAnalyzer.h"

#include "adventure/cmp/ADVBackground.h"
#include "adventure/effect/BlindEffect.h"
#include "adventure/effect/FadeEffect.h"
#include "adventure/effect/SoftEdgeEffect.h"
#include "adventure/effect/StreamEffect.h"
#include "foundation/excp/Exception.h"
#include "foundation/string/Parse.h"
#include "platform/debug/DebugOutput.h"

#include <array>

namespace lae::adv::anz {

using llib::LString;
using llib::excp::Exception;
using llib::excp::ValueFormatException;

namespace {

// analyze(), fromToken() and parseDirectEffect() must split by the same characters, or the token
// numbers given to fromToken() would no longer match the tokens a handler has taken.
constexpr const char16_t* kDelimiters = u": ,";
// The trace buffer holds 256 units: the text, a line feed and the terminator.
constexpr std::size_t kTraceLimit = 254;

LString joined(const char16_t* text, const LString& token) {
    LString message(text);
    message.append(token);
    return message;
}

bool startsWith(const LString& text, const char16_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::span<const StatementAnalyzer::Command> StatementAnalyzer::commands() {
    using S = StatementAnalyzer;
    // The first matching row wins. "charamove" is the one row matched by containment, which is how
    // "charamoveend" reaches the same handler. A new exact word that contains "charamove" has to
    // stand above that row, or it would never be reached.
    static const std::array<Command, 23> table = {{
        {u"bgm", false, &S::bgm},
        {u"se", false, &S::se},
        {u"face", false, &S::face},
        {u"sentence", false, &S::sentence},
        {u"sentenceclear", false, &S::sentenceClear},
        {u"charaset", false, &S::charaSet},
        {u"charachange", false, &S::charaChange},
        {u"charaeffect", false, &S::charaEffect},
        {u"characlear", false, &S::charaClear},
        {u"characlearall", false, &S::charaClearAll},
        {u"charavisible", false, &S::charaVisible},
        {u"charavisibleall", false, &S::charaVisibleAll},
        {u"charamove", true, &S::charaMove},
        {u"shifteffect", false, &S::shiftEffect},
        {u"back", false, &S::back},
        {u"backchange", false, &S::backChange},
        {u"backeffect", false, &S::backEffect},
        {u"talkareaeffect", false, &S::talkAreaEffect},
        {u"talkareavisible", false, &S::talkAreaVisible},
        {u"linkto", false, &S::linkTo},
        {u"wait", false, &S::wait},
        {u"break", false, &S::doBreak},
        {u"end", false, &S::end},
    }};
    return table;
}

std::function<void(const LString&)>& StatementAnalyzer::traceSink() {
    static std::function<void(const LString&)> sink = [](const LString& line) {
        platform::debugOutput(line);
    };
    return sink;
}

// Clears only what belongs to one visit; the device, sound manager, caches and sound tables of the
// base class keep their values. The component pointers have to be set again before the next
// statement that uses them.
void StatementAnalyzer::reset() {
    breakFlag = linkSkip = endFlag = false;
    statement.clear();
    label.clear();
    command.clear();
    currentBGM = nullptr;
    // The scene list deletes every sound between visits: an effect kept from
    // the last visit would be stopped after it was freed.
    lastSE = nullptr;
    advBackground = nullptr;
    advTalkArea = nullptr;
    sentenceDisplay = nullptr;
    effectLayer = nullptr;
    charaDisplay = nullptr;
}

void StatementAnalyzer::trace() const {
    LString line = statement.size() > kTraceLimit ? statement.substring(0, kTraceLimit) : statement;
    line.append(u"\n");
    // An empty sink turns tracing off; calling an empty std::function would throw.
    if (traceSink()) {
        traceSink()(line);
    }
}

// breakFlag and endFlag describe just this statement, so they are cleared first, while linkSkip
// and label live on between calls. The trace comes before the first token is taken, so a statement
// that fails has already been written out.
void StatementAnalyzer::analyze() {
    Tokens tokens(statement, kDelimiters);
    breakFlag = false;
    endFlag = false;
    trace();
    command = tokens.nextToken().toLowerCase();
    // After "linkto a" each statement is dropped until "linkfrom a" arrives, which ends the skip
    // and does nothing else. A "linkfrom" without a label is passed over instead of throwing.
    // Outside a skip "linkfrom" matches no table row and has no effect.
    if (linkSkip) {
        if (command.equals(u"linkfrom") && tokens.hasMoreTokens() &&
            tokens.nextToken().equals(label)) {
            linkSkip = false;
            label.clear();
        }
        return;
    }
    for (const Command& c : commands()) {
        const bool match = c.containing ? command.indexOf(c.word) >= 0 : command.equals(c.word);
        if (match) {
            (this->*c.run)(tokens);
            return;
        }
    }
    // Any other word is no statement: nothing happens and nothing waits.
}

// Walks the statement itself, because the tokenizer hands out single tokens and not the rest of
// the line. For "charaeffect 2 fade true 5" and index 2, the tokens start at 0, 12 and 14, and the
// result is "fade true 5". With too few tokens the result is empty.
LString StatementAnalyzer::fromToken(std::size_t index) const {
    const std::u16string delimiters(kDelimiters);
    std::size_t at = 0;
    for (std::size_t k = 0;; ++k) {
        at = statement.find_first_not_of(delimiters, at);
        if (at == std::u16string::npos) {
            return LString();
        }
        if (k == index) {
            return statement.substring(at);
        }
        at = statement.find_first_of(delimiters, at);
        if (at == std::u16string::npos) {
            return LString();
        }
    }
}

bool StatementAnalyzer::toBool(const LString& token) {
    const LString lower = token.toLowerCase();
    if (lower.equals(u"true")) {
        return true;
    }
    if (lower.equals(u"false")) {
        return false;
    }
    throw ValueFormatException(joined(u"bool値変換中に例外が発生しました。：", token));
}

std::int32_t StatementAnalyzer::toInt(const LString& token) {
    return llib::util::parseInt(token);
}

// Left, center and right put the middle of the picture at a quarter, a half and three quarters of
// the screen width. With a screen of 640 and w = 200 that gives x = 60, 220 and 380. A picture
// wider than half the screen gets a negative x for "left": w = 400 gives -40. Without a background
// the screen counts as 0 wide.
std::int32_t StatementAnalyzer::toX(const LString& token, std::int32_t w) const {
    const std::int32_t screen = advBackground != nullptr ? advBackground->screenWidth : 0;
    const LString lower = token.toLowerCase();
    // Arithmetic shifts: a negative value rounds down.
    if (lower.equals(u"left")) {
        return (screen / 2 - w) >> 1;
    }
    if (lower.equals(u"center")) {
        return (screen - w) >> 1;
    }
    if (lower.equals(u"right")) {
        return (3 * screen / 2 - w) >> 1;
    }
    return toInt(token);
}

// "fit" sets the picture's lower edge on the screen's lower edge, and "blank" puts it 10 lower, so
// the last 10 rows fall outside. With a screen of 480 and h = 400 the results are 80 and 90.
std::int32_t StatementAnalyzer::toY(const LString& token, std::int32_t h) const {
    const std::int32_t screen = advBackground != nullptr ? advBackground->screenHeight : 0;
    const LString lower = token.toLowerCase();
    if (lower.equals(u"fit")) {
        return screen - h;
    }
    if (lower.equals(u"blank")) {
        return screen - h + 10;
    }
    return toInt(token);
}

std::uint32_t StatementAnalyzer::toColor(const LString& token) {
    const LString lower = token.toLowerCase();
    if (lower.equals(u"black")) {
        return 0xFF000000u;
    }
    if (lower.equals(u"white")) {
        return 0xFFFFFFFFu;
    }
    throw ValueFormatException(joined(u"カラー値変換中に例外が発生しました。：", token));
}

// Slots 0 and 1 both give index 0, 2 gives 1, and -1 stays -1, a value some handlers pass on with
// a meaning of its own.
std::int32_t StatementAnalyzer::toIndex(std::int32_t slot) {
    return slot > 0 ? slot - 1 : slot;
}

std::unique_ptr<effect::DirectEffect> StatementAnalyzer::parseDirectEffect(const LString& text) {
    Tokens tokens(text, kDelimiters);
    const LString word = tokens.nextToken().toLowerCase();
    if (word.equals(u"fade")) {
        bool in = true;
        // The direction is optional, so a token is taken for it only if a truth word occurs
        // somewhere in the text. "fade 5" keeps "in" and reads 5 as the speed; "fade false 5"
        // takes "false" first. A token that toBool() rejects is used up all the same, and the
        // speed comes from the one after it.
        if (text.indexOf(u"true") >= 0 || text.indexOf(u"false") >= 0) {
            try {
                in = toBool(tokens.nextToken());
            } catch (const ValueFormatException&) {
                // A word that is no truth value leaves the direction "in".
            }
        }
        std::int32_t speed = llib::util::parseInt(tokens.nextToken());
        // Zero or a negative speed is replaced by the default of 13.
        if (speed <= 0) {
            speed = 13;
        }
        return std::make_unique<effect::DirectAlphaBlend>(in, speed);
    }
    if (word.equals(u"shake")) {
        const std::int32_t amplitude = toInt(tokens.nextToken());
        const std::int32_t repeats = toInt(tokens.nextToken());
        return std::make_unique<effect::ShakeDirectEffect>(amplitude, repeats);
    }
    throw Exception(joined(u"指定のエフェクト名が見つかりません。：", word));
}

// The name is built from parts: a leading "v" means vertical, a leading "cross" the crossed
// variant, a final "r" reversed. "vblindr" thus gives a vertical, reversed BlindEffect and
// "crossstream" a CrossStreamEffect that is not reversed. The tests are case-sensitive, so the
// caller lowers the name first.
std::unique_ptr<effect::ShiftEffect>
StatementAnalyzer::makeShiftEffect(const LString& name, bool in, std::int32_t speed) {
    const bool vertical = startsWith(name, u"v");
    const bool reversed = !name.empty() && name.back() == u'r';
    const bool cross = startsWith(name, u"cross");
    if (name.equals(u"fade")) {
        return std::make_unique<effect::FadeEffect>(in, speed);
    }
    if (name.indexOf(u"blind") >= 0) {
        // "crossblind" contains "blind" as well, so the crossed form has to be told apart inside
        // this branch.
        if (cross) {
            return std::make_unique<effect::CrossBlindEffect>(in, reversed, speed);
        }
        return std::make_unique<effect::BlindEffect>(in, vertical, reversed, speed);
    }
    if (name.indexOf(u"stream") >= 0) {
        if (cross) {
            return std::make_unique<effect::CrossStreamEffect>(in, reversed, speed);
        }
        return std::make_unique<effect::StreamEffect>(in, vertical, reversed, speed);
    }
    if (name.indexOf(u"alphashift") >= 0) {
        return std::make_unique<effect::AlphaShiftEffect>(in, vertical, reversed, speed);
    }
    if (name.indexOf(u"curtain") >= 0) {
        return std::make_unique<effect::CurtainEffect>(in, vertical, speed);
    }
    if (name.equals(u"non")) {
        return std::make_unique<effect::NonEffect>(in);
    }
    throw Exception(joined(u"指定のエフェクト名が見つかりません。：", name));
}

} // namespace lae::adv::anz
