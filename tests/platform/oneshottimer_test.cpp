#include "oneshottimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// Waits are several times the interval: what is checked is how many runs
// there are, never how fast they come.
constexpr int kInterval = 50;
constexpr int kLongWait = 5000;

TEST(OneShotTimerTest, ArmingTwiceGivesOneRun)
{
    OneShotTimer timer(kInterval);
    QSignalSpy spy(&timer, &OneShotTimer::timeout);
    timer.Arm();
    timer.Arm();
    EXPECT_TRUE(timer.isArmed());
    ASSERT_TRUE(spy.wait(kLongWait));
    QTest::qWait(4 * kInterval);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(timer.isArmed());

    // Once it has run it can be armed again.
    timer.Arm();
    ASSERT_TRUE(spy.wait(kLongWait));
    EXPECT_EQ(spy.count(), 2);
}

TEST(OneShotTimerTest, ArmingAgainDoesNotPutTheRunOff)
{
    // Armed again and again well within the interval: a timer that started
    // over on each arming would never run at all.
    OneShotTimer timer(kInterval);
    QSignalSpy spy(&timer, &OneShotTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20 * kInterval) {
        timer.Arm();
        QTest::qWait(kInterval / 5);
    }
    EXPECT_GE(spy.count(), 2);
}

TEST(OneShotTimerTest, DisarmCancelsTheRun)
{
    OneShotTimer timer(kInterval);
    QSignalSpy spy(&timer, &OneShotTimer::timeout);
    timer.Arm();
    timer.Disarm();
    EXPECT_FALSE(timer.isArmed());
    QTest::qWait(4 * kInterval);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
} // namespace mobrex
