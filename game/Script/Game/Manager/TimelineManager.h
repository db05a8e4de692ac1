// TimelineManager: the scene's cutscene timelines by name, played one at a time on a director
// (the main one unless the caller names another). Playing a new one stops the director that played
// last; the dialogue and tutorial views pause and resume it. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/anim/PlayableDirector.h"
#include "host/anim/TimelineAsset.h"

// One registered timeline: the asset under its name.
struct TimelineItem {
    std::string name;
    std::shared_ptr<Host::TimelineAsset> asset;
};

class TimelineManager : public Qor::SingletonMonoBehaviour<TimelineManager> {
public:
    // Set per scene object, before the component is created (a template's fields).
    Host::Ref<Host::PlayableDirector> mainDirector;
    std::vector<std::shared_ptr<Host::TimelineAsset>> assets;

    // Registers `assets` in order, skipping missing ones; run when the component is created.
    void InitializeTimelineAssets();
    // The first registered asset of the name, or null.
    std::shared_ptr<Host::TimelineAsset> GetTimelineAssetByName(std::string_view name);
    // Stops the director that played last, then plays the asset on `director` (null: the main one)
    // from 0. An unknown name or no director is an error line and changes nothing.
    void PlayTimeline(std::string_view name, Host::PlayableDirector* director = nullptr);
    void StopCurrentTimeline();
    // With a state check and a log line.
    void PauseTimeline();
    void ResumeTimeline();
    // Whatever the state, silently.
    void PauseCurrentTimeline();
    void ResumeCurrentTimeline();
    // Stops the main director; the name is not consulted.
    void StopTimeline(std::string_view name);
    void SetTimelineSpeed(float speed);
    void SeekTimeline(double time);
    // None without a live director or asset.
    std::optional<std::string> GetCurrentTimelineName();
    // Time over duration; 0 without a director, an asset or a duration.
    float GetTimelineProgress();
    bool IsTimelinePlaying();
    bool HasTimeline(std::string_view name);
    // Seconds; 0 for an unknown name.
    double GetTimelineDuration(std::string_view name);

    Host::PlayableDirector* CurrentPlayingDirector() const { return currentPlayingDirector.Get(); }

protected:
    void Awake() override;

private:
    std::vector<TimelineItem> timelineAssets;
    Host::Ref<Host::PlayableDirector> currentPlayingDirector;
};
