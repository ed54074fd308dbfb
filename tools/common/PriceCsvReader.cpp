#include "PriceCsvReader.h"

#include "foundation/CalendarDate.h"

#include <QFile>
#include <limits>

namespace qv::tools {

std::optional<marketdata::PriceDataSet> readPriceCsv(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    marketdata::PriceDataSet set;
    int lineNumber = 0;
    bool first = true;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u',');
        const QDate date = QDate::fromString(fields.value(0).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (first && !date.isValid()) {
            first = false;
            continue;
        }
        first = false;
        auto fail = [&](const QString& what) {
            error = QStringLiteral("%1:%2: %3").arg(path, QString::number(lineNumber), what);
            return std::nullopt;
        };
        if (fields.size() != 6) return fail(QStringLiteral("expected six fields"));
        if (!date.isValid()) return fail(QStringLiteral("the date is not yyyy-MM-dd"));
        float prices[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            prices[i] = fields[i + 1].trimmed().toFloat(&ok);  // C locale whatever the process's
            if (!ok) return fail(QStringLiteral("a price is not a number"));
        }
        bool ok = false;
        const qulonglong volume = fields[5].trimmed().toULongLong(&ok);
        if (!ok || volume > std::numeric_limits<uint32_t>::max())
            return fail(QStringLiteral("the volume is not a 32-bit count"));
        set.addDataEntry(marketdata::PriceDataEntry(midnight(date), prices[0], prices[1], prices[2],
                                                    prices[3], static_cast<uint32_t>(volume)));
    }
    return set;
}

}  // namespace qv::tools
