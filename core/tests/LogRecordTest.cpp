/*
 * Checks the text of log records built one after another on a single thread, without opening a
 * file.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "host/base/DateTime.h"

namespace {

// One thread writing records of different days in turn: each carries its own date.
TEST(LogRecordTest, ConsecutiveRecordsOfDifferentDaysCarryTheirOwnDates) {
    // The times cross midnight, drop back to the year 987 and return, so a date kept from the
    // previous record would show. Year and milliseconds are padded: 987 gives "0987", 50 gives
    // "050".
    const struct {
        Host::DateTime at;
        std::string record;
    } cases[] = {
        {Host::DateTime(2026, 3, 4, 23, 59, 59, 999), "[Log][2026-03-04 23:59:59:999]m\n"},
        {Host::DateTime(2026, 3, 5, 0, 0, 0, 0), "[Log][2026-03-05 00:00:00:000]m\n"},
        {Host::DateTime(987, 1, 2, 3, 4, 5, 6), "[Log][0987-01-02 03:04:05:006]m\n"},
        {Host::DateTime(2026, 3, 5, 12, 30, 0, 50), "[Log][2026-03-05 12:30:00:050]m\n"},
        {Host::DateTime(9999, 12, 31, 23, 59, 59, 999), "[Log][9999-12-31 23:59:59:999]m\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qor::LogDispatcher::Record("m", "", Host::LogType::Log, c.at), c.record) << c.record;
}

}  // namespace
