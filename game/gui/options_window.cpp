/*
 * Builds one window with two interchangeable pages, the rows and a yes-or-no question, and keeps
 * both for as long as the component lives. open and close put the owner's entity into the host's
 * tree and take it out, and showRows swaps the pages. A load goes from onClickLoad through
 * askToLoad, which checks the pasted text and parks it in pendingCode_, to onClickConfirm, which
 * spends it. Clipboard answers arrive by callback, so visit_ ties each one to the opening it was
 * asked in. onAdded must have run before open, which uses the entities it makes.
 */
#include "gui/options_window.hpp"

#include <algorithm>

#include "data/save_code.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/text_button.hpp"
#include "shell/away_switch.hpp"
#include "shell/load_save_code.hpp"
#include "shell/session.hpp"
#include "shell/sound_switch.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kDimming = 0.4;
constexpr double kSoundFadeSeconds = 0.3;
// Row centres in the window image's space: five places.
constexpr double kFirstRowY = 111;
constexpr double kRowSpacing = 66;
// The slot for messages, below the rows.
constexpr double kMessageY = 440;
// The slot's inside.
constexpr double kMessageWidth = 540;
constexpr double kMessageHeight = 112;
// Characters of the small font that fit across the slot.
constexpr std::size_t kMessageColumns = 40;
constexpr std::string_view kQuestion = "This replaces your game:\nrank, mission, coins.\nLoad the save code?";
constexpr double kQuestionY = 130;
constexpr double kYesY = 300;
constexpr double kNoY = 370;

constexpr std::string_view kCopied = "The save code is copied: paste it where you keep it.";
constexpr std::string_view kCopyRefused = "Copy this save code by hand:";
constexpr std::string_view kNothingPasted = "Copy a save code first, then press Load.";
constexpr std::string_view kLoaded = "The game of the save code is loaded.";

std::string_view soundCaption(const Session& session) { return session.isOnSound ? "SOUND: ON" : "SOUND: OFF"; }

std::string_view awayCaption(const Session& session) {
    return isAwayPlayOn(session.settings) ? "BATTLE GOES ON WHILE AWAY: ON" : "BATTLE GOES ON WHILE AWAY: OFF";
}

// Lines of at most `columns` characters, broken at spaces where there are any (a code has none).
std::string wrapped(std::string_view text, std::size_t columns) {
    // Both indexes below point into out, not text, since added breaks can make out the longer. A
    // line is broken only when one more character would overflow it: at 40 columns kCopied is full
    // with the space after "where", so that space, at index 39, becomes the newline and "you keep
    // it." starts the next line.
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (char c : text) {
        if (c == '\n') {
            // The newline itself is appended at the end of this pass, so the new line starts one
            // past it.
            lineStart = out.size() + 1;
            lastSpace = std::string::npos;
        } else if (out.size() - lineStart == columns) {
            if (lastSpace != std::string::npos) {
                out[lastSpace] = '\n';
                lineStart = lastSpace + 1;
            } else {
                out += '\n';
                lineStart = out.size();
            }
            // An index left over from the finished line would make the next break in the wrong
            // place.
            lastSpace = std::string::npos;
        }
        if (c == ' ') lastSpace = out.size();
        out += c;
    }
    return out;
}

}  // namespace

// A switch leaves its caption empty and gives a function instead; a plain row has nullptr there,
// which onAdded and onUpdate test. The rows stand at y = 111, 177, 243, 309 and 375; a sixth would
// fall at 441, on the message slot.
const OptionsWindow::Row OptionsWindow::kRows[] = {
    {{}, &soundCaption, &OptionsWindow::onClickSound},
    {"COPY SAVE CODE", nullptr, &OptionsWindow::onClickCopy},
    {"LOAD SAVE CODE", nullptr, &OptionsWindow::onClickLoad},
    {{}, &awayCaption, &OptionsWindow::onClickAway},
    {"CLOSE", nullptr, &OptionsWindow::onClickClose},
};

void OptionsWindow::onAdded() {
    dimming_ = std::make_unique<engine::Entity>();
    dimming_->add<engine::FillSprite>(0x000000, stage::width, stage::height).setAlpha(kDimming);
    image_ = std::make_unique<engine::Entity>();
    auto& back = image_->add<engine::ImageSprite>(session_.pack().image("gui/options/window"));
    back.centerAnchor().setXY(stage::width / 2.0, stage::height / 2.0);
    const double middle = back.naturalWidth() / 2;

    rows_ = std::make_unique<engine::Entity>();
    question_ = std::make_unique<engine::Entity>();
    double y = kFirstRowY;
    for (const Row& row : kRows) {
        rowButtons.push_back(&makeButton("gui/options/button",
                                         row.switchCaption ? row.switchCaption(session_) : row.caption, middle, y,
                                         row.onClick));
        rows_->addChild(*pieces_.back());
        y += kRowSpacing;
    }
    auto& text = pieces_.emplace_back(std::make_unique<engine::Entity>())
                     ->add<engine::TextSprite>(session_.pack().font("fonts/gray_font"), std::string(kQuestion),
                                               engine::TextAlign::Center);
    text.setXY(middle, kQuestionY);
    question_->addChild(*pieces_.back());
    makeButton("gui/options/button_yes", "YES, LOAD IT", middle, kYesY, &OptionsWindow::onClickConfirm);
    question_->addChild(*pieces_.back());
    makeButton("gui/options/button_no", "NO", middle, kNoY, &OptionsWindow::onClickCancel);
    question_->addChild(*pieces_.back());

    messageEntity_ = std::make_unique<engine::Entity>();
    message = &messageEntity_->add<engine::TextSprite>(session_.pack().font("fonts/time_font"), std::string(),
                                                       engine::TextAlign::Center);
    message->setXY(middle, kMessageY);
    message->pointerEnabled = false;

    owner()->addChild(*dimming_);
    owner()->addChild(*image_);
    // Only the rows go in here; question_ stays out of the tree until showRows(false).
    image_->addChild(*rows_);
    image_->addChild(*messageEntity_);
}

