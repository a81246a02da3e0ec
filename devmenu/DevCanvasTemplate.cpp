// devmenu/DevCanvasTemplate.cpp - the developer canvas's objects, layout and looks
#include "devmenu/DevCanvasTemplate.h"

#include "devmenu/DevMenuPanelFitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/VerticalLayout.h"

namespace DevMenu {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;

// ---- Looks -----------------------------------------------------------------------------------

constexpr int kSortOrder = 1000;                                  // above the game's canvases
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.0f};   // drawn as nothing, yet keeps the pointer off the game
constexpr Color kPanel{0.10f, 0.11f, 0.14f, 1.0f};
constexpr Color kHeader{0.15f, 0.16f, 0.20f, 1.0f};
constexpr Color kRow{0.17f, 0.18f, 0.22f, 1.0f};
constexpr Color kButton{0.24f, 0.44f, 0.82f, 1.0f};
constexpr Color kClose{0.78f, 0.26f, 0.24f, 1.0f};
constexpr Color kDevButton{0.96f, 0.55f, 0.16f, 0.92f};
constexpr Color kField{0.93f, 0.94f, 0.96f, 1.0f};
constexpr Color kFieldText{0.08f, 0.09f, 0.11f, 1.0f};
constexpr Color kPlaceholder{0.50f, 0.52f, 0.56f, 1.0f};
constexpr Color kTrack{0.30f, 0.31f, 0.35f, 1.0f};
constexpr Color kHeading{1.0f, 0.80f, 0.36f, 1.0f};
constexpr Color kText{0.95f, 0.96f, 0.98f, 1.0f};
constexpr Color kMuted{0.70f, 0.72f, 0.77f, 1.0f};

// Serves both as the default size and as the upper limit of the best-fit range in Label, so a
// caption may be drawn smaller than this but not larger unless its caller passes another size.
constexpr int kFontSize = 24;                                     // canvas units
// Both fractions are anchors across the row's width, so the split follows the panel. In a row 1000
// units wide, captions end at 420 and controls begin at 440, which leaves a 20-unit gutter before
// the insets.
constexpr float kLabelSplit = 0.42f;                              // labels left of this fraction
constexpr float kControlStart = 0.44f;                            // controls right of this one
// The header, the scroll area and the scrollbar track in Build all derive their vertical insets
// from this value, so changing it moves the three together.
constexpr float kHeaderHeight = 72.0f;

// ---- Building blocks -------------------------------------------------------------------------

constexpr int kDiscSize = 64;                                     // texels of the round sprite

// A white disc with a soft one-texel edge, made once and kept for the whole run.
engine::Texture2D* Disc() {
    // The function-local static runs the lambda on the first call only; later calls return the
    // same pointer. Callers share the texture and must not delete or repaint it.
    static engine::Texture2D* disc = [] {
        auto* texture = new engine::Texture2D(kDiscSize, kDiscSize, engine::TextureFormat::RGBA32, false);
        const float radius = kDiscSize * 0.5f;
        std::vector<engine::Color32> texels(static_cast<size_t>(kDiscSize) * kDiscSize);
        for (int y = 0; y < kDiscSize; ++y) {
            for (int x = 0; x < kDiscSize; ++x) {
                // Half a texel is added so that distances are measured from texel centres. With 64
                // texels the offsets then run symmetrically from -31.5 to 31.5.
                const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
                // Coverage falls from 1 to 0 over the texel that straddles the circle. At x = 63,
                // y = 31 the distance is about 31.504, so coverage is 32 - 31.504 + 0.5 = 0.996;
                // at the corner x = 0, y = 0 the distance is about 44.5 and the clamp gives 0.
                const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                // The colour stays white even where alpha is 0, so bilinear filtering brings no
                // dark fringe into the edge and the image's own colour can tint the disc. Adding
                // 0.5 before the cast rounds to the nearest value: 0.996 becomes 254.
                texels[static_cast<size_t>(y) * kDiscSize + x] = engine::Color32(255, 255, 255, static_cast<uint8_t>(coverage * 255.0f + 0.5f));
            }
        }
        texture->SetPixels32(texels);
        texture->SetFilterMode(engine::FilterMode::Bilinear);
        // Clamping keeps filtering at the border from blending in texels of the opposite side.
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);
        texture->Apply(false);
        return texture;
    }();
    return disc;
}

