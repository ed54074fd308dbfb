#pragma once

#include "marketdata/PriceDataSet.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv::tools {

// Reads lines "date,open,high,low,close,volume", oldest first, the date as yyyy-MM-dd (taken at
// midnight in the default time zone) and the numbers with "." as the decimal point. A first
// line that does not start with a date is taken as a header; empty lines are skipped. Gives
// nothing, with the reason in error, when the file cannot be read or a line is malformed.
std::optional<marketdata::PriceDataSet> readPriceCsv(const QString& path, QString& error);
// The same for the text of a file; the name is what failures call it.
std::optional<marketdata::PriceDataSet> readPriceCsvText(const QByteArray& text, const QString& name, QString& error);

}  // namespace qv::tools