// The new entity is left as the last of pieces_, which owns it, and the caller hangs
// pieces_.back() on its page before making another. The click connection is kept in clicks_ beside
// it.
TextButton& OptionsWindow::makeButton(std::string_view image, std::string_view caption, double x, double y,
                                      void (OptionsWindow::*handler)()) {
    auto& button = pieces_.emplace_back(std::make_unique<engine::Entity>())
                       ->add<TextButton>(session_.pack(), image, "fonts/white_font", caption);
    button.setXY(x, y);
    buttons_.push_back(&button);
    clicks_.push_back(button.eventClick.connect([this, handler] { (this->*handler)(); }));
    return button;
}

void OptionsWindow::onUpdate(double /*dt*/) {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (!kRows[i].switchCaption) continue;
        const std::string_view caption = kRows[i].switchCaption(session_);
        // Compared first, so that a caption is set again only after its switch has changed.
        if (rowButtons[i]->text.text() != caption) rowButtons[i]->setText(caption);
    }
}

void OptionsWindow::open(engine::Entity& host) {
    // Taken before the window enters the tree and let go in close only after it has left, so the
    // page is held for as long as the window shows.
    pages_ = session_.pack().hold({"options"});
    ++visit_;
    pendingCode_.reset();
    showRows(true);
    showMessage({});
    host.addChild(*owner());
}

void OptionsWindow::close() {
    // An answer still under way now carries an older number and is dropped: a copy asked for in
    // visit 1 finds 2 after the close and 3 after the next open.
    ++visit_;
    pendingCode_.reset();
    restButtons();
    owner()->detach();
    pages_.reset();
}

void OptionsWindow::restButtons() {
    for (TextButton* button : buttons_) button->onPointerOut();
}

bool OptionsWindow::isOpen() const { return owner()->parent() != nullptr; }

void OptionsWindow::showRows(bool rows) {
    // The page about to leave may hold the very button being pressed, so all are put to rest
    // before the swap.
    restButtons();
    if (rows) {
        question_->detach();
        image_->addChild(*rows_);
    } else {
        rows_->detach();
        image_->addChild(*question_);
    }
    // The message stays on top of either.
    image_->addChild(*messageEntity_);
}

void OptionsWindow::showMessage(std::string_view text) {
    message->setText(wrapped(text, kMessageColumns));
    // A long one (a save code to copy by hand) is made smaller until it fits the slot.
    const double width = message->naturalWidth();
    const double height = message->naturalHeight();
    // The tighter of the two fits wins, and 1.0 keeps a short text from growing: a text of 1080 by
    // 140 gives min(1, 0.5, 0.8) = 0.5. An empty text may have no size, hence the tests before
    // dividing.
    message->setScale(
        std::min({1.0, width > 0 ? kMessageWidth / width : 1.0, height > 0 ? kMessageHeight / height : 1.0}));
}

void OptionsWindow::onClickSound() { switchSound(session_, !session_.isOnSound, kSoundFadeSeconds); }

void OptionsWindow::onClickAway() { switchAwayPlay(session_.settings, !isAwayPlayOn(session_.settings)); }

void OptionsWindow::onClickCopy() {
    const std::string code = save_code::of(session_.model.data());
    const int visit = visit_;
    // The callback holds its own copies of the code and the visit number, because it may run after
    // this method has returned.
    session_.engine.platform().copyText(code, [this, visit, code](bool copied) {
        if (visit != visit_) return;
        // Where the clipboard is refused the code is shown to copy by hand (in a browser, selectable too).
        showMessage(copied ? std::string(kCopied) : std::string(kCopyRefused) + "\n" + code);
    });
}

void OptionsWindow::onClickLoad() {
    const int visit = visit_;
    session_.engine.platform().pasteText([this, visit](std::optional<std::string> pasted) {
        if (visit == visit_) askToLoad(std::move(pasted));
    });
}

// Decodes the text only to learn whether it is good; the game in play stays as it is until
// onClickConfirm. A refusal leaves the rows up with the reason in the slot.
void OptionsWindow::askToLoad(std::optional<std::string> pasted) {
    if (!pasted) return showMessage(kNothingPasted);
    const save_code::Decoded decoded = save_code::decode(*pasted);
    if (!decoded.error.empty()) return showMessage(decoded.error);
    pendingCode_ = std::move(*pasted);
    showMessage({});
    showRows(false);
}

void OptionsWindow::onClickConfirm() {
    if (!pendingCode_) return;
    // Taken out and cleared before the load runs, so isConfirming is already false during it and a
    // second press finds nothing to load.
    const std::string code = std::move(*pendingCode_);
    pendingCode_.reset();
    showRows(true);
    // A host that has set load takes over this step; otherwise the code is loaded into the session
    // directly. Either way an empty string means success.
    const std::string error = load ? load(code) : loadSaveCode(session_, code);
    showMessage(error.empty() ? kLoaded : error);
}

void OptionsWindow::onClickCancel() {
    pendingCode_.reset();
    showRows(true);
}

void OptionsWindow::onClickClose() { close(); }
