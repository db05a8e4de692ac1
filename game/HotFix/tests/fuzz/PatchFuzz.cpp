// Patch streams: the signature check over a key and a file from the input, then the interpreter
// on what verified, and on the patch text itself with small bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/HotFix/Runtime/PatchInterpreter.h"
#include "game/HotFix/Runtime/PatchSignature.h"
#include "host/testing/FuzzHost.h"

namespace {

void Run(std::string_view body) {
    Brask::HotFix::PatchInterpreter::Limits limits;
    limits.maxMemory = 4u << 20;
    limits.maxInstructions = 200'000;
    Brask::HotFix::PatchInterpreter interpreter(limits);
    try {
        interpreter.LoadPatch("game", body, true);
    } catch (const Brask::HotFix::PatchRejected&) {
        return;
    }
    for (int number : {1301, 1303, 1305, 1336, 20002})
        interpreter.CallPatch(number, {Host::Any(std::int64_t{3}), Host::Any(std::string("1,2")), Host::Any()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = Host::Testing::FuzzText(data, size);
    namespace Sig = Brask::HotFix::PatchSignature;
    if (input.size() < Sig::kPublicKeySize) return 0;
    const std::string_view key = input.substr(0, Sig::kPublicKeySize);
    const std::string_view file = input.substr(Sig::kPublicKeySize);
    if (const auto body = Sig::VerifyWithRawKey(file, "game", key)) Run(*body);
    // The text after the envelope's header, unsigned, straight to the sandbox.
    if (file.size() > Sig::kMagic.size() + Sig::kSignatureSize)
        Run(file.substr(Sig::kMagic.size() + Sig::kSignatureSize));
    return 0;
}
