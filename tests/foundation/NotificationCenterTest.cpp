#include "foundation/NotificationCenter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using qv::Notification;
using qv::NotificationCenter;
using qv::ObserverRegistration;

TEST(NotificationCenter, DeliversSynchronouslyByNameAndObject)
{
    NotificationCenter center;
    int a = 0, b = 0;
    QStringList seen;
    std::thread::id deliveredOn;
    ObserverRegistration byName(center, QStringLiteral("TraderDidMakeTrade"), nullptr,
                                [&](const Notification& n) {
                                    seen << n.userInfo.value(QStringLiteral("k")).toString();
                                    deliveredOn = std::this_thread::get_id();
                                });
    ObserverRegistration byObject(center, QString(), &a, [&](const Notification&) { ++b; });
    ObserverRegistration both(center, QStringLiteral("X"), &b, [&](const Notification&) { ++a; });

    center.post(QStringLiteral("TraderDidMakeTrade"), &a, {{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(seen, QStringList{QStringLiteral("v")});  // delivered before post returned
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(b, 1);
    center.post(QStringLiteral("X"), &a);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    center.post(QStringLiteral("X"), &b);
    EXPECT_EQ(a, 1);
    byObject.reset();
    center.post(QStringLiteral("X"), &a);
    EXPECT_EQ(b, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAgain)
{
    NotificationCenter center;
    int second = 0;
    ObserverRegistration later;
    ObserverRegistration first(center, QStringLiteral("N"), nullptr, [&](const Notification&) { later.reset(); });
    later = ObserverRegistration(center, QStringLiteral("N"), nullptr, [&](const Notification&) { ++second; });
    center.post(QStringLiteral("N"));
    EXPECT_EQ(second, 0);
}

TEST(NotificationCenter, TwoThreadsPostingAtOnceStayCorrect)
{
    NotificationCenter center;
    std::atomic<int> left{0}, right{0};
    int objectLeft = 0, objectRight = 0;
    ObserverRegistration l(center, QStringLiteral("Tick"), &objectLeft, [&](const Notification& n) {
        EXPECT_EQ(n.object, &objectLeft);
        left.fetch_add(1, std::memory_order_relaxed);
    });
    ObserverRegistration r(center, QStringLiteral("Tick"), &objectRight, [&](const Notification& n) {
        EXPECT_EQ(n.object, &objectRight);
        right.fetch_add(1, std::memory_order_relaxed);
    });
    constexpr int posts = 20000;
    auto poster = [&center](const void* object) {
        for (int i = 0; i < posts; ++i) center.post(QStringLiteral("Tick"), object);
    };
    std::thread t1(poster, &objectLeft), t2(poster, &objectRight);
    // Observers come and go on this thread while both post.
    for (int i = 0; i < 200; ++i) {
        ObserverRegistration transient(center, QStringLiteral("Tick"), &i, [](const Notification&) {});
    }
    t1.join();
    t2.join();
    EXPECT_EQ(left.load(), posts);
    EXPECT_EQ(right.load(), posts);
}
