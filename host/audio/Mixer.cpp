/*
 * Mixes the voices of the latest published snapshot into interleaved stereo. Render takes a newer
 * snapshot if there is one and works through the block in chunks. RenderChunk carries each voice's
 * Run into the other table, works out gains, picks the loudest, then lets MixClip or MixStream add
 * their sound. Voices that are not picked still move on, so they come back at the right place.
 * Runs, tables and work buffers belong to the audio thread; snapshots reach it through the atomic
 * ready_.
 */
#include "host/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host {

namespace {
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSqrt2 = 1.41421356f;
constexpr int kMaxPitch = 3;

// The multiplication spreads neighbouring ids over the table. The top 9 bits stay below kTable, so
// the shift and kTable must change together.
std::size_t Slot(std::uint64_t id) {
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 55);  // 9 bits: 512 slots
}
}  // namespace

// The floor on minDistance keeps the division away from zero. With minDistance 1, maxDistance 5
// and distance 2, Linear gives (5 - 2) / (5 - 1) = 0.75 and Logarithmic 1 / 2 = 0.5.
float DistanceGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    if (distance > hi) return 0.0f;
    if (distance <= lo) return 1.0f;
    if (mode == AudioRolloffMode::Linear) return hi > lo ? (hi - distance) / (hi - lo) : 0.0f;
    return lo / distance;
}

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    // Enough source frames for a chunk at the highest pitch from the slowest clip, with margin.
    scratch_.resize(static_cast<std::size_t>(kChunk) * kMaxPitch * 4 * 2 + 64);
    // Reserved up front for kMaxTracked voices, so filling these during a render does not
    // allocate.
    picks_.reserve(kMaxTracked);
    gains_.reserve(kMaxTracked * 2);
    heardFlags_.reserve(kMaxTracked);
    for (auto& s : slots_) s.voices.reserve(kMaxTracked);
}

void Mixer::Publish() {
    // Swaps the filled slot for the one in ready_; & 3 strips kFresh. At the start back_ 0 goes in
    // as 4 and slot 2 comes back. A snapshot the audio thread never took returns here to be
    // overwritten, so the newest wins.
    back_ = ready_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3;
}

// Linear probing: a free slot ends the search. At most 256 of the 512 slots are filled, so there
// is one. Id 0 would match a free slot, which is why the callers rule it out first.
int Mixer::Index(std::uint64_t id) const {
    const Table& t = tables_[table_];
    for (std::size_t i = Slot(id), n = 0; n < kTable; i = (i + 1) % kTable, ++n) {
        if (t[i].id == id) return static_cast<int>(i);
        if (t[i].id == 0) return -1;
    }
    return -1;
}

const Mixer::Run* Mixer::Find(std::uint64_t id) const {
    const int i = Index(id);
    return i < 0 ? nullptr : &tables_[table_][static_cast<std::size_t>(i)];
}

double Mixer::Position(std::uint64_t id) const {
    const Run* r = id ? Find(id) : nullptr;
    if (!r) return -1.0;
    const MixSnapshot& s = slots_[front_];
    for (const VoiceState& v : s.voices)
        if (v.id == id) {
            const int rate = v.stream ? v.stream->frequency() : v.clip ? v.clip->frequency : 0;
            return rate > 0 ? r->cursor / rate : 0.0;
        }
    return -1.0;
}

bool Mixer::Finished(std::uint64_t id) const {
    const Run* r = id ? Find(id) : nullptr;
    return r && r->finished;
}

// The run of `v` in the new table, carried over from the old one when it played before.
Mixer::Run& Mixer::Track(const VoiceState& v) {
    // Find still reads the old table here, because RenderChunk flips table_ only after the last
    // Track.
    Table& now = tables_[table_ ^ 1];
    std::size_t i = Slot(v.id);
    while (now[i].id != 0 && now[i].id != v.id) i = (i + 1) % kTable;
    Run& r = now[i];
    if (r.id == v.id) return r;  // the same id twice in one snapshot: they share a place
    if (const Run* old = Find(v.id))
        r = *old;
    else
        r = Run{v.id};
    return r;
}

