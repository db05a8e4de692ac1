#include "host/base/CodePackage.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace Host {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool WriteAll(int fd, ByteView bytes, std::string* error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(error, std::string("cannot write the package into memory: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The dynamic loader trusts an object's headers: a segment that reaches past the end of the bytes
// is mapped all the same and faults the process when touched. So the headers are checked first:
// a 64-bit little-endian shared object of this machine whose header tables and loaded segments lie
// within the bytes.
bool CheckObject(ByteView bytes, std::string* error) {
    const auto fail = [&](const char* why) { return Fail(error, std::string("the package cannot be loaded: ") + why); };
    Elf64_Ehdr header;
    if (bytes.size() < sizeof header) return fail("it is shorter than an object header");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return fail("it is not an object file");
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return fail("it is not a 64-bit little-endian object");
    if (header.e_type != ET_DYN) return fail("it is not a shared object");
#if defined(__x86_64__)
    if (header.e_machine != EM_X86_64) return fail("it is built for another machine");
#elif defined(__aarch64__)
    if (header.e_machine != EM_AARCH64) return fail("it is built for another machine");
#endif
    const std::uint64_t size = bytes.size();
    const auto within = [size](std::uint64_t offset, std::uint64_t length) {
        return offset <= size && length <= size - offset;
    };
    if (header.e_phentsize != sizeof(Elf64_Phdr) ||
        !within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr)))
        return fail("its program headers lie outside it");
    if (header.e_shnum != 0 && (header.e_shentsize != sizeof(Elf64_Shdr) ||
                                !within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))))
        return fail("its section headers lie outside it");
    for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + std::uint64_t{i} * sizeof segment, sizeof segment);
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        if (!within(segment.p_offset, segment.p_filesz) || segment.p_filesz > segment.p_memsz)
            return fail("a segment lies outside it");
    }
    return true;
}

// dlerror is one text per thread, but dlopen by several threads at once is fine; the lock keeps
// the error of one load from being read by another.
std::mutex g_loading;

}  // namespace

std::shared_ptr<CodePackage> CodePackage::Load(ByteView bytes, std::string* error) {
    if (bytes.empty()) {
        Fail(error, "the package is empty");
        return nullptr;
    }
    if (bytes.size() > kMaxBytes) {
        Fail(error, "the package is larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    if (!CheckObject(bytes, error)) return nullptr;
    const int fd = ::memfd_create("vyn-package", MFD_CLOEXEC);
    if (fd < 0) {
        Fail(error, std::string("cannot make a memory file: ") + std::strerror(errno));
        return nullptr;
    }
    if (!WriteAll(fd, bytes, error)) {
        ::close(fd);
        return nullptr;
    }
    // The loader knows objects by their path: the descriptor stays open for the process (the
    // package is never unloaded), so no later package is ever given this one's path.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    std::lock_guard lock(g_loading);
    ::dlerror();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        Fail(error, std::string("the package cannot be loaded: ") + (why ? why : "unknown error"));
        ::close(fd);
        return nullptr;
    }
    auto lookup = reinterpret_cast<HostPackageLookup>(::dlsym(handle, kLookupSymbol));
    if (!lookup) {
        // Left loaded: its initialisers have run, and unloading code that may have registered
        // itself somewhere is no safer than keeping it.
        Fail(error, std::string("the package exports no ") + kLookupSymbol);
        return nullptr;
    }
    return std::shared_ptr<CodePackage>(new CodePackage(handle, lookup));
}

CodePackage::Method CodePackage::Find(std::string_view type, std::string_view method) const {
    const std::string typeName(type);
    const std::string methodName(method);
    return lookup_(typeName.c_str(), methodName.c_str());
}

}  // namespace Host
