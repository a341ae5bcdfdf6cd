/*
 * Loads the talk area picture, sizes the component by one cell of it and queues it for drawing;
 * until create has run there is no picture and draw does nothing.
 */
#include "game/action/hud/TalkDisplay.h"

namespace suiryo::action::hud {

TalkDisplay::TalkDisplay() = default;
TalkDisplay::~TalkDisplay() = default;

void TalkDisplay::create(lae::adv::port::Device* device) {
    texture = lae::adv::port::readPicture(device, u"image/talk_area.ltx");
    texture->setAlpha(200);
    width = texture->getCellWidth();
    height = texture->getCellHeight();
    x = 0;
    y = screenHeight - height / 2 - 10;
}

void TalkDisplay::draw(lae::adv::port::DirectGraphics& graphics) {
    if (!texture) {
        return;
    }
    graphics.centred = false;
    graphics.queueSprite(texture.get(), x, y);
}

} // namespace suiryo::action::hud
