#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>

#include "common/Runtime/Debug/P.h"
#include "host/testing/LogCapture.h"

namespace {

using Qor::P;

// The marks are there for a profiler to hook later: until then they must take any kind of name,
// nest, run on any thread and leave no trace.
TEST(PTest, MarksTakeAnyNameNestOnAnyThreadAndRecordNothing) {
    Host::Testing::LogCapture logs;
    const std::string owned = "Load";
    P::B("Frame");
    P::_B(owned);
    P::B(std::string_view("Inner"));
    P::E();
    P::_E();
    std::thread worker([] {
        P::B("Worker");
        P::E();
    });
    worker.join();
    P::E();
    // An end without a begin is harmless too.
    P::E();
    P::_E();
    EXPECT_TRUE(logs.Lines().empty());
}

}  // namespace
