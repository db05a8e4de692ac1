/*
 * Checks how AndroidObject calls behave when the Android side is absent, fails or works. The
 * static calls take a target pointer and turn a missing target or an Android exception into false
 * or the caller's default, while the instance calls let the exception through. Failures are
 * scripted through Bridge or provoked with an unknown method name, and the count of logged
 * exception lines tells a silent default from a reported one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "platform/android/AndroidException.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace {

using Platform::Android::AndroidException;
using Platform::Android::Bridge;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::StandInScope;
using sdkvyn::Runtime::Native::AndroidObject;

constexpr const char* kIntent = "android.content.Intent";

class AndroidObjectTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        // Cleared last, so that ExceptionLines counts only what the test body causes.
        logs().Clear();
    }
    // The text is a prefix shared by the lines for object and static calls, so one count covers
    // both. The cast is there because logs() is used from a const method.
    int ExceptionLines() const { return const_cast<AndroidObjectTest*>(this)->logs().Count("Exception call android"); }
    StandInScope android;
};

TEST_F(AndroidObjectTest, AnAbsentTargetAnswersTheDefaultSilently) {
    const JavaObject none;
    const JavaObject* noObject = nullptr;
    const JavaClass* noClass = nullptr;
    EXPECT_FALSE(AndroidObject::CallSafe(noObject, "setFlags", 1));
    // A default-built JavaObject counts as absent too, just like a null pointer.
    EXPECT_FALSE(AndroidObject::CallSafe(&none, "setFlags", 1));
    EXPECT_FALSE(AndroidObject::CallStaticSafe(noClass, "myPid"));
    EXPECT_EQ(AndroidObject::CallSafeWithDef(&none, "getFlags", 7), 7);
    EXPECT_EQ(AndroidObject::CallStaticSafeWithDef<std::int32_t>(noClass, "myPid", -1), -1);
    EXPECT_EQ(ExceptionLines(), 0);
}

TEST_F(AndroidObjectTest, AnAndroidExceptionAnswersTheDefaultWithOneLine) {
    const AndroidObject intent(kIntent, std::vector<Platform::Android::Value>{});
    // The scripted exception stays in force for getFlags until Unscript removes it.
    Bridge::Throw(kIntent, "getFlags", "java.lang.IllegalStateException", "gone");
    EXPECT_EQ(AndroidObject::CallSafeWithDef(&intent, "getFlags", 7), 7);
    EXPECT_EQ(logs().Count("Exception call android object method.e=java.lang.IllegalStateException: gone "
                           "methodName=getFlags def=7"),
              1);
    // A method that does not exist is treated alike.
    EXPECT_FALSE(AndroidObject::CallSafe(&intent, "noSuchMethod"));
    const JavaClass process("android.os.Process");
    EXPECT_FALSE(AndroidObject::CallStaticSafe(&process, "noSuchMethod"));
    EXPECT_EQ(AndroidObject::CallStaticSafeWithDef(&process, "noSuchMethod", std::string("d")), "d");
    // One line from getFlags and one from each of the three noSuchMethod calls.
    EXPECT_EQ(ExceptionLines(), 4);

    // What runs answers as the method does.
    Bridge::Unscript(kIntent, "getFlags");
    const JavaObject display = JavaObject::Make("android.view.Display");
    // True says that the call ran without an exception.
    EXPECT_TRUE(AndroidObject::CallSafe(&display, "getRealSize", JavaObject("android.graphics.Point")));
    // The answer 0 differs from the default 7, so it must come from the method itself.
    EXPECT_EQ(AndroidObject::CallSafeWithDef(&intent, "getFlags", 7), 0);
    EXPECT_EQ(AndroidObject::CallStaticSafeWithDef(&process, "myPid", 0), 4242);
    EXPECT_EQ(ExceptionLines(), 4);
}

TEST_F(AndroidObjectTest, TheInstanceCallsLetExceptionsReachTheCaller) {
    const AndroidObject filter("android.content.IntentFilter", std::vector<std::string>{"an.action"});
    EXPECT_EQ(filter.ClassName(), "android.content.IntentFilter");
    const AndroidObject intent(kIntent, std::vector<Platform::Android::Value>{});
    // The template argument names the Java return type. Reading 3 back afterwards shows that both
    // calls reach the same Java object.
    intent.CallSafe<JavaObject>("setFlags", 3);
    EXPECT_EQ(intent.CallSafe<std::int32_t>("getFlags"), 3);
    EXPECT_THROW(intent.CallSafe("noSuchMethod"), AndroidException);
    EXPECT_THROW(intent.CallStaticSafe("noSuchMethod"), AndroidException);
    // The instance calls log nothing before throwing, so reporting is left to the caller.
    EXPECT_EQ(ExceptionLines(), 0);
}

}  // namespace
