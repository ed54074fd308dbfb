/*
 * Builds the rules, strategies and stock lists the document tests start from, and inspects saved
 * archives without the application's own reader. For that, a small recursive reader turns the XML
 * into a tree, from which the "$top" dictionary is picked and searched by key.
 */
#include "DocumentTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace qv::test {

// A fixture that cannot be opened gives empty data, which a document refuses to load, so the test
// fails at its load check.
QByteArray readDocumentFixture(const QString& name)
{
    QFile f(QStringLiteral(QV_DOCUMENT_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

sim::SignalRuleDescriptorPtr rule(const QString& expression, const QString& comment, const QString& priceExpression)
{
    auto r = std::make_shared<sim::SignalRuleDescriptor>();
    r->setExpressionString(expression);
    // A null comment, which is also the default argument, becomes an empty one.
    r->setCommentString(comment.isNull() ? QString(QLatin1String("")) : comment);
    // Null and empty differ here: null keeps the default price type, while an empty text still
    // makes the price a custom one.
    if (!priceExpression.isNull()) {
        r->setPriceType(QStringLiteral("Custom..."));
        r->setPriceExpressionString(priceExpression);
    }
    return r;
}

sim::TradeStrategyDescriptorPtr strategy(const QString& name, std::vector<sim::SignalRuleDescriptorPtr> rules)
{
    auto s = sim::TradeStrategyDescriptor::create();
    s->setName(name);
    s->setSignalRuleDescriptors(rules);
    return s;
}

app::ObservableStockListPtr stockList(const QString& name, const QString& stocks)
{
    return std::make_shared<app::ObservableStockList>(name, stocks);
}

QStringList strategyNames(const app::QVDocument& document)
{
    QStringList names;
    for (const auto& s : document.strategyDescriptors()) names.append(s->name());
    return names;
}

QStringList stockListNames(const app::QVDocument& document)
{
    QStringList names;
    for (const auto& s : document.stockLists()) names.append(s->name());
    return names;
}

void finishEventLoopTurn()
{
    // Handles what is already pending and returns without waiting for more.
    QCoreApplication::processEvents();
}

namespace {
// A property-list element read with the stream reader alone: its name, its text and its children
// (with their keys, for a dictionary).
struct Element {
    QString name;
    QString text;
    QList<std::pair<QString, Element>> children;
};

// Expects the reader to stand on a start element and leaves it on the matching end element, so the
// calling level can simply read on.
Element readElement(QXmlStreamReader& r)
{
    Element e;
    e.name = r.name().toString();
    QString key;
    while (!r.atEnd()) {
        r.readNext();
        // Text may arrive in several pieces, and the white space between children is collected
        // too.
        if (r.isCharacters()) e.text += r.text();
        else if (r.isStartElement()) {
            if (r.name() == u"key") key = r.readElementText();
            else {
                // The key belongs to the next element only. Clearing it leaves children of an
                // array with an empty key.
                e.children.append({key, readElement(r)});
                key.clear();
            }
        } else if (r.isEndElement()) break;
    }
    return e;
}

// Steps from the plist element to its root and returns a copy of "$top". Without one the result is
// an empty element, which has no keys.
Element topDictionary(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"plist") {
            while (!r.atEnd() && !r.readNextStartElement()) {
            }
            const Element root = readElement(r);
            for (const auto& [key, child] : root.children)
                if (key == u"$top") return child;
        }
    }
    return {};
}
}  // namespace

QStringList topLevelKeys(const QByteArray& xml)
{
    QStringList keys;
    // The loop keeps the temporary element alive because it binds directly to a member of it.
    for (const auto& [key, child] : topDictionary(xml).children) keys.append(key);
    return keys;
}

QString topLevelElement(const QByteArray& xml, const QString& key)
{
    for (const auto& [k, child] : topDictionary(xml).children)
        if (k == key) return child.name == u"dict" ? child.name : child.name + u' ' + child.text.trimmed();
    return {};
}

}  // namespace qv::test
