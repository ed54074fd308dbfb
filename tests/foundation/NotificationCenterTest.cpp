/*
 * Checks how a post travels from a center, or from a channel bound to one name, to the observers
 * whose name and object both match. A registration keeps its callback active until it is reset,
 * replaced or destroyed. The callbacks write to captured locals, so those locals are declared
 * ahead of the registrations and outlive them. The expected lists and counts then show who was
 * called, in what order and on which thread.
 */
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
    // An empty name matches any name, so this one hears both posts from &a: b becomes 1 after the
    // trade and 2 after "X".
    ObserverRegistration byObject(center, QString(), &a, [&](const Notification&) { ++b; });
    // Name and object must both match: "X" from &a leaves a at 0, and "X" from &b raises it to 1.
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
    // The test rests on this callback running before later's, in order of registration. It then
    // removes later while the same post is still being delivered, so second stays 0.
    ObserverRegistration first(center, QStringLiteral("N"), nullptr, [&](const Notification&) { later.reset(); });
    later = ObserverRegistration(center, QStringLiteral("N"), nullptr, [&](const Notification&) { ++second; });
    center.post(QStringLiteral("N"));
    EXPECT_EQ(second, 0);
}

TEST(NotificationCenter, TwoThreadsPostingAtOnceStayCorrect)
{
    NotificationCenter center;
    // The callbacks run on the posting threads. Relaxed order is enough because only the totals
    // matter, and the joins make them visible here.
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
        // No post carries the address of i, so this callback stays silent. What counts is that the
        // set of observers changes 200 times under the two posters without losing a delivery.
        ObserverRegistration transient(center, QStringLiteral("Tick"), &i, [](const Notification&) {});
    }
    t1.join();
    t2.join();
    EXPECT_EQ(left.load(), posts);
    EXPECT_EQ(right.load(), posts);
}

TEST(NotificationChannel, DeliversAsThePlainPostAndNoticesObserversComingAndGoing)
{
    NotificationCenter center;
    qv::NotificationChannel channel(center, QStringLiteral("Day"));
    int a = 0, b = 0;
    QStringList seen;
    // The notification carries a pointer, so the callback sees the value at the time of the post:
    // 7 gives "a7", and later 8 gives "a8".
    int record = 7;
    ObserverRegistration onA(center, QStringLiteral("Day"), &a, [&](const Notification& n) {
        seen << QStringLiteral("a%1").arg(*static_cast<const int*>(n.record));
        EXPECT_EQ(n.name, QStringLiteral("Day"));
        EXPECT_EQ(n.object, &a);
    });
    ObserverRegistration other(center, QStringLiteral("Night"), nullptr, [&](const Notification&) { seen << "night"; });
    channel.post(&a, &record);
    channel.post(&b, &record);  // another object: looked up again
    EXPECT_EQ(seen, QStringList({"a7"}));

    // This matches any name and object. It arrives after the channel has already posted, so "any"
    // in the list below shows that the channel does not keep to its earlier lookup.
    ObserverRegistration any(center, QString(), nullptr, [&](const Notification&) { seen << "any"; });
    record = 8;
    channel.post(&a, &record);
    EXPECT_EQ(seen, QStringList({"a7", "a8", "any"}));

    // An observer that comes during a delivery gets the next post; one removed during it is not
    // called again; a post on the same channel from inside a delivery reaches everyone.
    seen.clear();
    ObserverRegistration late;
    // Lets adder do its work on the first post only; the second post to &b would otherwise
    // register late and post to &a again.
    bool first = true;
    ObserverRegistration adder(center, QStringLiteral("Day"), &b, [&](const Notification&) {
        if (!first) return;
        first = false;
        late = ObserverRegistration(center, QStringLiteral("Day"), &b, [&](const Notification&) { seen << "late"; });
        any.reset();
        channel.post(&a, &record);
    });
    ObserverRegistration after(center, QStringLiteral("Day"), &b, [&](const Notification&) { seen << "after"; });
    channel.post(&b, &record);
    // The outer post reaches any first, then adder, whose inner post to &a adds "a8" without "any"
    // because any is already reset. Delivery then goes on to after, and late is not yet heard.
    EXPECT_EQ(seen, QStringList({"any", "a8", "after"}));
    channel.post(&b, &record);
    EXPECT_EQ(seen, QStringList({"any", "a8", "after", "after", "late"}));
}
