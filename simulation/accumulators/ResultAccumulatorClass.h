#pragma once

#include "simulation/ResultFormatter.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv::sim {

class ResultAccumulator;

// The class side of a result accumulator: its class name, the identifier and formatter every
// new instance starts with, and how to make one. The results window looks classes up by name.
// A class's formatter is made when the class is first used and shared by all its instances;
// a class without a formatter shows its values' own text.
class ResultAccumulatorClass {
public:
    using Maker = std::unique_ptr<ResultAccumulator> (*)(bool intermediateResultsRetained);

    ResultAccumulatorClass(QString className, QString defaultResultIdentifier,
                           std::shared_ptr<const ResultFormatter> defaultFormatter, Maker maker)
        : className_(std::move(className)), defaultResultIdentifier_(std::move(defaultResultIdentifier)),
          defaultFormatter_(std::move(defaultFormatter)), maker_(maker)
    {
    }
    ResultAccumulatorClass(const ResultAccumulatorClass&) = delete;
    ResultAccumulatorClass& operator=(const ResultAccumulatorClass&) = delete;

    const QString& className() const { return className_; }
    const QString& defaultResultIdentifier() const { return defaultResultIdentifier_; }
    const std::shared_ptr<const ResultFormatter>& defaultFormatter() const { return defaultFormatter_; }
    std::unique_ptr<ResultAccumulator> resultAccumulatorWithIntermediateResultsRetained(bool retained) const
    {
        return maker_(retained);
    }

    // The concrete class of that name, or nothing.
    static const ResultAccumulatorClass* named(const QString& className);
    // The class names of the summary, the performance and the per-day results, each in the
    // order the results list them.
    static const QStringList& summaryClassNames();
    static const QStringList& performanceClassNames();
    static const QStringList& perDayClassNames();

private:
    QString className_;
    QString defaultResultIdentifier_;
    std::shared_ptr<const ResultFormatter> defaultFormatter_;
    Maker maker_;
};

}  // namespace qv::sim
