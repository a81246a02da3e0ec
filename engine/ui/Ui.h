// engine/ui/Ui.h - the whole UI kit in one include
//
// Layout:    RectTransform, Canvas (screen-space overlay, scaling), CanvasGroup, VerticalLayout,
//            ScrollView (with RectMask clipping)
// Graphics:  Graphic, Image (Sprite), RawImage, Text (Font, TextLayout), Shadow, Outline
// Controls:  Selectable, Button, Slider, Toggle, InputField, ColorPicker
// Input:     EventSystem, UiRaycaster, EventHandlers (PointerDownHandler, DragHandler, ...)
// Frame:     UiSystem (hooks, screen target), UiRenderer (the compositor), Tweens, ImmediateGui
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"