void Mixer::Render(float* out, int frames) {
    if (int ready = ready_.load(std::memory_order_acquire); ready & kFresh)
        front_ = ready_.exchange(front_, std::memory_order_acq_rel) & 3;
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        RenderChunk(out, n);
        out += static_cast<std::ptrdiff_t>(n) * 2;
        frames -= n;
    }
    blocks_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::RenderChunk(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    const MixSnapshot& s = slots_[front_];
    const ListenerState& l = s.listener;
    const int count = std::min(static_cast<int>(s.voices.size()), kMaxTracked);

    // Every voice's place, carried into the other table; voices no longer there are forgotten.
    Table& next = tables_[table_ ^ 1];
    // Clearing the ids is enough, since Track overwrites the whole run when it claims a slot.
    for (Run& r : next) r.id = 0;
    for (int i = 0; i < count; ++i)
        if (s.voices[static_cast<std::size_t>(i)].id != 0) Track(s.voices[static_cast<std::size_t>(i)]);
    table_ ^= 1;

    const bool holding = l.paused || l.suspended;
    gains_.assign(static_cast<std::size_t>(count) * 2, 0.0f);
    picks_.clear();
    for (int i = 0; i < count; ++i) {
        const VoiceState& v = s.voices[static_cast<std::size_t>(i)];
        if (v.id == 0 || v.paused || holding) continue;
        const Vector3 to = v.position - l.position;
        const float blend = std::clamp(v.spatialBlend, 0.0f, 1.0f);
        float gain = std::max(v.volume, 0.0f) * std::max(l.volume, 0.0f);
        float pan = std::clamp(v.panStereo, -1.0f, 1.0f);
        if (blend > 0.0f) {
            const float distance = to.Magnitude();
            // Blend scales the distance loss: a distance gain of 0.5 at blend 0.5 gives 1 + (0.5 -
            // 1) * 0.5 = 0.75.
            gain *= 1.0f + (DistanceGain(v.rolloff, v.minDistance, v.maxDistance, distance) - 1.0f) * blend;
            // The cosine of the angle to the listener's right: 1 is right, -1 left, 0 straight
            // ahead or behind. A source on top of the listener counts as centred, which avoids
            // dividing by zero.
            const float side = distance > 1e-4f ? Vector3::Dot(to / distance, l.right.Normalized()) : 0.0f;
            pan += (side - pan) * blend;
        }
        // Equal power across the field, full on both sides at the centre.
        const float angle = (pan + 1.0f) * kQuarterPi;
        gains_[static_cast<std::size_t>(i) * 2] = gain * std::min(1.0f, kSqrt2 * std::cos(angle));
        gains_[static_cast<std::size_t>(i) * 2 + 1] = gain * std::min(1.0f, kSqrt2 * std::sin(angle));
        picks_.push_back(
            {std::max(gains_[static_cast<std::size_t>(i) * 2], gains_[static_cast<std::size_t>(i) * 2 + 1]), i});
    }
    // The loudest are heard; ties go to the voice listed first.
    heardFlags_.assign(static_cast<std::size_t>(count), 0);
    auto louder = [](const Pick& a, const Pick& b) {
        return a.loudness != b.loudness ? a.loudness > b.loudness : a.index < b.index;
    };
    // Only who is among the first kMaxVoices matters, not their order, so a partition does instead
    // of a full sort.
    if (static_cast<int>(picks_.size()) > kMaxVoices)
        std::nth_element(picks_.begin(), picks_.begin() + kMaxVoices, picks_.end(), louder);
    int heard = 0;
    for (std::size_t k = 0; k < picks_.size(); ++k)
        if (k < static_cast<std::size_t>(kMaxVoices) && picks_[k].loudness > 0.0f) {
            heardFlags_[static_cast<std::size_t>(picks_[k].index)] = 1;
            ++heard;
        }

    for (int i = 0; i < count; ++i) {
        const VoiceState& v = s.voices[static_cast<std::size_t>(i)];
        if (v.id == 0) continue;
        Run& r = tables_[table_][static_cast<std::size_t>(Index(v.id))];
        if (!r.started || r.seek != v.seek) {
            const bool restart = r.started;
            r.started = true;
            r.seek = v.seek;
            r.finished = false;
            const int rate = v.stream ? v.stream->frequency() : v.clip ? v.clip->frequency : 0;
            r.cursor = std::max(0.0, v.time) * rate;
            // A stream pulls its first two frames before the first one plays.
            r.frac = 2.0;
            r.prev[0] = r.prev[1] = r.next[0] = r.next[1] = 0.0f;
            // A new voice at time 0 reads its stream from where it stands, so one that cannot seek
            // still plays.
            if (v.stream && (restart || v.time > 0.0)) v.stream->Seek(static_cast<long long>(r.cursor));
            // A voice starts at its level rather than fading in.
            r.gainL = gains_[static_cast<std::size_t>(i) * 2];
            r.gainR = gains_[static_cast<std::size_t>(i) * 2 + 1];
        }
        // Checked after the start above, so a paused voice still takes a new seek and Position
        // reports it.
        if (v.paused || holding || r.finished) continue;
        const bool audible = heardFlags_[static_cast<std::size_t>(i)] != 0;
        const float gl = audible ? gains_[static_cast<std::size_t>(i) * 2] : 0.0f;
        const float gr = audible ? gains_[static_cast<std::size_t>(i) * 2 + 1] : 0.0f;
        if (v.stream)
            MixStream(v, r, out, frames, gl, gr, audible);
        else if (v.clip && v.clip->frames > 0 && !v.clip->samples.empty())
            MixClip(v, r, out, frames, gl, gr, audible);
    }
    heard_.store(heard, std::memory_order_relaxed);
    silenced_.store(static_cast<int>(picks_.size()) - heard, std::memory_order_relaxed);
}

