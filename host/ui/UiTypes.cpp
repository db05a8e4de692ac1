// The UI's types in the registry, so that scene files and templates can name them, and the
// rectangle of a UI object's transform ("rect" in a scene file's "transform" node). They are all
// here, not beside each type, because a static library links a source file only when something in
// it is used: the registry calls RegisterUiTypes, and with it every registration below runs.
#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/reflect/TransformExtension.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/OnScreenJoystick.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Selectable.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/VerticalLayoutGroup.h"

namespace Host {

// The quoted text is the name scene files and templates use, so renaming it breaks those that
// carry the old one, while the C++ member behind it may be renamed freely. The initializer of a
// static member is in the scope of its class, which lets it take the address of a private field.
const TypeRegistration Canvas::reflection_ = RegisterType<Canvas>("Host.Canvas")
                                                 .Base<Behaviour>()
                                                 .Module("Host")
                                                 .Field("renderMode", &Canvas::renderMode_)
                                                 .Field("worldCamera", &Canvas::worldCamera_)
                                                 .Field("planeDistance", &Canvas::planeDistance_)
                                                 .Field("sortingOrder", &Canvas::sortingOrder_)
                                                 .Field("overrideSorting", &Canvas::overrideSorting_);

// matchWidthOrHeight blends the ratio of screen to reference width with that of the heights: 2000
// by 500 against 500 by 250 gives 4 and 2, and a match of 0.5 scales by 2^1.5, about 2.83.
const TypeRegistration CanvasScaler::reflection_ =
    RegisterType<CanvasScaler>("Host.CanvasScaler")
        .Base<Behaviour>()
        .Module("Host")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_);

// Groups combine down the hierarchy: alphas multiply, so 0.5 over 0.4 leaves 0.2, and one group
// with interactable or blocksRaycasts off switches that off beneath it. ignoreParentGroups shuts
// out the groups above the one that sets it.
const TypeRegistration CanvasGroup::reflection_ = RegisterType<CanvasGroup>("Host.CanvasGroup")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("alpha", &CanvasGroup::alpha_)
                                                      .Field("interactable", &CanvasGroup::interactable_)
                                                      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
                                                      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);

// Initializers in one source file run from top to bottom, so Graphic is registered before Image,
// RawImage and Text, which name it as their base. Keep a base above the types derived from it.
const TypeRegistration Graphic::reflection_ = RegisterType<Graphic>("Host.Graphic")
                                                  .Base<Behaviour>()
                                                  .Module("Host")
                                                  .Field("color", &Graphic::color_)
                                                  .Field("raycastTarget", &Graphic::raycastTarget_);

const TypeRegistration Image::reflection_ = RegisterType<Image>("Host.Image")
                                                .Base<Graphic>()
                                                .Module("Host")
                                                .Field("sprite", &Image::sprite_)
                                                .Field("type", &Image::type_)
                                                .Field("fillMethod", &Image::fillMethod_)
                                                .Field("fillAmount", &Image::fillAmount_)
                                                .Field("preserveAspect", &Image::preserveAspect_);

const TypeRegistration RawImage::reflection_ =
    RegisterType<RawImage>("Host.RawImage").Base<Graphic>().Module("Host").Field("texture", &RawImage::texture_);

const TypeRegistration Text::reflection_ = RegisterType<Text>("Host.Text")
                                               .Base<Graphic>()
                                               .Module("Host")
                                               .Field("text", &Text::text_)
                                               .Field("fontSize", &Text::fontSize_)
                                               .Field("fontStyle", &Text::fontStyle_)
                                               .Field("alignment", &Text::alignment_)
                                               .Field("lineSpacing", &Text::lineSpacing_)
                                               .Field("supportRichText", &Text::supportRichText_)
                                               .Field("horizontalOverflow", &Text::horizontalOverflow_)
                                               .Field("verticalOverflow", &Text::verticalOverflow_);

const TypeRegistration GraphicRaycaster::reflection_ =
    RegisterType<GraphicRaycaster>("Host.GraphicRaycaster")
        .Base<Behaviour>()
        .Module("Host")
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics_);

const TypeRegistration EventSystem::reflection_ = RegisterType<EventSystem>("Host.EventSystem")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_);

// Stands above Button and Slider, which build on it; interactable is registered here once for
// both.
const TypeRegistration Selectable::reflection_ = RegisterType<Selectable>("Host.Selectable")
                                                     .Base<Behaviour>()
                                                     .Module("Host")
                                                     .Field("interactable", &Selectable::interactable_);

const TypeRegistration Button::reflection_ =
    RegisterType<Button>("Host.Button").Base<Selectable>().Module("Host").Field("onClick", &Button::onClick_);

const TypeRegistration Slider::reflection_ = RegisterType<Slider>("Host.Slider")
                                                 .Base<Selectable>()
                                                 .Module("Host")
                                                 .Field("minValue", &Slider::minValue_)
                                                 .Field("maxValue", &Slider::maxValue_)
                                                 .Field("wholeNumbers", &Slider::wholeNumbers_)
                                                 .Field("direction", &Slider::direction_)
                                                 .Field("value", &Slider::value_)
                                                 .Field("fillRect", &Slider::fillRect_)
                                                 .Field("handleRect", &Slider::handleRect_);

// Holds the fields the two layout groups share, and is registered under a name of its own so that
// both can refer to it as their base.
const TypeRegistration HorizontalOrVerticalLayoutGroup::reflection_ =
    RegisterType<HorizontalOrVerticalLayoutGroup>("Host.HorizontalOrVerticalLayoutGroup")
        .Base<Behaviour>()
        .Module("Host")
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment_);
const TypeRegistration HorizontalLayoutGroup::reflection_ =
    RegisterType<HorizontalLayoutGroup>("Host.HorizontalLayoutGroup")
        .Base<HorizontalOrVerticalLayoutGroup>()
        .Module("Host");
