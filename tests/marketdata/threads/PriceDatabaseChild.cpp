// A second program on the price database, which the process tests start beside themselves:
//
//   create DIR ROUNDS SELF OTHER   opens DIR/<round>.qvdb in step with the program named OTHER
//   churn FILE MILLIS TICKER       replaces the ticker's set (and another's) with version after version
//   load FILE MILLIS NAME          stores and fetches keys of its own and keys every copy shares
//   hold FILE                      holds the write lock until its standard input closes
//   store-large FILE BARS          stores two small sets, then one of BARS bars
//
// Each command prints what it saw, one line per finding, and exits 0 when nothing went wrong.
#include "VersionedSets.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/SQLDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

using namespace qv;
using namespace qv::marketdata;

namespace {

const QString source = QStringLiteral("Processes");

std::mutex outputMutex;
void say(const QString& line)
{
    std::lock_guard lock(outputMutex);
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stdout, "%s\n", bytes.constData());
    std::fflush(stdout);
}

QString describe(const Exception& e)
{
    return e.name() + QStringLiteral(": ") + e.reason();
}

// Both programs touch a file of their own and wait for the other's, so they open at once.
bool meet(const QString& dir, int round, const QString& self, const QString& other)
{
    QFile(QStringLiteral("%1/%2.%3").arg(dir).arg(round).arg(self)).open(QIODevice::WriteOnly);
    const QString theirs = QStringLiteral("%1/%2.%3").arg(dir).arg(round).arg(other);
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(theirs)) {
        if (deadline.hasExpired()) return false;
        std::this_thread::yield();
    }
    return true;
}

int create(const QString& dir, int rounds, const QString& self, const QString& other)
{
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!meet(dir, round, self, other)) {
            say(QStringLiteral("round %1: the other program did not come").arg(round));
            return 1;
        }
        try {
            const auto db = PriceDatabase::initWithFilePath(QStringLiteral("%1/%2.qvdb").arg(dir).arg(round));
            if (!db) {
                say(QStringLiteral("round %1: no database").arg(round));
                ++failures;
                continue;
            }
            db->addPriceDataSet(test::versionedSet(self, round), source, false, false);
            const auto back = db->priceDataSetForStock(Stock(self), source, false, false);
            if (!back || test::wholeVersion(*back) != round) {
                say(QStringLiteral("round %1: the stored set did not read back").arg(round));
                ++failures;
            }
        } catch (const Exception& e) {
            say(QStringLiteral("round %1: %2").arg(round).arg(describe(e)));
            ++failures;
        }
    }
    say(QStringLiteral("rounds %1 failures %2").arg(rounds).arg(failures));
    return failures == 0 ? 0 : 1;
}

int churn(const QString& file, int millis, const QString& ticker)
{
    const auto db = PriceDatabase::initWithFilePath(file);
    if (!db) return 1;
    QDeadlineTimer deadline(millis);
    int stored = 0;
    try {
        // Two tickers in turn, so each store gives the set a new row id.
        const QString tickers[] = {ticker, ticker + QStringLiteral("2")};
        while (!deadline.hasExpired()) {
            db->addPriceDataSet(test::versionedSet(tickers[stored % 2], stored % 12), source, false, false);
            ++stored;
        }
    } catch (const Exception& e) {
        say(describe(e));
        return 1;
    }
    say(QStringLiteral("stored %1").arg(stored));
    return 0;
}

