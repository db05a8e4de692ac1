// Host::Testing::ManyMembers<K, V>: a component type with fifty registered fields "member0" to
// "member49" of type V, for tests and benchmarks of code that reads and writes members by name.
// Each K is a type of its own, registered by Register under the full name it is given (its simple
// name is what the registry reports). Main thread.
#pragma once

#include <array>
#include <string>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host::Testing {

#define HOST_TESTING_MEMBERS(X)                                                                                     \
    X(0)                                                                                                            \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20)  \
        X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) \
            X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49)

template <int K, typename V>
class ManyMembers : public Behaviour {
public:
    static constexpr int kCount = 50;

#define HOST_TESTING_DECLARE(i) V member##i{};
    HOST_TESTING_MEMBERS(HOST_TESTING_DECLARE)
#undef HOST_TESTING_DECLARE

    // Member i, for 0 <= i < kCount.
    V& Member(int i) {
        return this->*Pointers()[static_cast<std::size_t>(i)];
    }
    void SetAll(const V& value) {
        for (int i = 0; i < kCount; ++i) Member(i) = value;
    }

    // Registers the type (once per program) with its fields.
    static void Register(const std::string& fullName) {
        auto builder = RegisterType<ManyMembers>(fullName).template Base<Behaviour>();
        for (int i = 0; i < kCount; ++i)
            builder.Field("member" + std::to_string(i), Pointers()[static_cast<std::size_t>(i)]);
    }

private:
    static const std::array<V ManyMembers::*, kCount>& Pointers() {
#define HOST_TESTING_POINTER(i) &ManyMembers::member##i,
        static const std::array<V ManyMembers::*, kCount> pointers{HOST_TESTING_MEMBERS(HOST_TESTING_POINTER)};
#undef HOST_TESTING_POINTER
        return pointers;
    }
};

#undef HOST_TESTING_MEMBERS

}  // namespace Host::Testing
