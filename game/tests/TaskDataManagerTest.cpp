/*
 * Drives a task record manager through its counters and trigger marks, and checks three places at
 * once: the live manager, the save store and the log. The fixture installs a small task table
 * first, because a manager that starts up reads back only the actors and type/actor pairs the
 * table names. Tests write through one manager, then build a second from the same store to see
 * what survives. Writes reach the store at once, so no separate save call stands between the two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Task/TaskDataManager.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using Brask::ESDataSave;
using Brask::TaskDataManager;
using ResourceId = Brask::GameEnum::ResourceId;

class TaskDataManagerTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Brask::GameData* data = Create("data")->AddComponent<Brask::GameData>();
        auto tasks = std::make_shared<TaskExcelData>();
        tasks->items.emplace();
        // Five rows with two traps. The pair 8/1001 appears twice, and one row has actor 0. That
        // leaves four distinct pairs (1_1001, 8_1001, 1_3005, 3_0) but only two known actors, 1001
        // and 3005, which the restart test counts on.
        for (auto [type, actor] : {std::pair{1, 1001}, {8, 1001}, {1, 3005}, {3, 0}, {8, 1001}}) {
            TaskExcelItem row;
            row.Task_Type = type;
            row.Task_Param1 = actor;
            tasks->items->push_back(row);
        }
        // The table must be in place before Initial, here and in Restart, since it decides which
        // stored keys are looked up.
        data->SetTaskExcelData(tasks);
        records_.Initial();
    }
    // A new start: a fresh manager reading the save file.
    TaskDataManager Restart() {
        // Nothing is copied from records_, so whatever the returned manager knows must have come
        // through the save store.
        TaskDataManager next;
        next.Initial();
        return next;
    }
    // The default of -1 tells a key that was never written from one stored as 0. The refusal and
    // clamping checks depend on that difference.
    int Stored(const std::string& key) { return ESDataSave::Inst().Load(key, -1); }

    TaskDataManager records_;
    Host::Testing::LogCapture log_;
};

TEST_F(TaskDataManagerTest, CountersAddSetAndRefuse) {
    // Zero is refused just like a negative amount. Neither creates an entry nor writes a key, so
    // the list stays empty and the load gives the -1 default.
    for (int bad : {0, -3}) records_.AddDeleteAmount(3005, bad);
    EXPECT_EQ(log_.Count("[TaskDataManager] 删除数量必须大于0: -3", Host::LogType::Warning), 1);
    EXPECT_TRUE(records_.DeleteDataList().empty());
    EXPECT_EQ(Stored("DeleteData_3005"), -1);

    // The first add of an id logs a new entry with its amount, the second logs the new total: 2,
    // then 2 + 1 = 3.
    records_.AddDeleteAmount(3005, 2);
    records_.AddDeleteAmount(3005, 1);
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 新增删除数据: ActorId=3005, 数量=2"));
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 更新删除数据: ActorId=3005, 新总数=3"));
    EXPECT_EQ(Stored("DeleteData_3005"), 3);
    records_.AddSubmitAmount(ResourceId::Wood, 2);
    records_.AddSubmitAmount(ResourceId::Wood, 3);
    EXPECT_EQ(records_.GetSubmitAmount(ResourceId::Wood), 5);
    EXPECT_EQ(Stored("SubmitData_Wood"), 5);
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 更新提交数据: ResourceId=Wood, 新总数=5"));
    // Setting differs from adding here: a negative value is not refused but clamped, and the
    // resulting 0 is written to the store.
    records_.SetCollectAmount(1001, -4);
    EXPECT_EQ(Stored("CollectData_1001"), 0);
    EXPECT_EQ(records_.GetCollectAmount(1001), 0);
    records_.AddExchangeAmount(ResourceId::Copper, 4);
    EXPECT_EQ(Stored("ExchangeData_Copper"), 4);
    EXPECT_EQ(records_.GetExchangeAmount(ResourceId::Coin), 0);
    // The statistics count entries, not amounts. The collect entry clamped to 0 still counts as
    // one, while asking for Coin above added no exchange entry.
    EXPECT_EQ(records_.GetDataStatistics(),
              "删除数据: 1 项, 提交数据: 1 项, 拾取数据: 1 项, 触发数据: 0 项, 兑换数据: 1 项");

    TaskDataManager next = Restart();
    EXPECT_EQ(next.GetDeleteAmount(3005), 3);
    EXPECT_EQ(next.GetSubmitAmount(ResourceId::Wood), 5);
    EXPECT_EQ(next.GetExchangeAmount(ResourceId::Copper), 4);
    EXPECT_TRUE(next.CollectDataList().empty());  // a stored 0 is no record
}

TEST_F(TaskDataManagerTest, OnlyWhatTheTaskTableNamesIsReadBack) {
    records_.Trigger(8, 1001);
    records_.Trigger(5, 42);           // no row names it
    records_.AddDeleteAmount(777, 5);  // nor this actor
    EXPECT_EQ(Stored("TriggerData_8_1001"), 1);
    EXPECT_TRUE(records_.IsTriggered(5, 42));
    // The live manager holds both marks, named by the table or not. The table limits only what a
    // later start reads.
    EXPECT_EQ(records_.GetTriggeredCount(), 2);
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 新增触发数据: taskType=8_1001, 状态=1"));
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 触发数据更新事件: ActorId=8_1001, IsTriggered=True"));

    TaskDataManager next = Restart();
    EXPECT_TRUE(next.IsTriggered(8, 1001));
    EXPECT_FALSE(next.IsTriggered(5, 42));
    EXPECT_EQ(next.GetDeleteAmount(777), 0);
    EXPECT_EQ(Stored("TriggerData_5_42"), 1);  // kept in the file
    // Actor 0 is left out and 1001, present in three rows, is listed once.
    EXPECT_EQ(next.GetKnownActorIds(), (std::vector<int>{1001, 3005}));
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 从任务表获取到 4 个触发键值组合"));

    // A reset keeps the key and sets its state to 0, as the log line shows. HasAnyTriggered
    // therefore has to look at states, not at whether entries exist.
    next.ResetTrigger(8, 1001);
    EXPECT_FALSE(next.HasAnyTriggered());
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 更新触发状态: taskKey=8_1001, 状态=0"));
}

TEST_F(TaskDataManagerTest, ClearAllDataThenARestartLoadsNothing) {
    // The actors and the pair 1_3005 are all named by the table. An empty restart thus proves that
    // the store was cleared, not that the table filtered the records out.
    records_.AddDeleteAmount(1001, 1);
    records_.AddCollectAmount(3005, 2);
    records_.Trigger(1, 3005);
    records_.AddSubmitAmount(ResourceId::RedGem, 1);
    records_.AddExchangeAmount(ResourceId::Copper, 1);
    records_.ClearAllData();
    EXPECT_TRUE(log_.Contains("[TaskDataManager] 所有数据已清空"));
    EXPECT_TRUE(ESDataSave::Inst().GetKeys().empty());
    TaskDataManager next = Restart();
    EXPECT_EQ(next.GetDataStatistics(),
              "删除数据: 0 项, 提交数据: 0 项, 拾取数据: 0 项, 触发数据: 0 项, 兑换数据: 0 项");
}

}  // namespace
