// Bytes as the price database file, which another program, a damaged disk or a future SQLite may
// have written: opened, a set fetched, and a set stored and fetched back. A failure must be one of
// the named exceptions; a set read from the file holds every bar the file holds for it (a failed
// read of a damaged file is never a cached set, least of all one without bars: an index of bars
// that lost them passes SQLite's quick check, for one); a store that succeeded must read back.
#include "FuzzSupport.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/SQLDatabase.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

using namespace qv;
using namespace qv::marketdata;

namespace {

const QString source = QStringLiteral("Fuzz");

// The bars the file holds for the key, counted from the tables themselves, past every index;
// nothing when they cannot be read.
std::optional<qint64> barsInFile(const QString& file, const QString& ticker, bool split)
{
    SQLDatabase raw(file);
    if (!raw.openReadOnly(false)) return std::nullopt;
    const auto r = raw.performQuery(
        QStringLiteral("SELECT COUNT(*) FROM PriceDataSets AS s NOT INDEXED JOIN PriceDataEntries AS e NOT INDEXED "
                       "ON e.priceDataSet = s.id WHERE s.stockSymbol = ? AND s.dataSource = ? AND s.splitAdjusted = ? "
                       "AND s.dividendAdjusted = 0"),
        {ticker, source, int(split)});
    if (!r || r->rowCount() != 1) return std::nullopt;
    return r->rowAtIndex(0)->int64ForColumnAtIndex(0);
}

PriceDataSet freshSet()
{
    PriceDataSet set(Stock(QStringLiteral("NEW")), midnight(2005, 1, 3), midnight(2005, 1, 7));
    for (int d = 3; d <= 7; ++d) set.addDataEntry(PriceDataEntry(midnight(2005, 1, d), 1.5f, 2, 1, 1.25f, 1000u * d));
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    Log::setSink([](const QString&) {});  // every moved-aside file is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = fuzz::temporaryHome() + QStringLiteral("/price-database");
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/PricesDatabase.qvdb");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(fuzz::bytes(data, size));
    }

    try {
        const std::shared_ptr<PriceDatabase> db = PriceDatabase::initWithFilePath(file);
        if (!db) return 0;
        // The seeds hold a set under this key.
        std::shared_ptr<PriceDataSet> cached;
        try {
            cached = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false);
        } catch (const Exception&) {
        }
        if (cached) {
            const std::optional<qint64> bars = barsInFile(file, QStringLiteral("AAA"), false);
            if (!bars || *bars != qint64(cached->numberOfEntries())) std::abort();
        }

        const PriceDataSet fresh = freshSet();
        bool stored = false;
        try {
            db->addPriceDataSet(fresh, source, true, false);
            stored = true;
        } catch (const Exception&) {
        }
        if (stored) {
            const auto back = db->priceDataSetForStock(Stock(QStringLiteral("NEW")), source, true, false);
            if (!back || back->numberOfEntries() != fresh.numberOfEntries()) std::abort();
            for (size_t i = 0; i < fresh.numberOfEntries(); ++i)
                if (back->dataEntryAtIndex(i).volume != fresh.dataEntryAtIndex(i).volume) std::abort();
        }
    } catch (const Exception&) {
    }
    return 0;
}
