#pragma once

#include <QString>
#include <memory>

namespace qv::marketdata {

class SingleSourceDataSetFactory;

// Stands in for a data-source class: what the registry keeps under a display name. It makes
// instances with the class's plain constructor and answers the class-level adjustment questions.
// Each source class has exactly one descriptor object, so descriptors compare by address.
class DataSourceClass {
public:
    virtual ~DataSourceClass() = default;

    virtual QString className() const = 0;
    virtual std::shared_ptr<SingleSourceDataSetFactory> create() const = 0;

    virtual bool canAdjustForSplits() const { return false; }
    virtual bool canAdjustForDividends() const { return false; }
    // Derived from the two single answers, so a class that overrides those needs nothing more.
    virtual bool canAdjustForSplitsAndDividends() const
    {
        return canAdjustForSplits() && canAdjustForDividends();
    }
};

// The descriptor of a source class whose answers are the base answers (NO, NO, derived).
template <class Factory>
class PlainDataSourceClass : public DataSourceClass {
public:
    explicit PlainDataSourceClass(QString className) : className_(std::move(className)) {}
    QString className() const override { return className_; }
    std::shared_ptr<SingleSourceDataSetFactory> create() const override { return std::make_shared<Factory>(); }

private:
    QString className_;
};

// The descriptor of a source class that adjusts for splits and for dividends (YES, YES, YES).
template <class Factory>
class AdjustingDataSourceClass : public PlainDataSourceClass<Factory> {
public:
    using PlainDataSourceClass<Factory>::PlainDataSourceClass;
    bool canAdjustForSplits() const override { return true; }
    bool canAdjustForDividends() const override { return true; }
};

}  // namespace qv::marketdata