// Rounds an image's corners to `radius` canvas units (a 9-slice of the disc).
void Round(engine::Image* image, float radius) {
    // Borders of 32 on each side of a 64-texel sprite meet in the middle. Each corner slice is
    // therefore a quarter of the disc, and the stretched slices between them have no texels of
    // their own.
    const float half = kDiscSize * 0.5f;
    image->SetSprite(engine::Sprite::Of(Disc(), engine::Vector4(half, half, half, half)));
    image->SetImageType(engine::Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(radius / half);
}

// A rectangle under parent spanning the anchors, inset by left, bottom, right, top units.
SceneObject* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                  float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f) {
    // Creating the object with a RectTransform is what makes the static_cast on the next line
    // valid; an object made with plain SceneObject::Create would not allow it.
    SceneObject* object = SceneObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    // The size delta is added to the anchor span, so the insets enter negated. With left 16 and
    // right 4 the width is the span minus 20. Where both anchors coincide on an axis the span is
    // 0, and the insets must add up to a negative number to give a size: left 0 and right -64 make
    // 64 units.
    rect->SetSizeDelta(Vector2(-(left + right), -(bottom + top)));
    // With a central pivot, unequal insets shift the centre by half their difference. Left 16 and
    // right 4 move it by 6, which puts the left edge 16 units in and the right edge 4 units in.
    rect->SetAnchoredPosition(Vector2((left - right) * 0.5f, (bottom - top) * 0.5f));
    return object;
}

// A rectangle filling its parent, inset on every side.
SceneObject* Fill(const std::string& name, Transform* parent, float inset = 0.0f) {
    return Rect(name, parent, Vector2(0, 0), Vector2(1, 1), inset, inset, inset, inset);
}

// A flat image on an object.
engine::Image* Paint(SceneObject* object, Color color, bool raycastTarget = true) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

// A label filling its object; it shrinks to fit long texts and never takes the pointer.
engine::Text* Label(SceneObject* object, const std::string& text, TextAnchor alignment, Color color = kText,
                    int size = kFontSize) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetColor(color);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetWordWrap(true);
    label->SetBestFit(true);
    // The lower limit is fixed at 12, so `size` has to be at least that for the range to make
    // sense.
    label->SetBestFitRange(12, size);
    label->SetRaycastTarget(false);
    return label;
}

// A row of the list: a background of `height` units (its width comes from the list).
SceneObject* Row(const std::string& name, Transform* parent, float height) {
    SceneObject* row = SceneObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(row->transform());
    // Both vertical anchors sit on the parent's top edge, so the size delta's y is the row's real
    // height, while its x of 0 means the full width of the parent.
    rect->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    rect->SetPivot(Vector2(0.5f, 1.0f));
    rect->SetSizeDelta(Vector2(0.0f, height));
    // The background is no pointer target, so a press on a bare part of the row passes to whatever
    // lies behind it.
    Paint(row, kRow, false);
    return row;
}

// The row's caption on its left part.
engine::Text* RowLabel(SceneObject* row, float bottom = 0.0f) {
    // `bottom` is an anchor, a fraction of the row's height, unlike the four insets at the end of
    // the call, which are canvas units.
    SceneObject* object = Rect("Label", row->transform(), Vector2(0, bottom), Vector2(kLabelSplit, 1), 16, 4, 4, 4);
    return Label(object, "Label", TextAnchor::MiddleLeft);
}

// A captioned push button; its caption is returned through `caption`.
engine::Button* PushButton(SceneObject* object, Color color, const std::string& text, engine::Text** caption = nullptr) {
    // The image comes first because the button needs it as its target graphic. It is also the part
    // that receives the pointer, since the label made below is not a raycast target.
    engine::Image* image = Paint(object, color);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    engine::Text* label = Label(Fill("Text", object->transform(), 4), text, TextAnchor::MiddleCenter);
    if (caption != nullptr) *caption = label;
    return button;
}

