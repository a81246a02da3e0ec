// game/ui/HudBuilder.cpp - object trees, layout and looks of the crosshair, panel and popup
//
// Sizes are canvas units of a FitCanvasScaler canvas: the HUD and marker canvases are at least
// 720 x 720 units on every screen, the popup canvas at least 800 x 800, and every layout below
// stays inside those squares.
#include "game/ui/HudBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Config.h"
#include "game/ui/ClippedImage.h"
#include "game/ui/FitCanvasScaler.h"
#include "game/ui/PopOnEnable.h"
#include "game/ui/ScreenPointFollower.h"
#include "game/ui/UiTextures.h"
#include "runtime/Errors.h"

namespace Snowpaint {

namespace {

using engine::Color;
using engine::Vector2;

// ---- Palette -----------------------------------------------------------------------------------
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSlate{0.17f, 0.21f, 0.28f, 1.0f};          // icons, dark surfaces
constexpr Color kMarker{0.17f, 0.21f, 0.28f, 0.85f};        // crosshair ring and dot on white snow
constexpr Color kMarkerBlocked{0.47f, 0.50f, 0.56f, 0.4f};  // the same, aimed off the field
constexpr Color kBlockedBar{0.45f, 0.48f, 0.54f, 0.35f};    // the empty bar shown there
constexpr Color kCard{0.13f, 0.17f, 0.24f, 1.0f};           // popup card
constexpr Color kDim{0.04f, 0.06f, 0.10f, 0.55f};           // layer under the card
constexpr Color kGreen{0.30f, 0.74f, 0.46f, 1.0f};          // done and continue
constexpr Color kStarOutline{1.0f, 1.0f, 1.0f, 0.55f};      // empty stars
constexpr Color kWarm{1.0f, 0.84f, 0.30f, 1.0f};            // bar fills
constexpr Color kBarBack{0.10f, 0.12f, 0.16f, 0.55f};       // bar frames
constexpr Color kTextEdge{0.05f, 0.08f, 0.14f, 0.85f};      // dark outline of white text
constexpr Color kTextShadow{0.05f, 0.08f, 0.14f, 0.45f};    // its drop shadow
constexpr Color kTextHalo{0.05f, 0.08f, 0.14f, 0.15f};      // one copy of its soft halo

// ---- Building blocks ---------------------------------------------------------------------------

// A child rectangle placed by anchors, pivot, anchored position and size delta.
engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A rectangle filling its parent.
engine::RectTransform* NewStretched(const std::string& name, engine::Transform* parent) {
    return NewRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// A rectangle of a fixed size hanging from one anchor point of its parent.
engine::RectTransform* NewPinned(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pivot,
                                 Vector2 position, Vector2 size) {
    return NewRect(name, parent, anchor, anchor, pivot, position, size);
}

// A root object with a screen-space canvas scaled so a reference square always fits.
engine::SceneObject* NewCanvas(const std::string& name, int sortOrder, float referenceSide) {
    engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetReferenceResolution({referenceSide, referenceSide});
    root->AddComponent<FitCanvasScaler>();
    return root;
}

// An image of an interface texture (flat colour when the art is missing or none is named), tinted.
template <class TImage = engine::Image>
TImage* AddImage(engine::SceneObject* object, const std::string& texture, Color tint, bool sliced, bool raycast) {
    auto* image = object->AddComponent<TImage>();
    if (!texture.empty()) image->SetSprite(UiTextures::Sprite(texture));
    image->SetImageType(sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
    image->SetColor(tint);
    image->SetRaycastTarget(raycast);
    return image;
}

// White text with a soft dark outline; never a pointer target.
engine::Text* AddText(engine::SceneObject* object, const std::string& content, int fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* text = object->AddComponent<engine::Text>();
    text->SetText(content);
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetWordWrap(false);
    text->SetColor(kWhite);
    text->SetRaycastTarget(false);
    AddTextEdge(object);
    return text;
}

// A button with a tinted background image; its label or icon is added by the caller.
engine::Button* AddButton(engine::SceneObject* object, const std::string& texture, Color tint, bool sliced) {
    engine::Image* background = AddImage(object, texture, tint, sliced, true);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    return button;
}

// A bar frame with a fill that slides in from the left inside it: progress 0 shows nothing,
// 1 the whole fill.
SlideProgressBar* AddSlideBar(engine::SceneObject* frame, Color back, Color fill) {
    AddImage(frame, "charge_bar_back", back, true, false);
    engine::RectTransform* fillRect = NewRect("Fill", frame->transform(), {0, 0}, {0, 1}, {1, 0.5f}, {0, 0}, {0, 0});
    auto* frameRect = static_cast<engine::RectTransform*>(frame->transform());
    fillRect->SetSizeDelta({frameRect->Size().x, 0.0f});
    AddImage<ClippedImage>(fillRect->Owner(), "charge_bar_fill", fill, true, false);
    auto* bar = frame->AddComponent<SlideProgressBar>();
    bar->progressBar = fillRect;
    return bar;
}

// An existing effect object moved under the aim point, or an empty one.
engine::SceneObject* EffectAt(engine::Transform* target, engine::SceneObject* given, const std::string& name) {
    engine::SceneObject* effect = given != nullptr ? given : engine::SceneObject::Create(name, target);
    if (given != nullptr) {
        effect->SetParent(target->Owner(), false);
        effect->transform()->SetLocalPosition(engine::Vector3::zero());
    }
    effect->SetActive(false);
    return effect;
}

// The largest size of aspect (width / height) inside box.
Vector2 FitAspect(Vector2 box, float aspect) {
    if (!(aspect > 0.0f)) return box;
    if (aspect > box.x / box.y) return {box.x, box.x / aspect};
    return {box.y * aspect, box.y};
}

}  // namespace

// ---- Text --------------------------------------------------------------------------------------

// Shadows draw in the order they were added, the outline last, just under the letters: faint
// copies in a ring around the letters and one below them make a soft dark halo that the white
// letters stand on, and the outline closes every stroke.
void AddTextEdge(engine::SceneObject* textObject) {
    auto addShadow = [textObject](Vector2 offset, Color color) {
        auto* shadow = textObject->AddComponent<engine::Shadow>();
        shadow->SetEffectColor(color);
        shadow->SetEffectDistance(offset);
    };
    const float radius = 4.0f;
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.7853982f;
        addShadow({radius * std::cos(angle), radius * std::sin(angle)}, kTextHalo);
    }
    addShadow({0.0f, -3.5f}, kTextShadow);
    auto* outline = textObject->AddComponent<engine::Outline>();
    outline->SetEffectColor(kTextEdge);
    outline->SetEffectDistance({1.5f, -1.5f});
}

// ---- Crosshair ---------------------------------------------------------------------------------

// World object, aim point and effects; marker canvas with ring, dot and charge bar; then the
// crosshair is switched on, which hides the bar (the marker is still shown then, so the bar
// counts as visible and is hidden) and places the aim point.
CrosshairParts BuildCrosshair(const CrosshairOptions& options) {
    CrosshairParts parts;
    parts.root = engine::SceneObject::Create("Crosshair");
    parts.root->SetActive(false);
    parts.root->transform()->SetRotation(options.rotation);
    parts.target = engine::SceneObject::Create("Target", parts.root->transform())->transform();
    parts.steamVfx = EffectAt(parts.target, options.steamVfx, "SteamVfx");
    parts.splashVfx = EffectAt(parts.target, options.splashVfx, "SplashVfx");

    parts.markerCanvas = NewCanvas("CrosshairMarkerCanvas", options.sortOrder, 720.0f);
    engine::RectTransform* marker =
        NewPinned("Marker", parts.markerCanvas->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    parts.marker = marker->Owner();
    auto* follower = parts.marker->AddComponent<ScreenPointFollower>();
    follower->target = parts.target;
    follower->camera = options.camera;

    engine::RectTransform* ring = NewPinned("Ring", marker, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
    parts.ring = ring->Owner();
    engine::Image* ringImage = AddImage(parts.ring, "crosshair_ring", kMarker, false, false);
    engine::RectTransform* dot = NewPinned("Dot", ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::Image* dotImage = AddImage(dot->Owner(), "button_round", kMarker, false, false);

    engine::RectTransform* frame = NewPinned("ChargeBar", marker, {0.5f, 0.5f}, {0.5f, 1.0f}, {0, -46}, {84, 14});
    parts.chargeBar = frame->Owner();
    parts.bar = AddSlideBar(parts.chargeBar, kBarBack, kWarm);

    // Off the playable field the marker dims and an empty, muted bar says the charge cannot grow.
    engine::RectTransform* blocked = NewPinned("ChargeBarBlocked", marker, {0.5f, 0.5f}, {0.5f, 1.0f}, {0, -46}, {84, 14});
    parts.blockedBar = blocked->Owner();
    AddImage(parts.blockedBar, "charge_bar_back", kBlockedBar, true, false);
    parts.blockedBar->SetActive(false);
    parts.availability = parts.markerCanvas->AddComponent<AimAvailability>();
    parts.availability->graphics = {engine::Ref<engine::Graphic>(ringImage), engine::Ref<engine::Graphic>(dotImage)};
    parts.availability->chargeBar = parts.chargeBar;
    parts.availability->blockedBar = parts.blockedBar;
    parts.availability->muted = kMarkerBlocked;

    parts.crosshair = parts.root->AddComponent<Crosshair>();
    parts.crosshair->targetPosition = parts.target;
    parts.crosshair->progressBar = parts.bar;
    parts.crosshair->progressBarCanvas = parts.chargeBar;
    parts.crosshair->steamVfx = parts.steamVfx;
    parts.crosshair->splashVfx = parts.splashVfx;
    parts.crosshair->ui = parts.ring;
    parts.crosshair->screenMarker = parts.marker;
    parts.root->SetActive(true);
    parts.availability->crosshair = parts.crosshair;
    return parts;
}

// ---- Level panel -------------------------------------------------------------------------------

// Caption top centre, undo top left, speaker top right, done bottom centre (hidden, pops in
// when shown).
LevelPanelParts BuildLevelPanel(int sortOrder) {
    LevelPanelParts parts;
    parts.canvas = NewCanvas("LevelPanelCanvas", sortOrder, 720.0f);
    parts.canvas->AddComponent<engine::UiRaycaster>();
    parts.root = NewStretched("LevelPanel", parts.canvas->transform())->Owner();

    engine::RectTransform* caption =
        NewPinned("LevelCaption", parts.root->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -34}, {360, 80});
    parts.caption = AddText(caption->Owner(), "LEVEL 1", 52);

    engine::RectTransform* undo =
        NewPinned("UndoButton", parts.root->transform(), {0.0f, 1.0f}, {0.0f, 1.0f}, {24, -24}, {112, 112});
    parts.undoButton = AddButton(undo->Owner(), "button_round", kWhite, false);
    engine::RectTransform* icon = NewPinned("Icon", undo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
    AddImage(icon->Owner(), "icon_undo", kSlate, false, false);

    engine::RectTransform* done =
        NewPinned("DoneButton", parts.root->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {360, 112});
    parts.doneButton = AddButton(done->Owner(), "button_wide", kGreen, true);
    done->Owner()->AddComponent<PopOnEnable>();
    AddText(NewStretched("Label", done)->Owner(), "DONE", 48);
    done->Owner()->SetActive(false);
    parts.soundButton = BuildSoundButton(parts.root->transform());

    parts.panel = parts.root->AddComponent<LevelPanel>();
    parts.panel->levelText = parts.caption;
    parts.panel->undoButton = parts.undoButton;
    parts.panel->doneButton = parts.doneButton;
    return parts;
}

// ---- Coverage meter ----------------------------------------------------------------------------

// Track under the caption, percentage to its right, pass tick and stars on it.
CoverageMeterParts BuildCoverageMeter(engine::Transform* panel, Snow* snow) {
    const Configuration::Config* config = Configuration::Config::Instance();
    if (config == nullptr) throw runtime::InvalidOperationError("The coverage meter needs the \"Config\" settings asset.");
    CoverageMeterParts parts;
    const Vector2 top{0.5f, 1.0f}, middle{0.5f, 0.5f};
    const float width = 300.0f, height = 16.0f;
    engine::RectTransform* track = NewPinned("CoverageMeter", panel, top, top, {-20.0f, -112.0f}, {width, height});
    parts.root = track->Owner();
    AddImage(parts.root, "charge_bar_back", kBarBack, true, false);
    parts.fill = NewRect("Fill", track, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    AddImage(parts.fill->Owner(), "charge_bar_fill", kWarm, true, false);

    engine::RectTransform* label =
        NewPinned("Percentage", track, {1.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {96.0f, 40.0f});
    parts.percentage = AddText(label->Owner(), "0%", 28, engine::TextAnchor::MiddleLeft);

    parts.meter = parts.root->AddComponent<CoverageMeter>();
    parts.meter->snow = snow;
    parts.meter->fill = parts.fill;
    parts.meter->percentage = parts.percentage;
    parts.meter->litTint = kWhite;
    parts.meter->unlitTint = kWhite;

    // The pass tick: slate while the drawing cannot be finished yet, green once it can; taller
    // than the stars, so it shows also where a star sits at the pass threshold.
    const float pass = std::clamp(config->MinProgressToPassLevel(), 0.0f, 1.0f);
    engine::RectTransform* tick =
        NewPinned("PassMark", track, {pass, 0.5f}, middle, {0, 0}, {4.0f, height + 22.0f});
    parts.passMark = tick->Owner();
    AddImage(parts.passMark, "", kSlate, false, false);
    engine::SceneObject* tickLit = NewStretched("Lit", tick)->Owner();
    AddImage(tickLit, "", kGreen, false, false);
    parts.meter->marks.push_back({pass, tickLit, {}});

    // Stars on the track at their thresholds: white outlines, filled gold once passed.
    for (float threshold : config->ProgressForStar()) {
        const float at = std::clamp(threshold, 0.0f, 1.0f);
        engine::RectTransform* slot = NewPinned("StarMark", track, {at, 0.5f}, middle, {0, 0}, {28.0f, 28.0f});
        engine::Image* outline = AddImage(slot->Owner(), "star_empty", kWhite, false, false);
        engine::SceneObject* filled = NewStretched("Lit", slot)->Owner();
        AddImage(filled, "star_filled", kWhite, false, false);
        parts.meter->marks.push_back({threshold, filled, outline});
        parts.stars.push_back(slot->Owner());
    }
    parts.meter->OnUpdate();
    return parts;
}

// ---- Result popup ------------------------------------------------------------------------------

// Dim layer, then the card: percentage, bar, stars, pictures with labels, continue button.
ResultPopupParts BuildResultPopup(const ResultPopupOptions& options) {
    if (options.starCount < 1) throw runtime::ArgumentError("A result popup needs at least one star image.");
    ResultPopupParts parts;
    parts.root = NewCanvas("LevelResultPopup", options.sortOrder, 800.0f);
    parts.root->SetActive(false);
    parts.raycaster = parts.root->AddComponent<engine::UiRaycaster>();
    parts.group = parts.root->AddComponent<engine::CanvasGroup>();

    engine::RectTransform* dim = NewStretched("Dim", parts.root->transform());
    AddImage(dim->Owner(), "", kDim, false, true);
    dim->Owner()->AddComponent<engine::UiRaycaster>();

    engine::RectTransform* card =
        NewPinned("Card", parts.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 760});
    parts.card = card->Owner();
    AddImage(parts.card, "panel_card", kCard, true, true);
    const Vector2 top{0.5f, 1.0f};

    parts.percentage = AddText(NewPinned("Percentage", card, top, top, {0, -20}, {420, 130})->Owner(), "0%", 88);

    engine::RectTransform* bar = NewPinned("CoverageBar", card, top, top, {0, -156}, {520, 28});
    parts.bar = AddSlideBar(bar->Owner(), kBarBack, kWarm);

    engine::RectTransform* row = NewPinned("Stars", card, top, top, {0, -204}, {560, 112});
    const float step = std::min(124.0f, 560.0f / static_cast<float>(options.starCount));
    const float side = std::min(104.0f, step - 8.0f);
    for (int i = 0; i < options.starCount; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(options.starCount - 1)) * step;
        engine::RectTransform* slot =
            NewPinned("StarSlot" + std::to_string(i + 1), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {side, side});
        AddImage(slot->Owner(), "star_empty", kStarOutline, false, false);
        engine::SceneObject* star = NewStretched("Star", slot)->Owner();
        AddImage(star, "star_filled", kWhite, false, false);   // the art is gold
        parts.stars.push_back(star);
    }

    float aspect = options.pictureAspect;
    if (!(aspect > 0.0f) && options.matchingCamera != nullptr) {
        if (const engine::RenderTexture* rt = options.matchingCamera->TargetTexture(); rt && rt->Height() > 0)
            aspect = static_cast<float>(rt->Width()) / static_cast<float>(rt->Height());
    }
    const Vector2 picture = FitAspect({288, 208}, aspect);
    engine::RectTransform* pictures = NewPinned("Pictures", card, top, top, {0, -336}, {600, 252});
    const char* labels[2] = {"Before", "After"};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -152.0f : 152.0f;
        engine::RectTransform* image = NewPinned(std::string(labels[i]) + "Picture", pictures, top, top,
                                                 {x, -(208.0f - picture.y) * 0.5f}, picture);
        auto* raw = image->Owner()->AddComponent<engine::RawImage>();
        raw->SetRaycastTarget(false);
        engine::RectTransform* label =
            NewPinned(std::string(labels[i]) + "Label", pictures, top, top, {x, -214}, {288, 36});
        engine::Text* text = AddText(label->Owner(), labels[i], 28);
        (i == 0 ? parts.before : parts.after) = raw;
        (i == 0 ? parts.beforeLabel : parts.afterLabel) = text;
    }

    engine::RectTransform* proceed = NewPinned("ContinueButton", card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 32}, {420, 104});
    parts.continueButton = AddButton(proceed->Owner(), "button_wide", kGreen, true);
    AddText(NewStretched("Label", proceed)->Owner(), "CONTINUE", 44);

    parts.popup = parts.root->AddComponent<LevelResultPopup>();
    parts.popup->continueButton = parts.continueButton;
    parts.popup->showDuration = options.showDuration;
    parts.popup->hideDuration = options.hideDuration;
    parts.popup->progressText = parts.percentage;
    parts.popup->progressBar = parts.bar;
    parts.popup->canvasGroup = parts.group;
    for (engine::SceneObject* star : parts.stars) parts.popup->stars.emplace_back(star);
    parts.popup->start = parts.before;
    parts.popup->current = parts.after;
    parts.popup->matchingCamera = options.matchingCamera;
    parts.popup->raycaster = parts.raycaster;
    parts.root->SetActive(true);
    parts.root->SetActive(false);
    return parts;
}

}  // namespace Snowpaint
