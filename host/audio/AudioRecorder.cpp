/*
 * Keeps the list of records and the recording switch in one state per running host; the readers
 * fall back to an empty list or false when there is none.
 */
#include "host/audio/AudioRecorder.h"

#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
// The records of the running host (none once it quits).
struct State {
    explicit State(EngineContext&) {}
    std::vector<AudioRecord> list;
    bool recording = false;
};
EngineLocal<State> g_records;
}  // namespace

const std::vector<AudioRecord>& AudioRecorder::Records() {
    // Static, so the returned reference stays valid when no host state exists.
    static const std::vector<AudioRecord> none;
    const auto* r = g_records.Peek();
    return r ? r->list : none;
}
void AudioRecorder::Clear() {
    if (auto* r = g_records.Peek()) r->list.clear();
}
void AudioRecorder::SetRecording(bool on) {
    if (auto* r = g_records.Get()) r->recording = on;
}
bool AudioRecorder::Recording() {
    const auto* r = g_records.Peek();
    return r && r->recording;
}
void AudioRecorder::Add(AudioRecord record) {
    // Records that arrive while recording is off are dropped, not kept for later.
    if (auto* r = g_records.Get(); r && r->recording) r->list.push_back(std::move(record));
}

}  // namespace Host
