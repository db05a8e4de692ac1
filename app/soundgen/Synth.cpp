/*
 * Builds a sound by adding layers into one buffer of samples and then scaling the whole to a peak.
 * A clip's layers are read straight from its description, while a music loop turns each note of
 * its rows into a layer description and sends it down the same path, with wrapping on. One noise
 * source, seeded from the name, runs through all the layers of a render, so the result is
 * repeatable but the order of noise layers matters.
 */
#include "app/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace Brask::SoundGen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// A repeatable noise source, seeded from the clip's name.
struct Noise {
    std::uint32_t state;
    explicit Noise(const std::string& seed) : state(2166136261u) {
        // An FNV-1a hash of the name. Zero is replaced because the shifts and XORs in Next would
        // never leave it.
        for (unsigned char c : seed) state = (state ^ c) * 16777619u;
        if (state == 0) state = 1;
    }
    // A xorshift step; the 32-bit state divided by 2^31, less 1, falls between -1 and 1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// `phase` counts cycles, and only its fraction matters. The triangle runs from -1 at 0 through 0
// at 0.25 to 1 at 0.5 and back. A wave name not listed here gives unfiltered noise.
double Oscillator(const std::string& wave, double phase, Noise& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * p);
    if (wave == "square") return p < 0.5 ? 0.7 : -0.7;
    if (wave == "saw") return 2 * p - 1;
    if (wave == "triangle") return 1 - 4 * std::abs(p - 0.5);
    return noise.Next();
}

// One layer of a clip, added into `out` from `start` for `duration` seconds.
struct Layer {
    std::string wave = "sine";
    double from = 440, to = 440;  // Hz: the tone's pitch, or the noise's low-pass cut-off
    // The -1 never reaches Add through Read, which replaces it.
    double start = 0, duration = -1;
    double attack = 0.005, decay = 0.2;  // seconds; the decay is a time constant
    double gain = 0.5;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones

    static Layer Read(const nlohmann::json& j, double length) {
        Layer l;
        l.wave = j.value("wave", l.wave);
        // A pair glides from the first frequency to the second and a single number holds; any
        // other shape leaves the default of 440.
        if (const auto f = j.find("freq"); f != j.end()) {
            if (f->is_array() && f->size() == 2) {
                l.from = (*f)[0].get<double>();
                l.to = (*f)[1].get<double>();
            } else if (f->is_number()) {
                l.from = l.to = f->get<double>();
            }
        }
        l.start = j.value("start", 0.0);
        // Without a duration the layer fills what is left: one starting at 0.5 s in a 2 s clip
        // lasts 1.5 s.
        l.duration = j.value("duration", length - l.start);
        l.attack = j.value("attack", l.attack);
        l.decay = j.value("decay", l.decay);
        l.gain = j.value("gain", l.gain);
        if (const auto v = j.find("vibrato"); v != j.end() && v->is_array() && v->size() == 2) {
            l.vibratoRate = (*v)[0].get<double>();
            l.vibratoDepth = (*v)[1].get<double>();
        }
        return l;
    }

    // Adds the layer at `rate` into `out`, wrapping past its end when `wrap` (a loop).
    void Add(std::vector<float>& out, int rate, Noise& noise, bool wrap) const {
        const auto first = static_cast<long long>(start * rate);
        const auto count = static_cast<long long>(duration * rate);
        // The closing fade takes 10 ms, or a quarter of a layer shorter than 40 ms, and brings the
        // end down to silence without a click.
        const double release = std::min(0.01, duration / 4);
        double phase = 0, low = 0;
        const auto size = static_cast<long long>(out.size());
        for (long long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double k = duration > 0 ? t / duration : 0;
            // The glide is even in pitch rather than in Hz: from 220 to 880 it passes 440 halfway.
            double f = from * std::pow(to / from, k);
            if (vibratoDepth != 0) f *= std::pow(2.0, vibratoDepth * std::sin(2 * kPi * vibratoRate * t) / 12);
            // A straight rise over `attack`, then an exponential fall: with a decay of 0.2 about
            // 37% is left 0.2 s after the attack. The floor of 1e-4 keeps a zero decay from
            // dividing by zero.
            double env = t < attack ? t / attack : std::exp(-(t - attack) / std::max(decay, 1e-4));
            if (duration - t < release) env *= (duration - t) / release;
            double s;
            if (wave == "noise") {
                // A one-pole low-pass at the glide's frequency.
                const double a = 1 - std::exp(-2 * kPi * f / rate);
                // `low` carries the filter's state from sample to sample; a higher cut-off brings
                // `a` nearer 1 and lets more of the new noise through.
                low += a * (noise.Next() - low);
                s = low * 1.5;
            } else {
                s = Oscillator(wave, phase, noise);
                // Phase is summed step by step, not computed as f * t, so a changing frequency
                // bends the tone without jumps in the wave.
                phase += f / rate;
            }
            // With `wrap` a tail past the end lands on the loop's beginning; otherwise those
            // samples are dropped.
            long long at = first + i;
            if (wrap) at %= size;
            if (at < 0 || at >= size) continue;
            out[static_cast<std::size_t>(at)] += static_cast<float>(s * env * gain);
        }
    }
};