void Mixer::MixClip(const VoiceState& v, Run& r, float* out, int frames, float gl, float gr, bool audible) {
    const ClipData& c = *v.clip;
    // Source frames per output frame: a 24000 Hz clip at pitch 3 mixed at 48000 Hz moves 1.5.
    const double step = std::min(std::abs(static_cast<double>(v.pitch)), double{kMaxPitch}) * c.frequency / sampleRate_;
    const double length = static_cast<double>(c.frames);
    if (r.cursor >= length) {
        // Started at (or past) its end.
        if (!v.loop) {
            r.finished = true;
            return;
        }
        r.cursor = std::fmod(r.cursor, length);
    }
    if (!audible) {
        // Heard by nobody: the place moves on all the same.
        r.cursor += step * frames;
        if (r.cursor >= length) {
            if (v.loop)
                r.cursor = std::fmod(r.cursor, length);
            else
                r.finished = true;
        }
        // From zero, the voice ramps up over one chunk when it is heard again.
        r.gainL = r.gainR = 0.0f;
        return;
    }
    const float* data = c.samples.data();
    const int ch = c.channels;
    const std::int64_t last = c.frames - 1;
    // The gains move evenly from the last chunk's level to the new one, so a change of volume or
    // pan makes no jump.
    const float dl = (gl - r.gainL) / static_cast<float>(frames), dr = (gr - r.gainR) / static_cast<float>(frames);
    float l = r.gainL, rr = r.gainR;
    double pos = r.cursor;
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<std::int64_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i));
        // The frame to blend with: at pos 2.25 the sound is 0.75 of frame 2 and 0.25 of frame 3.
        // At the last frame a loop blends into frame 0, and -1 lets a single play fade to silence.
        const std::int64_t j = i < last ? i + 1 : (v.loop ? 0 : -1);
        const float* a = data + i * ch;
        float s0 = a[0], s1 = ch > 1 ? a[1] : a[0];
        if (j >= 0) {
            const float* b = data + j * ch;
            s0 += (b[0] - s0) * t;
            s1 += ((ch > 1 ? b[1] : b[0]) - s1) * t;
        } else {
            s0 -= s0 * t;
            s1 -= s1 * t;
        }
        l += dl;
        rr += dr;
        out[f * 2] += s0 * l;
        out[f * 2 + 1] += s1 * rr;
        pos += step;
        if (pos >= length) {
            if (!v.loop) {
                r.finished = true;
                break;
            }
            pos = std::fmod(pos, length);
        }
    }
    r.cursor = pos;
    r.gainL = gl;
    r.gainR = gr;
}

