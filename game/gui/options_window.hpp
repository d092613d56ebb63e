#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"

class Session;
class TextButton;

// The options window of the title's MORE button and the hangar's gear: the sound switch, the save code to copy
// and to load, the switch of the battle going on while away, and Close last, one row each (kRows; a new
// setting is a new row above Close). Loading asks first, since the
// code's game replaces the one in play. Over a black dimming that takes every press outside its buttons.
class OptionsWindow : public engine::ComponentKindOf<OptionsWindow> {
public:
    SB_COMPONENT_NAME(OptionsWindow)
    explicit OptionsWindow(Session& session) : session_(session) {}

    // What a row shows and does. A switch's caption follows its state every frame.
    struct Row {
        std::string_view caption;
        std::string_view (*switchCaption)(const Session&);
        void (OptionsWindow::*onClick)();
    };
    static const Row kRows[];

    // Builds everything; nothing shows until open.
    void onAdded() override;
    void onUpdate(double dt) override;

    // Shows the window as the last child of `host`, with its rows and no message.
    void open(engine::Entity& host);
    void close();
    bool isOpen() const;
    // The question before a load is shown instead of the rows.
    bool isConfirming() const { return pendingCode_.has_value(); }

    void onClickSound();
    void onClickAway();
    void onClickCopy();
    void onClickLoad();
    void onClickClose();
    // The answers to the question.
    void onClickConfirm();
    void onClickCancel();

    // Load's last step, which the window's host gives: on the title the code's game is loaded, in battle the
    // battle starts again over it. The message of a refused code.
    std::function<std::string(std::string_view code)> load;

    // The line or lines in the slot below the rows: what happened, or the code to copy by hand.
    engine::TextSprite* message = nullptr;
    // The rows' buttons, in kRows's order.
    std::vector<TextButton*> rowButtons;
    // The rows' buttons, then the question's yes and no.
    const std::vector<TextButton*>& allButtons() const { return buttons_; }

private:
    void showMessage(std::string_view text);
    // Every button back at its rest scale: one taken off the screen under the pointer hears no pointer-out.
    void restButtons();
    void showRows(bool rows);
    // A row button on the window image, centred at (x, y).
    TextButton& makeButton(std::string_view image, std::string_view caption, double x, double y,
                           void (OptionsWindow::*handler)());
    void askToLoad(std::optional<std::string> pasted);

    Session& session_;
    std::unique_ptr<engine::Entity> dimming_;
    std::unique_ptr<engine::Entity> image_;
    std::unique_ptr<engine::Entity> rows_;
    std::unique_ptr<engine::Entity> question_;
    std::unique_ptr<engine::Entity> messageEntity_;
    std::vector<std::unique_ptr<engine::Entity>> pieces_;
    std::vector<engine::Connection> clicks_;
    std::vector<TextButton*> buttons_;
    std::optional<std::string> pendingCode_;
    // Bumped at every open and close, so that an answer of the clipboard that comes late finds the window it was
    // asked for.
    int visit_ = 0;
    // Its page, while it is open.
    engine::PageHold pages_;
};