// A gentle limit that keeps the peaks under full scale.
void Limit(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    const float scale = top > peak ? peak / top : 1.0f;
    for (float& v : s) v *= scale;
}

// The frequency of a note name like "A4", "C#3" or "Eb5"; none for anything else.
bool NoteFrequency(const std::string& name, double& hz) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int semi = semis[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semi, ++at;
    else if (name[at] == 'b')
        --semi, ++at;
    // Exactly one octave digit must remain. The length test comes first, so "A#" is turned down
    // before its missing digit is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return false;
    // A4 gives (4 + 1) * 12 + 9 = 69, the note tuned to 440 Hz. A flat may go below the octave:
    // Cb4 is 59, the same as B3.
    const int midi = (name[at] - '0' + 1) * 12 + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}
}  // namespace

std::vector<float> RenderClip(const nlohmann::json& clip, int rate, std::string& error) {
    const std::string name = clip.value("name", std::string());
    const double length = clip.value("length", 0.0);
    if (name.empty() || length <= 0 || length > 30) {
        error = "a clip needs a name and a length of up to 30 s";
        return {};
    }
    std::vector<float> out(static_cast<std::size_t>(std::llround(length * rate)), 0.0f);
    Noise noise(name);
    for (const auto& j : clip.value("layers", nlohmann::json::array()))
        Layer::Read(j, length).Add(out, rate, noise, false);
    // Limited only after all layers are in, since overlapping layers add up.
    Limit(out, static_cast<float>(clip.value("peak", 0.8)));
    return out;
}

std::vector<float> RenderMusic(const nlohmann::json& music, int rate, std::string& error) {
    const std::string name = music.value("name", std::string());
    const double bpm = music.value("bpm", 0.0);
    const int steps = music.value("steps", 0);
    if (name.empty() || bpm <= 0 || steps <= 0) {
        error = "a music loop needs a name, a tempo and a step count";
        return {};
    }
    // At 120 bpm a step is 0.25 s, so 16 steps make a 4 s loop.
    const double step = 60.0 / bpm / 2;  // eighth notes
    std::vector<float> out(static_cast<std::size_t>(std::llround(step * steps * rate)), 0.0f);
    Noise noise(name);
    for (const auto& track : music.value("tracks", nlohmann::json::array())) {
        std::istringstream row(track.value("notes", std::string()));
        std::vector<std::string> cells;
        for (std::string cell; row >> cell;) cells.push_back(cell);
        if (cells.empty()) continue;
        // Each note lasts until the next cell that is not "-"; "." rests. The row repeats to fill.
        for (int i = 0; i < steps; ++i) {
            const std::string& cell = cells[static_cast<std::size_t>(i) % cells.size()];
            if (cell == "." || cell == "-") continue;
            // In the row "A4 - - C4" the A4 is held for 3 steps. The count runs on past the row's
            // end into its repeat, and stops at `steps` at the latest.
            int held = 1;
            while (held < steps && cells[static_cast<std::size_t>(i + held) % cells.size()] == "-") ++held;
            // The copy hands the track's wave, envelope and gain on to Layer::Read; only pitch and
            // timing are set per note. An "x" cell keeps the track's own "freq".
            nlohmann::json layer = track;
            double hz = 0;
            if (cell != "x") {
                if (!NoteFrequency(cell, hz)) {
                    error = "the note " + cell + " of " + name + " is not a note";
                    return {};
                }
                layer["freq"] = hz;
            }
            layer["start"] = i * step;
            // The track's "length" is a share of the held time: 0.5 on a note held for 2 steps of
            // 0.25 s sounds for 0.25 s.
            layer["duration"] = held * step * track.value("length", 1.0);
            Layer::Read(layer, step * steps).Add(out, rate, noise, true);
        }
    }
    Limit(out, static_cast<float>(music.value("peak", 0.7)));
    return out;
}

}  // namespace Brask::SoundGen
