#include "game/Application.h"

#include "adventure/scene/AdventureScene.h"
#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "framework/scene/LogoScene.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/scene/ActionSceneTokoyo2.h"
#include "game/config/EasyConfigScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/input/Input.h"
#include "platform/window/TerminationSignals.h"
#include "platform/window/Window.h"

#include <typeinfo>

namespace suiryo {

namespace {

constexpr std::int32_t kClientWidth = 800;
constexpr std::int32_t kClientHeight = 600;
// The outer size of the original's captioned window, used to centre it.
constexpr std::int32_t kWindowWidth = 806;
constexpr std::int32_t kWindowHeight = 632;

// Story scenes run at 30 frames a second, every other scene at 60. Only
// the exact type counts, as a scene derived from the story scene is not one.
std::int32_t fpsFor(const llib::dxt::Scene* scene) {
    return scene && typeid(*scene) == typeid(lae::adv::AdventureScene) ? 30 : 60;
}

} // namespace

Application::Application(PlatformServices s)
    : services(std::move(s)),
      frame_(std::move(services.window), services.direct3D, setting.fullScreen) {}

Application::~Application() = default;

void Application::registerScenes() {
    // The ids of the whole program: 1 logo, 2 title menu, 3 configuration,
    // 4 prologue, 6 and 7 the stages, 8 epilogue (no 5). Registration
    // order is id order.
    sceneList.add(1, new llib::dxt::scene::LogoScene(&sceneList));
    sceneList.add(2, new menu::EasyMenuScene(&sceneList, &setting, &playerData));
    sceneList.add(3, new config::EasyConfigScene(&sceneList, &setting));
    sceneList.add(4, new lae::adv::AdventureScene(&sceneList, u"script/prolog_tokoyo.dat"));
    sceneList.add(6, new action::ActionSceneTokoyo1(&sceneList, &setting, &playerData,
                                                    u"data/tokoyo_stage1.dat"));
    sceneList.add(7, new action::ActionSceneTokoyo2(&sceneList, &setting, &playerData,
                                                    u"data/tokoyo_stage2.dat"));
    sceneList.add(8, new lae::adv::AdventureScene(&sceneList, u"script/epilogue_tokoyo.dat"));
}

bool Application::startUp() {
    if (sceneList.size() == 0) {
        registerScenes();
    }

    frame_.setIconName(u"ICON");
    frame_.setSmallIconName(u"SMALL_ICON");
    frame_.setClearColor(0, 0, 0, 255);
    frame_.clientWidth = kClientWidth;
    frame_.clientHeight = kClientHeight;
    frame_.width = kWindowWidth;
    frame_.height = kWindowHeight;
    frame_.setVisible();
    // Without sound the game still plays: the device's own boxes say why.
    (void)soundManager.createDevice(*frame_.getWindowHandleLocation());

    std::unique_ptr<platform::InputSystem> system =
        services.createInputSystem ? services.createInputSystem() : nullptr;
    if (!system) {
        llib::util::LMessageBox::error(u"DirectInputFactory.setup()",
                                       u"DirectInputデバイスの生成に失敗しました。");
    }
    inputFactory.setDirectInput(std::move(system));
    input = inputFactory.createInputInterface(*frame_.getWindowHandleLocation());

    sceneList.frame = &frame_;
    sceneList.windowHandle = frame_.getWindowHandleLocation();
    sceneList.device = frame_.getRenderer().getDevice();
    sceneList.soundManager = &soundManager;
    sceneList.input = input;

    // Without any input device, or without a device to draw on (every kind
    // refused), the game cannot be played: the boxes above have said why,
    // and the run ends in order before any scene is made.
    if (!input || !sceneList.device) {
        frame_.closeAllowed = true;
        frame_.dispose();
        return false;
    }
    current = sceneList.first();
    frame_.show(true);
    keeper.start();
    return true;
}

bool Application::frame() {
    platform::WindowMessage message;
    if (frame_.peekMessage(message)) {
        if (message == platform::WindowMessage::Quit) {
            return false;
        }
        frame_.dispatchMessage(message);
    } else if (!frame_.isShown()) {
        return false;
    }
    if (!current) {
        llib::util::LMessageBox::info(u"シーンが設定されていません。終了します。");
        frame_.closeAllowed = true;
        frame_.dispose();
        return false;
    }
    keeper.measure();
    auto& dialogs = llib::dialog::CloseDialogManager::getInstance();
    if (!dialogs.isShowing()) {
        input->update();
        current->update(input);
    }
    frame_.getRenderer().render(current);
    if (dialogs.isAccepted()) {
        frame_.dispose();
        return false;
    }
    if (!handleExitCode()) {
        return false;
    }
    keeper.wait();
    return true;
}

bool Application::handleExitCode() {
    switch (current->exitCode) {
    case 0:
        return true;
    case 1:
        frame_.closeAllowed = true;
        frame_.dispose();
        return false;
    case 2:
        current = sceneList.next();
        break;
    case 3:
        current = sceneList.previous();
        break;
    case 4:
        current = sceneList.setSceneById(current->takeNextSceneId());
        break;
    default:
        llib::util::LMessageBox::alert(u"通っちゃいけないところを通ってるよ！");
        break;
    }
    keeper.fps = fpsFor(current);
    current->registerButtons(input);
    return true;
}

// Each file is saved in its own handler: a progress file that cannot be
// written (no "data" directory, say) is reported and the settings are still
// saved. The progress always goes out reset, so it holds no skill.
void Application::tearDown() {
    if (tornDown) {
        return;
    }
    tornDown = true;
    playerData.reset();
    try {
        playerData.save();
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::error(u"PlayerData::save()", e.getMessage());
    }
    try {
        setting.save();
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::error(u"Setting::save()", e.getMessage());
    }
    setting.destroyFile();
}

void Application::run() {
    try {
        if (startUp()) {
            while (frame()) {
            }
        }
    } catch (const llib::excp::Exception&) {
        if (!platform::terminationRequested()) {
            throw;
        }
    }
    tearDown();
}

void applicationMain(PlatformServices services) {
    Application(std::move(services)).run();
}

bool runProgram(PlatformServices services) {
    try {
        applicationMain(std::move(services));
        return true;
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::error(u"致命的なエラーが発生しました。", e.getMessage());
        // A quit confirmation may still show: no box outlives the program.
        if (llib::dialog::MessageCloseDialog::exists()) {
            llib::dialog::MessageCloseDialog::getInstance().dismiss();
        }
        return false;
    }
}

} // namespace suiryo