// The floating button: a rounded-looking square at the right edge with "DEV" on it.
DraggableButton* MakeDevButton(Transform* parent) {
    SceneObject* object = SceneObject::CreateWith<RectTransform>("DevMenuButton", parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->SetAnchors(Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f));
    rect->SetPivot(Vector2(0.5f, 0.5f));
    // The anchors meet in one point, so this is the actual size and not a difference from the
    // parent's.
    rect->SetSizeDelta(Vector2(84.0f, 84.0f));
    // The centre lies 58 units left of the canvas edge; with half a width of 42, a gap of 16 units
    // remains at the right.
    rect->SetAnchoredPosition(Vector2(-58.0f, 0.0f));
    PushButton(object, kDevButton, "<b>DEV</b>");
    // Round needs the Image that PushButton has just added, so the order matters. The radius of 42
    // is half the side of 84, so neighbouring corners meet.
    Round(object->GetComponent<engine::Image>(), 42.0f);
    return object->AddComponent<DraggableButton>();
}

}  // namespace

// ---- Control templates -----------------------------------------------------------------------

// Label, then a wide button.
UIButtonWidget* DevCanvasTemplate::MakeButtonWidget(Transform* parent) {
    SceneObject* row = Row("ButtonWidget", parent, 64.0f);
    auto* control = row->AddComponent<UIButtonWidget>();
    control->label = RowLabel(row);
    engine::Text* caption = nullptr;
    // Insets of 8 above and below leave a button 48 units high in the 64-unit row. PushButton
    // hands back its label through `caption`, so the control can be given both the button and its
    // text.
    control->button = PushButton(Rect("Button", row->transform(), Vector2(kControlStart, 0), Vector2(1, 1), 0, 8, 12, 8),
                                 kButton, "BUTTON", &caption);
    control->text = caption;
    return control;
}

// Label at the top left, the picker on the right.
UIColorWidget* DevCanvasTemplate::MakeColorWidget(Transform* parent) {
    SceneObject* row = Row("ColorWidget", parent, 220.0f);
    auto* control = row->AddComponent<UIColorWidget>();
    // RowLabel is not used here because it centres its text vertically; in a row 220 units high
    // the caption belongs at the top, beside the picker's upper edge.
    SceneObject* label = Rect("Label", row->transform(), Vector2(0, 0), Vector2(kLabelSplit, 1), 16, 8, 4, 8);
    control->label = Label(label, "Label", TextAnchor::UpperLeft);
    SceneObject* picker = Rect("ColorPicker", row->transform(), Vector2(kControlStart, 0), Vector2(1, 1), 0, 10, 12, 10);
    control->colorPicker = picker->AddComponent<engine::ColorPicker>();
    return control;
}

// Label, a text field and a "SET" button.
UIInputWidget* DevCanvasTemplate::MakeInputWidget(Transform* parent) {
    SceneObject* row = Row("InputWidget", parent, 64.0f);
    auto* control = row->AddComponent<UIInputWidget>();
    control->label = RowLabel(row);
    // The field ends 6 units before the 0.80 line and the "SET" button starts 6 units after it, so
    // 12 units separate them at any row width.
    SceneObject* fieldObject = Rect("InputField", row->transform(), Vector2(kControlStart, 0), Vector2(0.80f, 1), 0, 8, 6, 8);
    engine::Image* background = Paint(fieldObject, kField);
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->SetTargetGraphic(background);
    field->SetTextComponent(Label(Fill("Text", fieldObject->transform(), 8), "", TextAnchor::MiddleLeft, kFieldText));
    // The placeholder fills the same rectangle, with the same inset and alignment, as the text
    // component, so the hint stands exactly where typed text begins.
    engine::Text* placeholder = Label(Fill("Placeholder", fieldObject->transform(), 8), "enter a value",
                                      TextAnchor::MiddleLeft, kPlaceholder);
    field->SetPlaceholder(placeholder);
    control->inputField = field;
    control->buttonSet = PushButton(Rect("ButtonSet", row->transform(), Vector2(0.80f, 0), Vector2(1, 1), 6, 8, 12, 8),
                                    kButton, "SET");
    return control;
}