// Registers no fields of its own: spacing and childAlignment are on the base, and the class
// differs from it in the 1 its constructor passes.
const TypeRegistration VerticalLayoutGroup::reflection_ = RegisterType<VerticalLayoutGroup>("Host.VerticalLayoutGroup")
                                                              .Base<HorizontalOrVerticalLayoutGroup>()
                                                              .Module("Host");

namespace {
// Names of enums nested in a class carry that class, as Host.Slider.Direction does; those declared
// straight in Host, such as RenderMode, do not. The constants are not read again: they exist for
// the registration their initializers perform.
const EnumRegistration kSliderDirection = RegisterEnum<Slider::Direction>("Host.Slider.Direction");
const EnumRegistration kRenderMode = RegisterEnum<RenderMode>("Host.RenderMode");

const EnumRegistration kScaleMode = RegisterEnum<CanvasScaler::ScaleMode>("Host.CanvasScaler.ScaleMode");

const EnumRegistration kType = RegisterEnum<Image::Type>("Host.Image.Type");

const EnumRegistration kFillMethod = RegisterEnum<Image::FillMethod>("Host.Image.FillMethod");

const EnumRegistration kFontStyle = RegisterEnum<FontStyle>("Host.FontStyle");

const EnumRegistration kAnchor = RegisterEnum<TextAnchor>("Host.TextAnchor");

const EnumRegistration kHorizontal = RegisterEnum<HorizontalWrapMode>("Host.HorizontalWrapMode");

const EnumRegistration kVertical = RegisterEnum<VerticalWrapMode>("Host.VerticalWrapMode");

// Registers no fields, because the rectangle's values go through ReadRect and WriteRect instead,
// under the "rect" key set up below.
const TypeRegistration kRectTransform =
    RegisterType<RectTransform>("Host.RectTransform").Base<Transform>().Module("Host");

// The rectangle fields of a UI object's transform, read after its position, which they keep.
void ReadRect(GameObject& go, const nlohmann::json& r, const std::string& where) {
    // Added before `r` is checked, so an object whose rect node is malformed still gets a
    // RectTransform, with the values it was created with.
    RectTransform& rt = *go.AddComponent<RectTransform>();
    if (!r.is_object()) {
        Log::Warning("Transform rect of " + where + " is not an object");
        return;
    }
    // Taken before the setters run and put back after them, so that whatever changing anchors,
    // pivot or size does to the local position, the one read earlier stands.
    const Vector3 position = rt.localPosition();
    // Each starts from the rectangle's present value, so a field the read leaves alone is written
    // back unchanged.
    Vector2 anchorMin = rt.anchorMin(), anchorMax = rt.anchorMax(), pivot = rt.pivot(), size = rt.sizeDelta();
    ReadTransformField(r, "anchorMin", anchorMin, where);
    ReadTransformField(r, "anchorMax", anchorMax, where);
    ReadTransformField(r, "pivot", pivot, where);
    ReadTransformField(r, "sizeDelta", size, where);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetLocalPosition(position);
    // Comes last, once anchors, pivot and size are in place, so that it overrides the position
    // just restored. The test for the key matters: `anchored` starts as a default Vector2, not the
    // current value, and setting that for a node without the key would discard the position.
    if (r.contains("anchoredPosition")) {
        Vector2 anchored;
        ReadTransformField(r, "anchoredPosition", anchored, where);
        rt.SetAnchoredPosition(anchored);
    }
}

// Writes the five keys ReadRect looks for. anchoredPosition is among them, so a node written here
// takes its place from that when read back, not from the saved local position.
void WriteRect(const Transform& t, nlohmann::json& r, SerialContext& ctx) {
    // The cast is unchecked: `t` has to be a RectTransform, the type this function is registered
    // under.
    const auto& rt = static_cast<const RectTransform&>(t);
    // Indexing with a missing key inserts it, and a null `r` becomes an object; another kind of
    // value makes nlohmann throw.
    Detail::WriteValue(rt.anchorMin(), r["anchorMin"], ctx);
    Detail::WriteValue(rt.anchorMax(), r["anchorMax"], ctx);
    Detail::WriteValue(rt.pivot(), r["pivot"], ctx);
    Detail::WriteValue(rt.sizeDelta(), r["sizeDelta"], ctx);
    Detail::WriteValue(rt.anchoredPosition(), r["anchoredPosition"], ctx);
}

// The initializer does the work, tying both functions to RectTransform and to the "rect" key; the
// reference itself is not used again.
const TransformExtension& kRect =
    TypeRegistry::AddTransformExtension(typeid(RectTransform), {"rect", ReadRect, WriteRect});

}  // namespace

// Stands outside the unnamed namespace, since a static member has to be defined in a namespace
// that encloses its class.
const TypeRegistration OnScreenJoystick::reflection_ = RegisterType<OnScreenJoystick>("Host.OnScreenJoystick")
                                                           .Base<Behaviour>()
                                                           .Module("Host")
                                                           .Field("movementRange", &OnScreenJoystick::movementRange_);

namespace Detail {
// Empty because being called is enough: the call makes the linker take in this source file. The
// definition has to stay beside the registrations; moved to another file, it would no longer bring
// them along.
void RegisterUiTypes() {}
}  // namespace Detail

}  // namespace Host
