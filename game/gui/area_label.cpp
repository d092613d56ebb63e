#include "gui/area_label.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "model/game_model.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kTop = 2;

// Appends `part` at `at` and returns the end; the caller's buffer holds the longest caption.
char* append(char* at, std::string_view part) {
    std::memcpy(at, part.data(), part.size());
    return at + part.size();
}

}  // namespace

AreaLabel::AreaLabel(const engine::AssetPack& pack, const GameModel& model)
    : model_(model),
      text_(
          std::make_unique<engine::TextSprite>(pack.font("fonts/or_font_32"), "AREA", engine::TextAlign::Center)),
      text(*text_) {}

void AreaLabel::onAdded() {
    if (text_) owner()->addComponent(std::move(text_));
    text.setXY(stage::width / 2.0, kTop);
}

void AreaLabel::onUpdate(double /*dt*/) {
    // Built in place rather than in a string: the caption outgrows a short string's own buffer.
    char caption[64];
    char* end = append(caption, "MISSION ");
    end = std::to_chars(end, caption + sizeof caption, model_.data().mission).ptr;
    end = append(end, " / AREA ");
    end = std::to_chars(end, caption + sizeof caption, model_.data().level).ptr;
    text.setText(std::string_view(caption, static_cast<std::size_t>(end - caption)));
}