// One thread stores and fetches back keys of its own and shared keys; another only fetches,
// its own keys, the shared ones and the other copy's. A key of its own must read back as the
// version last stored; every other read must be some whole version.
int load(const QString& file, int millis, const QString& name, const QString& otherName)
{
    std::atomic<int> logs = 0;
    Log::setSink([&logs](const QString& line) {
        ++logs;
        say(QStringLiteral("log ") + line);
    });
    const auto db = PriceDatabase::initWithFilePath(file);
    if (!db) return 1;
    constexpr int keys = 4;
    std::atomic<int> stores = 0, fetches = 0, torn = 0, errors = 0;
    std::atomic<bool> writing = true;
    int last[keys] = {-1, -1, -1, -1};
    QDeadlineTimer deadline(millis);

    auto fetch = [&](const QString& ticker, int expected) {
        const auto set = db->priceDataSetForStock(Stock(ticker), source, false, false);
        ++fetches;
        if (!set) return expected < 0;
        const int v = test::wholeVersion(*set);
        return expected < 0 ? v >= 0 : v == expected;
    };
    std::thread reader([&] {
        for (int i = 0; writing; ++i) {
            const int k = i % keys;
            try {
                if (!fetch(QStringLiteral("%1-%2").arg(name).arg(k), -1)) ++torn;
                if (!fetch(QStringLiteral("%1-%2").arg(otherName).arg(k), -1)) ++torn;
                if (!fetch(QStringLiteral("S-%1").arg(k), -1)) ++torn;
            } catch (const Exception& e) {
                say(QStringLiteral("reader: ") + describe(e));
                ++errors;
            }
        }
    });
    for (int i = 0; !deadline.hasExpired(); ++i) {
        const int k = i % keys;
        const int v = (i / keys) % 30;
        try {
            const QString own = QStringLiteral("%1-%2").arg(name).arg(k);
            db->addPriceDataSet(test::versionedSet(own, v), source, false, false);
            last[k] = v;
            ++stores;
            if (!fetch(own, v)) ++torn;
            db->addPriceDataSet(test::versionedSet(QStringLiteral("S-%1").arg(k), 29 - v), source, false, false);
            ++stores;
            if (!fetch(QStringLiteral("S-%1").arg(k), -1)) ++torn;
        } catch (const Exception& e) {
            say(QStringLiteral("writer: ") + describe(e));
            ++errors;
        }
    }
    writing = false;
    reader.join();
    for (int k = 0; k < keys; ++k) say(QStringLiteral("final %1-%2 %3").arg(name).arg(k).arg(last[k]));
    say(QStringLiteral("stores %1 fetches %2 torn %3 errors %4 logs %5")
            .arg(stores.load())
            .arg(fetches.load())
            .arg(torn.load())
            .arg(errors.load())
            .arg(logs.load()));
    Log::setSink({});
    return torn == 0 && errors == 0 && logs == 0 ? 0 : 1;
}

int hold(const QString& file)
{
    SQLDatabase raw(file);
    if (!raw.open() || !raw.performQuery(QStringLiteral("BEGIN IMMEDIATE"))) return 1;
    say(QStringLiteral("held"));
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    raw.performQuery(QStringLiteral("ROLLBACK"));
    return 0;
}

int storeLarge(const QString& file, int bars)
{
    const auto db = PriceDatabase::initWithFilePath(file);
    if (!db) return 1;
    db->addPriceDataSet(test::versionedSet(QStringLiteral("KEEP"), 5), source, false, false);
    db->addPriceDataSet(test::versionedSet(QStringLiteral("BIG"), 3), source, false, false);
    const PriceDataSet big = test::versionedSet(QStringLiteral("BIG"), bars - 1);
    say(QStringLiteral("ready"));
    db->addPriceDataSet(big, source, false, false);
    say(QStringLiteral("stored"));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const QString command = a.value(0);
    try {
        if (command == QStringLiteral("create") && a.size() == 5)
            return create(a[1], a[2].toInt(), a[3], a[4]);
        if (command == QStringLiteral("churn") && a.size() == 4) return churn(a[1], a[2].toInt(), a[3]);
        if (command == QStringLiteral("load") && a.size() == 5) return load(a[1], a[2].toInt(), a[3], a[4]);
        if (command == QStringLiteral("hold") && a.size() == 2) return hold(a[1]);
        if (command == QStringLiteral("store-large") && a.size() == 3) return storeLarge(a[1], a[2].toInt());
    } catch (const Exception& e) {
        say(describe(e));
        return 1;
    }
    std::fprintf(stderr, "usage: see the head of PriceDatabaseChild.cpp\n");
    return 2;
}