void Mixer::MixStream(const VoiceState& v, Run& r, float* out, int frames, float gl, float gr, bool audible) {
    SampleStream& stream = *v.stream;
    const int ch = std::clamp(stream.channels(), 1, 2);
    const double step = std::min(std::abs(static_cast<double>(v.pitch)), double{kMaxPitch}) *
                        std::max(stream.frequency(), 1) / sampleRate_;
    // The source frames this chunk moves onto, read at once (the last output frame pulls no more
    // than it needs: what a stream gave cannot be given back).
    const double end = r.frac + step * (frames - 1);
    // With step 1 and 4 output frames, a new voice has frac 2, so end is 5 and 5 frames are read;
    // that leaves frac at 1, and the next chunk reads 4. The cap keeps stereo frames inside
    // scratch_.
    const int wanted = std::min(static_cast<int>(end), static_cast<int>(scratch_.size() / 2));
    int got = 0;
    while (got < wanted) {
        const int n = stream.Read(scratch_.data() + static_cast<std::ptrdiff_t>(got) * ch, wanted - got);
        got += n;
        if (n > 0) continue;
        if (stream.Ended() && v.loop && stream.Seek(0)) {
            // One frame must come after the rewind; otherwise an empty looping stream would keep
            // this loop going forever.
            if (stream.Read(scratch_.data() + static_cast<std::ptrdiff_t>(got) * ch, 1) == 0) break;
            ++got;
            continue;
        }
        break;
    }
    // Frames the stream did not have yet (a feed running behind) play as silence.
    std::fill(scratch_.begin() + static_cast<std::ptrdiff_t>(got) * ch,
              scratch_.begin() + static_cast<std::ptrdiff_t>(wanted) * ch, 0.0f);
    // A chunk that still got the last frames plays them; the end is marked in a later one.
    if (got == 0 && stream.Ended() && !v.loop) r.finished = true;

    const float dl = (gl - r.gainL) / static_cast<float>(frames), dr = (gr - r.gainR) / static_cast<float>(frames);
    float l = r.gainL, rr = r.gainR;
    int used = 0;
    double frac = r.frac;
    for (int f = 0; f < frames; ++f) {
        while (frac >= 1.0 && used < wanted) {
            r.prev[0] = r.next[0];
            r.prev[1] = r.next[1];
            const float* s = scratch_.data() + static_cast<std::ptrdiff_t>(used) * ch;
            r.next[0] = s[0];
            r.next[1] = ch > 1 ? s[1] : s[0];
            ++used;
            frac -= 1.0;
        }
        // Once the frames read are used up, frac may stay above 1; the cap then holds the newest
        // frame instead of running past it.
        const float t = static_cast<float>(std::min(frac, 1.0));
        l += dl;
        rr += dr;
        if (audible) {
            out[f * 2] += (r.prev[0] + (r.next[0] - r.prev[0]) * t) * l;
            out[f * 2 + 1] += (r.prev[1] + (r.next[1] - r.prev[1]) * t) * rr;
        }
        frac += step;
    }
    r.frac = frac;
    r.cursor += used;
    r.gainL = gl;
    r.gainR = gr;
}

}  // namespace Host
