#include "RandomWalkDataSetFactory.h"

#include "DataSourceClass.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace qv::marketdata {

namespace {

struct Generator {
    std::mutex mutex;
    std::shared_ptr<RandomSource> source;
    bool seeded = false;
};
Generator& generator()
{
    static Generator g;
    return g;
}

// The C library's generator, seeded from the clock before its first draw, so every run of the
// program walks anew. Called under the generator's lock.
uint32_t libraryDraw(Generator& g)
{
    if (!g.seeded) {
        const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        std::srand(static_cast<unsigned>(ticks ^ (ticks >> 32)));
        g.seeded = true;
    }
    return static_cast<uint32_t>(std::rand());
}

// The five draws of each bar of a run, taken in one go: every draw is still serialised and a
// walk's draws stay in order, but concurrent walks do not contend for the lock bar by bar.
constexpr size_t barsPerDraw = 64;
using Draws = std::array<double, 5 * barsPerDraw>;

void drawBars(Draws& u, size_t bars)
{
    std::array<uint32_t, 5 * barsPerDraw> r{};
    const size_t count = 5 * bars;
    {
        Generator& g = generator();
        std::lock_guard lock(g.mutex);
        for (size_t k = 0; k < count; ++k) r[k] = g.source ? g.source->next31() : libraryDraw(g);
    }
    for (size_t k = 0; k < count; ++k) u[k] = static_cast<double>(r[k]) * 0x1p-31;
}

bool sameStart(const CalendarDate& a, const CalendarDate& b)
{
    return a == b && a.timeSpec() == b.timeSpec() && a.offsetFromUtc() == b.offsetFromUtc()
        && a.timeZone() == b.timeZone();
}

// The weekdays of a walk from the start up to the last instant, each at the start's time of day.
// Every stock of a request walks the same period, and making the dates (time-zone arithmetic,
// which threads share badly) is the costly part of a walk, so the last period's dates are kept.
using Days = std::shared_ptr<const std::vector<CalendarDate>>;
Days weekdays(const CalendarDate& from, qint64 last)
{
    struct Cache {
        std::mutex mutex;
        CalendarDate from;
        qint64 last = 0;
        Days days;
    };
    static Cache cache;
    {
        std::lock_guard lock(cache.mutex);
        if (cache.days && cache.last == last && sameStart(cache.from, from)) return cache.days;
    }
    auto days = std::make_shared<std::vector<CalendarDate>>();
    if (!from.isValid()) return days;
    const QDate firstDay = from.date();
    // Each day is counted from the start, so a day whose midnight falls in a daylight-saving gap
    // does not move the time of day of the days after it. The first weekday past the end stops.
    for (qint64 k = 0;; ++k) {
        const int weekday = firstDay.addDays(k).dayOfWeek();
        if (weekday == Qt::Saturday || weekday == Qt::Sunday) continue;
        CalendarDate d = from.addDays(k);
        if (d.toMSecsSinceEpoch() > last) break;
        days->push_back(std::move(d));
    }
    std::lock_guard lock(cache.mutex);
    cache.from = from;
    cache.last = last;
    cache.days = days;
    return days;
}

}  // namespace

const DataSourceClass& RandomWalkDataSetFactory::dataSourceClass()
{
    static const PlainDataSourceClass<RandomWalkDataSetFactory> cls(QStringLiteral("RandomWalkDataSetFactory"));
    return cls;
}

std::shared_ptr<RandomSource> RandomWalkDataSetFactory::setRandomSource(std::shared_ptr<RandomSource> source)
{
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    std::swap(g.source, source);
    return source;
}

std::shared_ptr<PriceDataSet> RandomWalkDataSetFactory::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                                       const DateBound& endDate,
                                                                                       const QString& stockString,
                                                                                       QString& failureString)
{
    (void)failureString;
    auto set = std::make_shared<PriceDataSet>(Stock::stockWithTicker(stockString), startDate, endDate);

    const CalendarDate last = endDate ? *endDate : Clock::now();
    const Days days = last.isValid() ? weekdays(startDate ? *startDate : distantPast(), last.toMSecsSinceEpoch())
                                     : std::make_shared<const std::vector<CalendarDate>>();

    float p = 50.0f;
    uint32_t v = 1000000;
    Draws draws;
    for (size_t first = 0; first < days->size(); first += barsPerDraw) {
        const size_t bars = std::min(barsPerDraw, days->size() - first);
        drawBars(draws, bars);
        for (size_t i = 0; i < bars; ++i) {
            const double* u = &draws[5 * i];
            p = static_cast<float>(static_cast<double>(p) * (100.0 + 5.0 * (2.0 * u[0] - 1.0)) / 100.0);
            const float highFactor = 100.0f + 5.0f * static_cast<float>(u[1]);
            const float lowFactor = 100.0f - 5.0f * static_cast<float>(u[2]);
            const float high = static_cast<float>(static_cast<double>(p) * static_cast<double>(highFactor) / 100.0);
            const float low = static_cast<float>(static_cast<double>(p) * static_cast<double>(lowFactor) / 100.0);
            const float open = low + (high - low) * static_cast<float>(u[3]);
            v = volumeFromDouble(static_cast<double>(v) * (100.0 + 20.0 * (2.0 * u[4] - 1.0)) / 100.0);
            set->addDataEntry(PriceDataEntry((*days)[first + i], open, high, low, p, v));
        }
    }

    updatePriceDatabaseForPriceDataSets({set});
    return set;
}

}  // namespace qv::marketdata
