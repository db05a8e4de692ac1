/*
 * Turns a normalised time into a position: the route curve maps the time to a progress, and that
 * one progress drives both the blend from start to end and the three axis curves. Each axis has a
 * plain curve, which holds the authored shape, and a jittered twin derived from it. Twins are
 * drawn afresh from the plain curve, so repeated redraws do not add up and drift away. The
 * Evaluate overload with a random flag is the one that samples the twins, and it rewrites them
 * first, which is why it is not const.
 */
#include "core/Runtime/Utils/TrackInfo.h"

#include <algorithm>

#include "host/effects/Random.h"

// The jittered twins are not registered as fields; the AfterLoad hook names the method that
// derives them from the registered curves and lists.
const Host::TypeRegistration TrackInfo::reflection_ =
    Host::RegisterType<TrackInfo>("TrackInfo")
        .Base<Host::DataAsset>()
        .Field("RouteCurve", &TrackInfo::RouteCurve)
        .Field("XMoveCurve", &TrackInfo::XMoveCurve)
        .Field("YMoveCurve", &TrackInfo::YMoveCurve)
        .Field("ZMoveCurve", &TrackInfo::ZMoveCurve)
        .Field("randomOffsetX", &TrackInfo::randomOffsetX)
        .Field("randomOffsetY", &TrackInfo::randomOffsetY)
        .Field("randomOffsetZ", &TrackInfo::randomOffsetZ)
        .Field("frameRandomOffsetX", &TrackInfo::frameRandomOffsetX)
        .Field("frameRandomOffsetY", &TrackInfo::frameRandomOffsetY)
        .Field("frameRandomOffsetZ", &TrackInfo::frameRandomOffsetZ)
        .Field("TrackTime", &TrackInfo::TrackTime)
        .AfterLoad(&TrackInfo::BuildCurvesWithOffset);

// The route runs from 0 to 1 while the axis curves begin and end at 0, so a fresh track is an
// eased straight line.
TrackInfo::TrackInfo()
    : RouteCurve(Host::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)),
      XMoveCurve(Host::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 0.0f)),
      YMoveCurve(Host::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 0.0f)),
      ZMoveCurve(Host::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 0.0f)) {
    BuildCurvesWithOffset();
}

// Delegating first leaves the random lists empty, so the rebuild at the end gives twins equal to
// the copied curves. Without that rebuild they would still hold the default curves made by the
// delegated constructor.
TrackInfo::TrackInfo(const TrackInfo& source) : TrackInfo() {
    TrackTime = source.TrackTime;
    XMoveCurve = Host::AnimationCurve(source.XMoveCurve.keys());
    YMoveCurve = Host::AnimationCurve(source.YMoveCurve.keys());
    ZMoveCurve = Host::AnimationCurve(source.ZMoveCurve.keys());
    BuildCurvesWithOffset();
}

void TrackInfo::BuildCurvesWithOffset() {
    xMoveCurveWithOffset = AddRandomOffsetToKeyFrame(XMoveCurve, frameRandomOffsetX);
    yMoveCurveWithOffset = AddRandomOffsetToKeyFrame(YMoveCurve, frameRandomOffsetY);
    zMoveCurveWithOffset = AddRandomOffsetToKeyFrame(ZMoveCurve, frameRandomOffsetZ);
}

// Works on a copy of the keys, so the given curve stays as it is. A key of value 2 with an offset
// entry of 0.5 lands between 1.5 and 2.5; key times are untouched.
Host::AnimationCurve TrackInfo::AddRandomOffsetToKeyFrame(const Host::AnimationCurve& curve,
                                                          std::vector<float>& frameOffset) {
    std::vector<Host::Keyframe> keys = curve.keys();
    if (!frameOffset.empty()) {
        // Grows the caller's own list so that the loop can index it by key: {0.5} with three keys
        // becomes {0.5, 0, 0}. Entries beyond the last key are ignored.
        if (frameOffset.size() < keys.size()) frameOffset.resize(keys.size(), 0.0f);
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i].value += Host::Random::Range(-frameOffset[i], frameOffset[i]);
    }
    return Host::AnimationCurve(std::move(keys));
}

