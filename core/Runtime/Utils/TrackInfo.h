// TrackInfo: a movement track asset: a route curve maps normalised time to progress and three axis
// curves bend the straight line from start to end; per-key random offsets give jittered copies so
// that many followers of one track do not move in lock step. Main thread (uses the host's Random).
#pragma once

#include <vector>

#include "host/anim/AnimationCurve.h"
#include "host/assets/DataAsset.h"
#include "host/base/Vector3.h"
#include "host/reflect/TypeRegistration.h"

class TrackInfo : public Host::DataAsset {
public:
    TrackInfo();
    // Copies the source's duration and the key frames of its axis curves; the route curve and the
    // random settings keep their defaults.
    explicit TrackInfo(const TrackInfo& source);
    TrackInfo& operator=(const TrackInfo&) = delete;

    Host::AnimationCurve RouteCurve;
    Host::AnimationCurve XMoveCurve;
    Host::AnimationCurve YMoveCurve;
    Host::AnimationCurve ZMoveCurve;

    bool randomOffsetX = false;
    bool randomOffsetY = false;
    bool randomOffsetZ = false;
    // Entry i is the largest random change of key i's value on that axis.
    std::vector<float> frameRandomOffsetX;
    std::vector<float> frameRandomOffsetY;
    std::vector<float> frameRandomOffsetZ;

    Host::AnimationCurve xMoveCurveWithOffset;
    Host::AnimationCurve yMoveCurveWithOffset;
    Host::AnimationCurve zMoveCurveWithOffset;

    float TrackTime = 1.0f;

    // A copy of curve whose key values are moved by up to ±frameOffset[i]; the list is padded with
    // zeros (kept) up to one entry per key. An empty list gives an unchanged copy.
    static Host::AnimationCurve AddRandomOffsetToKeyFrame(const Host::AnimationCurve& curve,
                                                          std::vector<float>& frameOffset);
    // Re-jitters curveWithOffset from curve when the list holds an entry; otherwise leaves it.
    static void UpdateMoveCurveWithOffset(const Host::AnimationCurve& curve, Host::AnimationCurve& curveWithOffset,
                                          std::vector<float>& frameOffset);
    void UpdateXMoveCurveWithOffset();
    void UpdateYMoveCurveWithOffset();
    void UpdateZMoveCurveWithOffset();
    void UpdateMoveCurvesWithOffset();

    // A new track with this route and duration whose axis curves are jittered copies of these.
    std::shared_ptr<TrackInfo> GetRandomTrack();

    // The axis offsets at the progress the route gives for timePercent (both clamped to 0..1).
    Host::Vector3 Evaluate(float timePercent) const;
    Host::Vector3 Evaluate(float timePercent, const Host::Vector3& start, const Host::Vector3& end) const;
    // With randomOffset, draws new offsets first and uses the jittered curve of each flagged axis.
    Host::Vector3 Evaluate(float timePercent, const Host::Vector3& start, const Host::Vector3& end, bool randomOffset);

private:
    float Progress(float timePercent) const;
    // The axis curves at a progress the route gave.
    Host::Vector3 OffsetAt(float progress) const;
    void BuildCurvesWithOffset();

    HOST_REFLECTED;
};