// A heading in the accent colour with a rule under it.
UISeparatorWidget* DevCanvasTemplate::MakeSeparatorWidget(Transform* parent) {
    // Built by hand instead of through Row because a heading has no background; anchors and pivot
    // are the same as Row's, so it fits the list in the same way.
    SceneObject* row = SceneObject::CreateWith<RectTransform>("SeparatorWidget", parent);
    auto* rect = static_cast<RectTransform*>(row->transform());
    rect->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    rect->SetPivot(Vector2(0.5f, 1.0f));
    rect->SetSizeDelta(Vector2(0.0f, 52.0f));
    auto* control = row->AddComponent<UISeparatorWidget>();
    control->label = Label(Rect("Label", row->transform(), Vector2(0, 0), Vector2(1, 1), 16, 8, 16, 4), "Section",
                           TextAnchor::LowerLeft, kHeading, 26);
    // Both vertical anchors are 0, so a top inset of -2 gives a height of 2 units, lying from 0 to
    // 2 above the row's bottom edge.
    Paint(Rect("Rule", row->transform(), Vector2(0, 0), Vector2(1, 0), 16, 0, 16, -2), kHeading, false);
    return control;
}

// Label with the value under it; the slider with its two ends under it.
UISliderWidget* DevCanvasTemplate::MakeSliderWidget(Transform* parent) {
    SceneObject* row = Row("SliderWidget", parent, 92.0f);
    auto* control = row->AddComponent<UISliderWidget>();
    // The row is split at 0.45 of its height: of 92 units, about 41 go to the value and the two
    // ends, and about 51 to the caption and the slider.
    control->labelText = Label(Rect("Label", row->transform(), Vector2(0, 0.45f), Vector2(kLabelSplit, 1), 16, 0, 4, 6),
                               "Label", TextAnchor::MiddleLeft);
    control->sliderValue = Label(Rect("Value", row->transform(), Vector2(0, 0), Vector2(kLabelSplit, 0.45f), 16, 6, 4, 0),
                                 "0.0", TextAnchor::MiddleLeft, kHeading, 22);
    SceneObject* sliderObject = Rect("Slider", row->transform(), Vector2(kControlStart, 0.45f), Vector2(1, 1), 12, 6, 24, 10);
    // The track remains a pointer target, so presses beside the knob still land on the slider's
    // object; the fill is painted without that, so it does not cover the track for the pointer.
    Paint(sliderObject, kTrack);
    SceneObject* area = Fill("Fill Area", sliderObject->transform());
    // With both horizontal anchors at 0 and no insets the fill has no width yet. Its rectangle is
    // handed to the slider below through SetFillRect.
    SceneObject* fill = Rect("Fill", area->transform(), Vector2(0, 0), Vector2(0, 1));
    Paint(fill, kButton, false);
    SceneObject* handleArea = Fill("Handle Slide Area", sliderObject->transform());
    // Negative insets on coinciding anchors make the knob 24 units wide, centred on its anchor,
    // and it stands out 8 units above and below the track.
    SceneObject* handle = Rect("Handle", handleArea->transform(), Vector2(0, 0), Vector2(0, 1), -12, -8, -12, -8);
    engine::Image* knob = Paint(handle, kText);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->SetTargetGraphic(knob);
    slider->SetFillRect(static_cast<RectTransform*>(fill->transform()));
    slider->SetHandleRect(static_cast<RectTransform*>(handle->transform()));
    control->slider = slider;
    control->minValue = Label(Rect("Min", row->transform(), Vector2(kControlStart, 0), Vector2(0.70f, 0.45f), 4, 4, 4, 0),
                              "0.0", TextAnchor::MiddleLeft, kMuted, 20);
    control->maxValue = Label(Rect("Max", row->transform(), Vector2(0.74f, 0), Vector2(1, 0.45f), 4, 4, 12, 0), "1.0",
                              TextAnchor::MiddleRight, kMuted, 20);
    return control;
}

