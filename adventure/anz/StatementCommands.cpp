// The statements of the story language, one handler each.

#include "adventure/anz/StatementAnalyzer.h"
#include "adventure/cmp/ADVBackground.h"
#include "adventure/cmp/ADVCharaDisplay.h"
#include "adventure/cmp/ADVTalkArea.h"
#include "adventure/cmp/SentenceDisplay.h"
#include "adventure/effect/ScreenEffectLayer.h"
#include "foundation/excp/Exception.h"
#include "foundation/string/Parse.h"
#include "foundation/util/LMessageBox.h"
#include "platform/time/Clock.h"
#include "sound/ISound.h"

#include <algorithm>

namespace lae::adv::anz {

using llib::LString;
using llib::excp::ArrayIndexOutOfBoundsException;
using llib::excp::Exception;

// Whatever is playing is stopped first, even if the same name follows, so that piece starts again.
// "stop" leaves currentBGM set, and the next "bgm" calls stop() on it once more.
void StatementAnalyzer::bgm(Tokens& tokens) {
    const LString file = tokens.nextToken();
    if (currentBGM != nullptr) {
        currentBGM->stop();
    }
    if (file.equals(u"stop")) {
        return;
    }
    // A name the pre-pass did not load only forgets the old music.
    currentBGM = bgmMap != nullptr ? bgmMap->lookup(file) : nullptr;
    if (currentBGM != nullptr) {
        currentBGM->play(true);
    }
}

// A new effect does not stop the one before it. Only the latest is remembered, so "se stop"
// reaches that one alone, and after a name that is not in the table it does nothing.
void StatementAnalyzer::se(Tokens& tokens) {
    const LString file = tokens.nextToken();
    if (file.equals(u"stop")) {
        if (lastSE != nullptr) {
            lastSE->stop();
        }
        return;
    }
    lastSE = seMap != nullptr ? seMap->lookup(file) : nullptr;
    if (lastSE != nullptr) {
        lastSE->play(false);
    }
}

void StatementAnalyzer::face(Tokens& tokens) {
    const LString file = tokens.nextToken();
    advTalkArea->face =
        file.equals(u"null") || faceCache == nullptr ? nullptr : faceCache->find(file);
}

// The text can be given in three ways. In "sentence bob $hi, you$ 20 true false" the signs stand
// at 13 and 21, so the 7 characters between them are the text, commas and spaces included, and the
// size and flags follow the second sign. With one "$" the rest of the line is the text and is also
// split for the arguments. Without "$" the text is a single token and can't hold a space, comma or
// colon.
void StatementAnalyzer::sentence(Tokens& tokens) {
    // The talk area is faded in unless it is already fully shown, so the text doesn't go to a
    // hidden box.
    if (advTalkArea->state != cmp::ADVTalkArea::kShown) {
        advTalkArea->startFade(true);
    }
    const LString name = tokens.nextToken();
    LString text;
    // The arguments after the text come from the rest of the line, or, with
    // a single "$", from the text itself.
    std::optional<Tokens> rest;
    const int first = statement.indexOf(u"$");
    if (first >= 0) {
        const int last = statement.lastIndexOf(u"$");
        if (last > first) {
            text = statement.substring(static_cast<std::size_t>(first) + 1,
                                       static_cast<std::size_t>(last - first - 1));
            rest.emplace(statement.substring(static_cast<std::size_t>(last) + 1), u": ,");
        } else {
            text = statement.substring(static_cast<std::size_t>(first) + 1);
            rest.emplace(text, u": ,");
        }
    } else {
        text = tokens.nextToken();
    }
    Tokens& args = rest ? *rest : tokens;
    const std::int32_t size = cmp::SentenceDisplay::toFontSize(args.nextToken());
    bool fadeIn = false;
    bool showAtOnce = false;
    // A bad flag does not lose the sentence: after the message box the text is set with the flags
    // read so far, and the others stay false.
    try {
        fadeIn = llib::util::parseBool(args.nextToken());
        showAtOnce = llib::util::parseBool(args.nextToken());
    } catch (const llib::excp::NumberFormatException& e) {
        llib::util::LMessageBox::error(u"AdventureScene::analyzeStatement()", e.getMessage());
    }
    sentenceDisplay->setText(size, name, text, fadeIn, showAtOnce);
    breakFlag = true;
}

void StatementAnalyzer::sentenceClear(Tokens&) {
    sentenceDisplay->clear();
}

// The picture still belongs to the cache. Since this throws instead of returning null, callers can
// read its size without a test.
llib::dxt::material::Texture* StatementAnalyzer::characterPicture(const LString& file) const {
    llib::dxt::material::Texture* picture =
        charaCache != nullptr ? charaCache->find(file) : nullptr;
    if (picture == nullptr) {
        // "null", or a name the pre-pass did not load: nothing to measure or show.
        LString message(u"立ち絵ファイルが存在しません。：");
        message.append(file);
        throw Exception(message);
    }
    return picture;
}

// The picture comes first because the position words need its cell size. The slot is optional and
// becomes -1 when left out; "charaset a.png center fit true 2" gives index 1. All tokens are
// converted before insert(), so a bad one leaves the display as it was.
void StatementAnalyzer::charaSet(Tokens& tokens) {
    llib::dxt::material::Texture* picture = characterPicture(tokens.nextToken());
    const std::int32_t x = toX(tokens.nextToken(), picture->cellWidth);
    const std::int32_t y = toY(tokens.nextToken(), picture->cellHeight);
    const bool visible = toBool(tokens.nextToken());
    const std::int32_t slot = tokens.hasMoreTokens() ? toIndex(toInt(tokens.nextToken())) : -1;
    charaDisplay->insert(slot, picture, x, y, visible);
}

// With three characters the indexes -1 to 2 pass. -1 needs at least one entry and is returned
// unchanged for the display to interpret.
std::int32_t StatementAnalyzer::checkedSlot(std::int32_t index) const {
    if (index < -1 || index >= charaDisplay->count() ||
        (index == -1 && charaDisplay->count() == 0)) {
        throw ArrayIndexOutOfBoundsException(index);
    }
    return index;
}

void StatementAnalyzer::charaChange(Tokens& tokens) {
    const std::int32_t index = checkedSlot(toIndex(toInt(tokens.nextToken())));
    llib::dxt::material::Texture* picture = characterPicture(tokens.nextToken());
    cmp::CharaEntry& entry = charaDisplay->at(index);
    // Keep the horizontal centre where it was.
    const std::int32_t oldWidth = entry.picture != nullptr ? entry.picture->cellWidth : 0;
    // Going from width 200 to 300 adds 100 - 150 = -50, so a picture at x = 100 moves to 50 and
    // its centre stays at 200. y is not touched, so the upper edge stays in place when the height
    // differs.
    entry.x += (oldWidth >> 1) - (picture->cellWidth >> 1);
    entry.picture = picture;
}

// In "charaeffect 2 shake 4 3" the command is token 0 and the slot token 1, so the effect text
// handed to the parser starts at token 2.
void StatementAnalyzer::charaEffect(Tokens& tokens) {
    const std::int32_t index = toIndex(toInt(tokens.nextToken()));
    tokens.nextToken(); // the effect word; the effect is read from it on
    charaDisplay->setEffect(index, parseDirectEffect(fromToken(2)));
}

void StatementAnalyzer::charaClear(Tokens& tokens) {
    charaDisplay->remove(toIndex(toInt(tokens.nextToken())));
}

// "characlear -1" ends in the same call, because toIndex() leaves negatives alone.
void StatementAnalyzer::charaClearAll(Tokens&) {
    charaDisplay->remove(-1);
}

void StatementAnalyzer::charaVisible(Tokens& tokens) {
    const std::int32_t index = toIndex(toInt(tokens.nextToken()));
    charaDisplay->setVisible(index, toBool(tokens.nextToken()));
}

void StatementAnalyzer::charaVisibleAll(Tokens& tokens) {
    // Converted once before the loop, so a wrong word changes no entry.
    const bool visible = toBool(tokens.nextToken());
    for (auto& entry : charaDisplay->entries) {
        entry->visible = visible;
    }
}

// Moves are queued, and only "charamoveend" makes the scene wait. Several "charamove" lines can
// therefore be collected and started together. The closing line is a move too and needs its own
// slot, dx and dy.
void StatementAnalyzer::charaMove(Tokens& tokens) {
    const std::int32_t index = checkedSlot(toIndex(toInt(tokens.nextToken())));
    const std::int32_t dx = toInt(tokens.nextToken());
    const std::int32_t dy = toInt(tokens.nextToken());
    charaDisplay->queueMove(index, dx, dy);
    advTalkArea->visible = false;
    breakFlag = command.equals(u"charamoveend");
}

// Takes name, colour, direction and speed, as in "shifteffect vblindr black true 8". An unknown
// name or colour throws before anything is installed, so the layer and the flags are then
// unchanged.
void StatementAnalyzer::shiftEffect(Tokens& tokens) {
    const LString name = tokens.nextToken().toLowerCase();
    const std::uint32_t argb = toColor(tokens.nextToken());
    const bool in = toBool(tokens.nextToken());
    const std::int32_t speed = toInt(tokens.nextToken());
    std::unique_ptr<effect::ShiftEffect> transition = makeShiftEffect(name, in, speed);
    transition->setColor(llib::awt::Color(argb));
    // release() gives up ownership here, so the layer is responsible for the transition from now
    // on.
    effectLayer->install(transition.release());
    effectLayer->holdGuard = true;
    advTalkArea->visible = false;
    breakFlag = true;
}

// Changes the picture at once and leaves breakFlag down. A file is read at this point, since the
// pre-pass doesn't load backgrounds, so a read error shows up while the scene runs.
void StatementAnalyzer::back(Tokens& tokens) {
    const LString file = tokens.nextToken();
    if (file.equals(u"null")) {
        advBackground->clearCurrent();
    } else if (file.equals(u"black") || file.equals(u"white")) {
        advBackground->setColor(device, toColor(file), false);
    } else {
        advBackground->setCurrent(device, file);
    }
}

// The next picture has to be in place before fade(), which refuses to start without one. In
// "backchange sea.png fade true 20" token 2 is "fade", so the parser gets "fade true 20".
void StatementAnalyzer::backChange(Tokens& tokens) {
    const LString file = tokens.nextToken();
    if (file.equals(u"null")) {
        advBackground->clearNext();
    } else if (file.equals(u"black") || file.equals(u"white")) {
        advBackground->setColor(device, toColor(file), true);
    } else {
        advBackground->setNext(device, file);
    }
    // The effect starts at its own word, after the file: a file name that
    // contains "fade" or "shake" does not move it.
    tokens.nextToken();
    advBackground->fade(parseDirectEffect(fromToken(2)));
    breakFlag = true;
}

void StatementAnalyzer::backEffect(Tokens& tokens) {
    const LString word = tokens.nextToken().toLowerCase();
    // Stays null for a word other than "shake"; ADVBackground::shake() then throws and breakFlag
    // is not set.
    std::unique_ptr<effect::DirectEffect> shake;
    if (word.equals(u"shake")) {
        const std::int32_t amplitude = toInt(tokens.nextToken());
        const std::int32_t repeats = toInt(tokens.nextToken());
        shake = std::make_unique<effect::ShakeDirectEffect>(amplitude, repeats);
    }
    advBackground->shake(std::move(shake));
    breakFlag = true;
}

void StatementAnalyzer::talkAreaEffect(Tokens& tokens) {
    advTalkArea->startFade(toBool(tokens.nextToken()));
    breakFlag = true;
}

// Switches without a fade and without making the scene wait, unlike "talkareaeffect".
void StatementAnalyzer::talkAreaVisible(Tokens& tokens) {
    advTalkArea->visible = toBool(tokens.nextToken());
}

// The skip starts with the next statement. Until the matching "linkfrom" even "end" and "break"
// are passed over.
void StatementAnalyzer::linkTo(Tokens& tokens) {
    label = tokens.nextToken();
    linkSkip = true;
}

// The pause happens inside the statement, so breakFlag isn't needed. -5 becomes 0 and 60000
// becomes 10000.
void StatementAnalyzer::wait(Tokens& tokens) {
    // The whole program sleeps; a negative value would mean "forever" to the
    // sleep call, and a huge one days, so both are bounded.
    const std::int32_t ms = std::clamp(llib::util::parseInt(tokens.nextToken()), 0, kLongestWait);
    platform::clock().sleep(static_cast<std::uint32_t>(ms));
}

void StatementAnalyzer::doBreak(Tokens&) {
    breakFlag = true;
}

// The next analyze() clears both flags, so the caller has to read endFlag before it runs another
// statement.
void StatementAnalyzer::end(Tokens&) {
    endFlag = true;
    breakFlag = true;
}

} // namespace lae::adv::anz
