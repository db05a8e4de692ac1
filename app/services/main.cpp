// brask-services: runs every stand-in service on 127.0.0.1 for playing the game against them,
// prints one line per request, writes the services file the game takes (`brask --services FILE`)
// and stops on Ctrl-C.
#include <openssl/rand.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ServerConsole.h"
#include "host/base/Base64.h"
#include "host/base/Ed25519.h"
#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/testing/services/ServiceSet.h"

namespace {

using Host::Testing::Services::RecordedRequest;
using Host::Testing::Services::ServiceSet;
using Host::Testing::Services::ServiceSetSettings;

const char* const kUsage =
    "usage: brask-services [--dir DIR] [--http] [--port-base N] [--faults PLAN]\n"
    "  --dir DIR  keep the services file (DIR/services.json) and the test authority (DIR/ca.pem) in DIR\n"
    "             (default: a new temporary folder)\n"
    "  --http     plain HTTP instead of HTTPS\n"
    "  --port-base N  fixed ports N, N+1, ... (one per service, the same every start), so that a\n"
    "             running game finds services started again; default: ports the system picks\n"
    "  --faults PLAN  faults the services play: groups \"[SERVICE:]KIND=VALUE,...\" separated by ';',\n"
    "             SERVICE a service's name or all, KIND latency (ms), 5xx, reset, cut, garbage or\n"
    "             stall (percentages of the requests) or seed, e.g.\n"
    "             \"all:latency=150,5xx=10%,reset=5%,cut=5%,garbage=5%,stall=2%;names:stall=0\"\n"
    "  --hotupdate-package FILE  the self-update package to sign and offer (default: the built sample)\n"
    "  --help     show this text\n";

// A new signing key of 17 letters and digits, the collector key's length.
std::string NewSigningKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[17];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    std::string key;
    // 62 * 4 = 248: bytes from 248 up would favour the first letters, so they are drawn again.
    for (unsigned char& b : bytes) {
        while (b >= 248)
            if (RAND_bytes(&b, 1) != 1) return {};
        key += kAlphabet[b % 62];
    }
    return key;
}

// Signs the package at `path` with a key pair made for this run and offers it as version "1";
// `publicKey` is the key's public half (Base64). A game takes it only where its deployment's
// settings name that key. False with the reason in `error`.
bool OfferHotUpdate(ServiceSet& set, const std::string& path, std::string& publicKey, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (package.empty()) {
        error = "cannot read the self-update package " + path;
        return false;
    }
    const auto pair = Host::Ed25519::NewKeyPair();
    const auto signature = pair ? Host::Ed25519::Sign(pair->privateKey, package) : std::nullopt;
    if (!signature) {
        error = "cannot sign the self-update package";
        return false;
    }
    const std::string archive =
        Host::Testing::Services::ZipArchive({{"Vyn.HotUpdate.dll.bytes", package},
                                             {"Vyn.HotUpdate.sig", std::string(signature->begin(), signature->end())}});
    set.SetHotUpdate(Host::Testing::Services::HotUpdateOffer{"1", archive});
    publicKey = Host::Base64::Encode(pair->publicKey);
    return true;
}

std::mutex g_printing;

// One line per request: time, service, method, path and the status answered. The query and the
// body stay out, so nothing a client sent (nor the key) is echoed.
void PrintRequest(const RecordedRequest& request) {
    const std::string clock = Brask::App::ClockText();
    const std::string status = request.status == 0 ? "closed" : std::to_string(request.status);
    const std::string fault =
        request.fault == Host::Testing::Services::Fault::None ? "" : Host::Format(" (fault: {0})", request.fault);
    std::lock_guard lock(g_printing);
    std::printf("%s %-24s %-6s %s -> %s%s\n", clock.c_str(), request.service.c_str(), request.method.c_str(),
                request.path.c_str(), status.c_str(), fault.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    ServiceSetSettings settings;
    std::string hotUpdatePackage = BRASK_HOTUPDATE_SAMPLE;
    std::optional<Host::Testing::Services::FaultPlan> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
            settings.runFolder = argv[++i];
        } else if (a == "--hotupdate-package" && i + 1 < argc && argv[i + 1][0] != '\0') {
            hotUpdatePackage = argv[++i];
        } else if (a == "--port-base" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (!Host::TryParse(value, settings.portBase) || settings.portBase < 1 || settings.portBase > 65535) {
                std::fprintf(stderr, "brask-services: --port-base takes a port from 1 to 65535, not '%s'\n",
                             value.c_str());
                return 2;
            }
        } else if (a == "--faults" && i + 1 < argc) {
            std::string error;
            faults = Host::Testing::Services::FaultPlan::Parse(argv[++i], error);
            if (!faults) {
                std::fprintf(stderr, "brask-services: --faults: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--http") {
            settings.tls = false;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "brask-services: unknown option or missing value '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    settings.signingKey = NewSigningKey();
    if (settings.signingKey.empty()) {
        std::fputs("brask-services: cannot make a signing key\n", stderr);
        return 1;
    }

    // The servers' threads inherit this mask, so Ctrl-C reaches only the wait below.
    sigset_t stopSignals = Brask::App::BlockStopSignals();

    ServiceSet set(settings);
    for (auto* server : set.Servers()) server->SetObserver(PrintRequest);
    std::string error;
    if (faults && !set.SetFaults(*faults, error)) {
        std::fprintf(stderr, "brask-services: --faults: %s\n", error.c_str());
        return 2;
    }
    if (!set.Start(error)) {
        std::fprintf(stderr, "brask-services: %s\n", error.c_str());
        return 1;
    }
    std::string hotUpdateKey;
    if (!OfferHotUpdate(set, hotUpdatePackage, hotUpdateKey, error)) {
        std::fprintf(stderr, "brask-services: %s\n", error.c_str());
        return 1;
    }
    const std::string servicesFile = set.RunFolder() + "/services.json";
    if (!set.WriteServicesFile(servicesFile, error)) {
        std::fprintf(stderr, "brask-services: %s\n", error.c_str());
        return 1;
    }

    std::printf("services: name service %s\n", set.Server("names").Url().c_str());
    for (auto* server : set.Servers()) std::printf("services:   %-24s %s\n", server->Name().c_str(), server->Url().c_str());
    std::printf("services: web tracking as %s (resolve %s)\n", set.TrackingUrl().c_str(), set.TrackingResolve().c_str());
    std::printf("services: chat proxy %s (authority %s)\n", set.Chat().Url().c_str(), set.ChatCaFile().c_str());
    if (!set.CaFile().empty()) std::printf("services: test authority %s\n", set.CaFile().c_str());
    std::printf(
        "services: self-update version 1 from %s, signed with a key of this run (taken only by a game whose\n"
        "services:   Services/VynSettings.json names it: \"hotUpdatePublicKey\": \"%s\")\n",
        hotUpdatePackage.c_str(), hotUpdateKey.c_str());
    std::printf("services: services file %s\n", servicesFile.c_str());
    std::printf("services: play with  scripts/play --services %s\n", servicesFile.c_str());
    std::printf("services: Ctrl-C stops them\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::printf("services: stopping\n");
    set.Stop();
    // The key in it is this run's only.
    ::unlink(servicesFile.c_str());
    return 0;
}