// Label, then "<" item ">".
UISwitchWidget* DevCanvasTemplate::MakeSwitchWidget(Transform* parent) {
    SceneObject* row = Row("SwitchWidget", parent, 64.0f);
    auto* control = row->AddComponent<UISwitchWidget>();
    control->label = RowLabel(row);
    // Both horizontal anchors lie at the control start, so the right inset of -64 makes the button
    // 64 units wide, extending to the right of that line.
    control->leftButton = PushButton(Rect("Left", row->transform(), Vector2(kControlStart, 0), Vector2(kControlStart, 1), 0, 8, -64, 8),
                                     kButton, "<");
    // Anchored to the row's right edge, this one reaches from 64 to 12 units before it.
    control->rightButton = PushButton(Rect("Right", row->transform(), Vector2(1, 0), Vector2(1, 1), -64, 8, 12, 8), kButton, ">");
    // The insets keep the text off both buttons: 72 is 8 units past the left button's end, and 84
    // is 20 units short of the right button's start.
    control->selectedText = Label(Rect("Selected", row->transform(), Vector2(kControlStart, 0), Vector2(1, 1), 72, 4, 84, 4),
                                  "Item", TextAnchor::MiddleCenter);
    return control;
}

// Label, then a wide "ON"/"OFF" button.
UITumblerWidget* DevCanvasTemplate::MakeTumblerWidget(Transform* parent) {
    SceneObject* row = Row("TumblerWidget", parent, 64.0f);
    auto* control = row->AddComponent<UITumblerWidget>();
    control->label = RowLabel(row);
    engine::Text* caption = nullptr;
    control->button = PushButton(Rect("Button", row->transform(), Vector2(kControlStart, 0), Vector2(1, 1), 0, 8, 12, 8),
                                 kButton, UITumblerWidget::OFF, &caption);
    control->text = caption;
    return control;
}

// ---- Canvas ----------------------------------------------------------------------------------

