#pragma once

#include "URLDataSetFactory.h"

namespace qv::marketdata {

// Prices the user keeps: one comma-separated text file per ticker and adjustment pair in a
// folder, named "TICKER__SPLITADJ__DIVADJ.csv" (or SPLITUNADJ, DIVUNADJ), one bar per line, oldest
// first: date, open, high, low, close, volume. Only the days of the requested period are kept.
class FileDataSetFactory : public URLDataSetFactory {
public:
    static inline const QString DisplayName = QStringLiteral("Comma Separated Values (CSV) Files");
    // The user default holding the folder of the price files.
    static inline const QString FileDataSetFactoryRootDirectoryKey =
        QStringLiteral("FileDataSetFactoryRootDirectoryKey");
    // The folder's default: "CSV Data" in the application-support folder.
    static QString defaultRootDirectoryPath();

    // The folder is the user default's value at construction time (its default when none is set).
    FileDataSetFactory();
    explicit FileDataSetFactory(QString rootDirectoryPath);
    static std::shared_ptr<FileDataSetFactory> initWithRootDirectoryPath(const QString& rootDirectoryPath);

    const QString& rootDirectoryPath() const { return rootDirectoryPath_; }

    // YES to all three adjustment questions: the adjustment pair picks the file.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    // The file's name for a ticker and this source's adjustment pair.
    QString fileNameForTicker(const QString& ticker) const;

    // The file in the folder. A ticker that would lead out of the folder gives no address and the
    // could-not-be-retrieved text, so no file outside is read.
    std::optional<QUrl> URLForStartDate(const DateBound& startDate, const DateBound& endDate, const Stock& stock,
                                        QString& failureReason) override;
    bool addData(const QByteArray& data, PriceDataSet& set, const DateBound& startDate, const DateBound& endDate,
                 const Stock& stock) override;

private:
    QString rootDirectoryPath_;
};

}  // namespace qv::marketdata
