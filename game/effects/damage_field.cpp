/*
 * Shows the floating texts of a battle with entities taken from three pools. Damage and coin texts
 * share one way of being built and shown and differ only in font and pool, while a critical hit is
 * a badge image with its caption in a child entity. A show takes an entity, sets its text and
 * place, tells its effect which pool to return to, and only then adds it to the Texts layer.
 */
#include "effects/damage_field.hpp"

#include "battle/battle.hpp"
#include "effects/effect_crit.hpp"
#include "effects/effect_field.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "shell/session.hpp"

namespace {

constexpr int kPrefill = 20;
// More glyphs than any shown amount has ("+999.9k" is the longest): each pooled text is laid out once at this
// length when it is made, so that every later text reuses the sprite's buffers.
constexpr std::string_view kLongestText = "00000000";
// The badge's caption sits this far below the badge's top edge, and inside its sides.
constexpr double kCritTextY = 20;
constexpr double kCritTextMargin = 12;
// Rising amounts are shrunk to this width at most, about that of a tank.
constexpr double kRisingTextWidth = 180;

engine::TextSprite& addWarmText(const engine::AssetPack& pack, engine::Entity& entity, std::string_view font) {
    auto& text =
        entity.add<engine::TextSprite>(pack.font(font), std::string(kLongestText), engine::TextAlign::Center);
    text.setText({});
    return text;
}

std::unique_ptr<engine::Entity> makeRisingText(const engine::AssetPack& pack, std::string_view font) {
    auto entity = std::make_unique<engine::Entity>();
    addWarmText(pack, *entity, font).fitWidth(kRisingTextWidth);
    entity->add<EffectField>();
    return entity;
}

}  // namespace

// The creators capture the pack by reference, so the pack must stay alive for as long as a pool
// may call them.
DamageField::DamageField(Battle& screen)
    : game(screen),
      poolDamage([&pack = screen.session().pack()] { return creatorDamage(pack); }, kPrefill),
      poolCoin([&pack = screen.session().pack()] { return creatorAwardCoin(pack); }, kPrefill),
      poolCrit([&pack = screen.session().pack()] { return creatorCrit(pack); }, kPrefill) {}

std::unique_ptr<engine::Entity> DamageField::creatorDamage(const engine::AssetPack& pack) {
    return makeRisingText(pack, "fonts/damage_font");
}

std::unique_ptr<engine::Entity> DamageField::creatorAwardCoin(const engine::AssetPack& pack) {
    return makeRisingText(pack, "fonts/award_font");
}

std::unique_ptr<engine::Entity> DamageField::creatorCrit(const engine::AssetPack& pack) {
    auto badge = std::make_unique<engine::Entity>();
    auto& image = badge->add<engine::ImageSprite>(pack.image("effects/crit"));
    image.centerAnchor();
    auto caption = std::make_unique<engine::Entity>();
    auto& text = addWarmText(pack, *caption, "fonts/crit_font");
    // Both values follow the badge's own image: one 100 wide puts the caption's centre at x = 50
    // and limits its width to 100 - 2 * 12 = 76.
    text.setXY(image.naturalWidth() / 2, kCritTextY);
    text.fitWidth(image.naturalWidth() - 2 * kCritTextMargin);
    badge->add<EffectCrit>(std::move(caption));
    return badge;
}

void DamageField::showRising(engine::Pool<engine::Entity>& pool, std::string_view text, double x, double y) {
    engine::Entity& entity = pool.take();
    // The cast is unchecked. It holds because both pools passed here are filled by makeRisingText,
    // whose entities have a TextSprite; a badge from poolCrit has an ImageSprite instead.
    auto& sprite = *static_cast<engine::TextSprite*>(engine::spriteOf(entity));
    sprite.setText(text);
    sprite.setXY(x, y);
    entity.get<EffectField>()->init(pool);
    // Added last, so that the entity does not enter the tree with the text or place of its
    // previous use.
    game.layer(Battle::Layer::Texts).addChild(entity);
}

void DamageField::showDamage(std::string_view text, double x, double y) { showRising(poolDamage, text, x, y); }

void DamageField::showCoin(std::string_view text, double x, double y) { showRising(poolCoin, text, x, y); }

void DamageField::showCrit(std::string_view text, double x, double y) {
    engine::Entity& badge = poolCrit.take();
    engine::Sprite& image = *engine::spriteOf(badge);
    image.setXY(x, y);
    // Badges are reused, so the angle is set at each show and replaces the one left from the last.
    // Index 0 gives -30 degrees and index 3 leaves the badge upright.
    image.rotation =
        kCritBadgeAngles[static_cast<std::size_t>(game.random().index(static_cast<int>(kCritBadgeAngles.size())))];
    auto& effect = *badge.get<EffectCrit>();
    effect.text->setText(text);
    effect.init(poolCrit);
    game.layer(Battle::Layer::Texts).addChild(badge);
}
