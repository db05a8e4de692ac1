/*
 * Checks what CaughtException reports about a thrown object: its type name, its message and, on
 * request, a stack trace. Exceptions are examined both inside a handler, through Current, and
 * after it, through Of with a kept exception_ptr. The trace test compares the reported trace with
 * one captured directly from the same frame.
 */
#include "host/base/CaughtException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "host/base/Log.h"

namespace CaughtExceptionFixture {
struct Outer {
    // Nested in a struct and a named namespace so that the expected type name has several
    // qualifiers.
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
};
}  // namespace CaughtExceptionFixture

namespace {

using Host::CaughtException;

// One thrown object and what must be read from it; for a non-standard one the name and message are
// expected empty.
struct Case {
    const char* name;
    std::function<void()> raise;
    bool isStandard;
    const char* typeName;
    const char* message;
};

TEST(CaughtExceptionTest, ReadsTypeNameAndMessageOfWhatWasThrown) {
    const Case cases[] = {
        {"standard", [] { throw std::out_of_range("index 3"); }, true, "std::out_of_range", "index 3"},
        // The thrown type, although it is only known here as its base.
        {"nested and derived", [] { throw CaughtExceptionFixture::Outer::Failure("deep"); }, true,
         "CaughtExceptionFixture::Outer::Failure", "deep"},
        {"non-standard", [] { throw 7; }, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr error;
        try {
            c.raise();
        } catch (...) {
            const CaughtException current = CaughtException::Current();
            EXPECT_EQ(current.isStandard, c.isStandard);
            EXPECT_EQ(current.typeName, c.typeName);
            EXPECT_EQ(current.message, c.message);
            // Keeps the exception alive past the handler, so that Of can be checked outside it.
            error = std::current_exception();
        }
        const CaughtException caught = CaughtException::Of(error);
        EXPECT_EQ(caught.isStandard, c.isStandard);
        EXPECT_EQ(caught.typeName, c.typeName);
        EXPECT_EQ(caught.message, c.message);
        EXPECT_EQ(caught.stackTrace, "");
    }
    // A null pointer stands for no exception and must give empty values, not a failure.
    const CaughtException none = CaughtException::Of(nullptr);
    EXPECT_FALSE(none.isStandard);
    EXPECT_EQ(none.typeName, "");
}

struct Traces {
    std::string own;
    std::string described;
};

// Both traces asked for from one frame. Past this frame they list the same calls; this frame's own
// line differs between them by its call site, so the cases skip it.
[[gnu::noinline]] Traces TracesFromHere(const std::exception_ptr& error, int skipFrames) {
    Traces t;
    t.own = Host::CaptureStackTrace(skipFrames);
    t.described = CaughtException::Of(error, Host::WithStackTrace{.skipFrames = skipFrames}).stackTrace;
    return t;
}

TEST(CaughtExceptionTest, TraceOnlyWhenAskedStartingWhereTheCallersOwnWould) {
    const auto error = std::make_exception_ptr(std::runtime_error("x"));
    // Without WithStackTrace no trace is recorded, so the comparisons below can only pass through
    // the request.
    ASSERT_EQ(CaughtException::Of(error).stackTrace, "");
    for (int skip : {2, 3}) {
        SCOPED_TRACE(skip);
        const Traces t = TracesFromHere(error, skip);
        // Two empty traces would compare equal and prove nothing.
        ASSERT_FALSE(t.own.empty());
        EXPECT_EQ(t.described, t.own);
    }
}

}  // namespace