// The whole tree; see the header.
SceneObject* DevCanvasTemplate::Build() {
    SceneObject* root = SceneObject::CreateWith<RectTransform>(NAME);
    root->SetActive(false);   // no hook runs before every part is in place
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kSortOrder);
    canvas->SetReferenceResolution(Vector2(1280.0f, 720.0f));
    canvas->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<engine::UiRaycaster>();

    // This object is only a pattern and stays inactive. DevCanvas::OnCreate copies and activates
    // it when no event system is current, so a scene that has its own does not get a second one.
    SceneObject* events = SceneObject::Create("EventSystem", root->transform());
    events->SetActive(false);
    auto* eventSystem = events->AddComponent<engine::EventSystem>();

    DraggableButton* devButton = MakeDevButton(root->transform());

    SceneObject* window = Fill("DevMenu", root->transform());
    // The menu starts closed. DevCanvas::IsDevMenuVisible reads this very flag, and
    // ChangeDevMenuVisibility flips it against the floating button's.
    window->SetActive(false);
    Paint(window, kBackdrop);
    auto* menu = window->AddComponent<::DevMenu::DevMenu>();

    SceneObject* panel = SceneObject::CreateWith<RectTransform>("Panel", window->transform());
    Paint(panel, kPanel);
    // Nothing else in this method anchors or sizes the panel. Fit is called directly because hooks
    // do not run while the root is inactive.
    panel->AddComponent<DevMenuPanelFitter>()->Fit();

    // Anchored to the panel's top edge; the bottom inset of -72 makes a strip 72 units high
    // hanging down from it.
    SceneObject* header = Rect("Header", panel->transform(), Vector2(0, 1), Vector2(1, 1), 0, -kHeaderHeight, 0, 0);
    Paint(header, kHeader, false);
    // The right inset of 170 ends the title 20 units before the close button, which begins 150
    // units from the edge.
    Label(Rect("Title", header->transform(), Vector2(0, 0), Vector2(1, 1), 24, 6, 170, 6), "<b>Developer menu</b>",
          TextAnchor::MiddleLeft, kText, 30);
    // Spans from 150 to 12 units before the header's right edge, so it is 138 wide, and 52 high
    // after the two insets of 10.
    SceneObject* close = Rect("Close", header->transform(), Vector2(1, 0), Vector2(1, 1), -150, 10, 12, 10);
    menu->buttonClose = PushButton(close, kClose, "CLOSE");
    Round(close->GetComponent<engine::Image>(), 10.0f);

    // The top inset is the header's 72 units plus a margin of 8. The 20 units on the right leave
    // room for the scrollbar track.
    SceneObject* viewport = Rect("Scroll", panel->transform(), Vector2(0, 0), Vector2(1, 1), 8, 8, 20, kHeaderHeight + 8);
    // Invisible but still a raycast target: rows let the pointer through, so this image is what a
    // drag on bare list area hits.
    Paint(viewport, Color(0.0f, 0.0f, 0.0f, 0.0f));
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    SceneObject* content = SceneObject::CreateWith<RectTransform>("Content", viewport->transform());
    auto* contentRect = static_cast<RectTransform*>(content->transform());
    contentRect->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    // With the pivot and anchors at the top, any height given to the content later extends
    // downwards and the first row keeps its place. It starts with no height at all.
    contentRect->SetPivot(Vector2(0.5f, 1.0f));
    contentRect->SetSizeDelta(Vector2(0.0f, 0.0f));
    content->AddComponent<engine::VerticalLayout>();
    scroll->SetContent(contentRect);
    // The track is 8 units wide, from 14 to 6 before the panel's edge, which leaves 6 units
    // between it and the viewport. It is also 2 units shorter than the viewport at each end.
    SceneObject* track = Rect("Scrollbar", panel->transform(), Vector2(1, 0), Vector2(1, 1), -14, 10, 6, kHeaderHeight + 10);
    Paint(track, kRow, false);
    SceneObject* handle = Fill("Handle", track->transform());
    // Neither the track nor the handle is a raycast target, so the pointer goes past both.
    Paint(handle, kMuted, false);
    scroll->SetScrollbarHandle(static_cast<RectTransform*>(handle->transform()));
    menu->widgetsParent = content->transform();

    SceneObject* templates = Rect("Templates", root->transform(), Vector2(0, 0), Vector2(1, 1));
    // The control templates are not switched off one by one; their inactive parent keeps them
    // hidden. They live inside the canvas's own tree, next to the window that refers to them.
    templates->SetActive(false);
    menu->buttonWidgetTemplate = MakeButtonWidget(templates->transform());
    menu->switchWidgetTemplate = MakeSwitchWidget(templates->transform());
    menu->colorWidgetTemplate = MakeColorWidget(templates->transform());
    menu->inputWidgetTemplate = MakeInputWidget(templates->transform());
    menu->tumblerWidgetTemplate = MakeTumblerWidget(templates->transform());
    menu->separatorWidgetTemplate = MakeSeparatorWidget(templates->transform());
    menu->sliderWidgetTemplate = MakeSliderWidget(templates->transform());

    // The three references are private to DevCanvas, which names this class a friend. They must be
    // set before the root is activated, because OnCreate uses the button and the window without a
    // null check.
    auto* devCanvas = root->AddComponent<DevCanvas>();
    devCanvas->buttonDevMenu = devButton;
    devCanvas->devMenu = menu;
    devCanvas->eventSystemTemplate = eventSystem;
    // Only the root is switched on. The event system, the window and the template holder keep
    // their own inactive flags, so the canvas appears with the floating button alone.
    root->SetActive(true);
    return root;
}

// The builder under its name.
void DevCanvasTemplate::Register() { engine::Resources::RegisterTemplate(NAME, &DevCanvasTemplate::Build); }

namespace {

// The template exists from the start of the program, like the shipped resources.
const bool registered = [] {
    // This runs during static initialisation, where the order between source files is unspecified,
    // so registration must not rely on globals of other files. It passes on the address of Build,
    // not a finished tree.
    DevCanvasTemplate::Register();
    return true;
}();

}  // namespace

}  // namespace DevMenu