// With an empty list the twin stays as it was last built, so keys changed on the plain curve since
// then do not reach it through this call.
void TrackInfo::UpdateMoveCurveWithOffset(const Host::AnimationCurve& curve, Host::AnimationCurve& curveWithOffset,
                                          std::vector<float>& frameOffset) {
    // A curve without keys stands for a jittered copy that was never built.
    if (curveWithOffset.length() == 0 || frameOffset.empty()) return;
    curveWithOffset.SetKeys(AddRandomOffsetToKeyFrame(curve, frameOffset).keys());
}

void TrackInfo::UpdateXMoveCurveWithOffset() {
    UpdateMoveCurveWithOffset(XMoveCurve, xMoveCurveWithOffset, frameRandomOffsetX);
}
void TrackInfo::UpdateYMoveCurveWithOffset() {
    UpdateMoveCurveWithOffset(YMoveCurve, yMoveCurveWithOffset, frameRandomOffsetY);
}
void TrackInfo::UpdateZMoveCurveWithOffset() {
    UpdateMoveCurveWithOffset(ZMoveCurve, zMoveCurveWithOffset, frameRandomOffsetZ);
}

void TrackInfo::UpdateMoveCurvesWithOffset() {
    UpdateXMoveCurveWithOffset();
    UpdateYMoveCurveWithOffset();
    UpdateZMoveCurveWithOffset();
}

// The jitter is baked into the new track's plain curves. Its own lists are empty and its flags
// false, so it follows the same path on each evaluation, even when asked for random offsets.
std::shared_ptr<TrackInfo> TrackInfo::GetRandomTrack() {
    auto track = std::make_shared<TrackInfo>();
    track->RouteCurve = RouteCurve;
    track->XMoveCurve = AddRandomOffsetToKeyFrame(XMoveCurve, frameRandomOffsetX);
    track->YMoveCurve = AddRandomOffsetToKeyFrame(YMoveCurve, frameRandomOffsetY);
    track->ZMoveCurve = AddRandomOffsetToKeyFrame(ZMoveCurve, frameRandomOffsetZ);
    track->TrackTime = TrackTime;
    track->BuildCurvesWithOffset();
    return track;
}

// The outer clamp matters when the route curve overshoots: a route value of 1.2 gives 1, so the
// blend does not run past the end point.
float TrackInfo::Progress(float timePercent) const {
    return std::clamp(RouteCurve.Evaluate(std::clamp(timePercent, 0.0f, 1.0f)), 0.0f, 1.0f);
}

Host::Vector3 TrackInfo::OffsetAt(float progress) const {
    return {XMoveCurve.Evaluate(progress), YMoveCurve.Evaluate(progress), ZMoveCurve.Evaluate(progress)};
}

Host::Vector3 TrackInfo::Evaluate(float timePercent) const {
    return OffsetAt(Progress(timePercent));
}

// With start x 0, end x 10, progress 0.5 and an x curve value of 2 there, x becomes 0 + 10 * 0.5 +
// 2 = 7.
Host::Vector3 TrackInfo::Evaluate(float timePercent, const Host::Vector3& start, const Host::Vector3& end) const {
    const float r = Progress(timePercent);
    return start + (end - start) * r + OffsetAt(r);
}

Host::Vector3 TrackInfo::Evaluate(float timePercent, const Host::Vector3& start, const Host::Vector3& end,
                                  bool randomOffset) {
    if (!randomOffset) return Evaluate(timePercent, start, end);
    // Redraws on each call, so two calls with the same time can give different positions. Axes
    // with a filled list are redrawn whether flagged or not; the flags below just choose which
    // curve is sampled.
    UpdateMoveCurvesWithOffset();
    const float r = Progress(timePercent);
    const Host::Vector3 offset{(randomOffsetX ? xMoveCurveWithOffset : XMoveCurve).Evaluate(r),
                               (randomOffsetY ? yMoveCurveWithOffset : YMoveCurve).Evaluate(r),
                               (randomOffsetZ ? zMoveCurveWithOffset : ZMoveCurve).Evaluate(r)};
    return start + (end - start) * r + offset;
}
