/*
 * Holds a trading rule as the texts a user edits and translates between those texts and the
 * numeric codes for signals and orders. The text lists are the basis of the translation: a
 * position in a list selects a code or, for price types, a ready-made price expression. Edits by
 * key and decoding go through the same setters as direct calls, so choosing a price type also
 * fills in its expression on those paths. Two further yes-or-no properties are worked out from the
 * price type and the order type and are not stored.
 */
#include "SignalRuleDescriptor.h"

#include "TradingCodes.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

namespace qv::sim {

namespace {
// encodeWithCoder and initWithCoder share these names. Changing one would leave the matching value
// in existing archives unread.
const QString ClassVersionKey = QStringLiteral("ClassVersionKey");
const QString SignalTypeKey = QStringLiteral("SignalTypeKey");
const QString OrderKey = QStringLiteral("OrderKey");
const QString ExpressionKey = QStringLiteral("ExpressionKey");
const QString CommentKey = QStringLiteral("CommentKey");
const QString PriceExpressionKey = QStringLiteral("PriceExpressionKey");
const QString PriceTypeKey = QStringLiteral("PriceTypeKey");

const QString CustomPriceType = QStringLiteral("Custom...");
const QString InvalidType = QStringLiteral("InvalidType");

// Runs parallel to priceTypes(): setPriceType finds a position there and reads the expression at
// the same position here. Both lists must grow and change order together, or a price type would
// get the wrong expression or an index past the end.
const QStringList& priceExpressions()
{
    static const QStringList list{
        QStringLiteral("close(-1)"),
        QStringLiteral("open(-1)"),
        QStringLiteral("high(-1)"),
        QStringLiteral("low(-1)"),
        QStringLiteral("multiply( close(-1), 0.99 )"),
        QStringLiteral("multiply( close(-1), 1.01 )"),
        QString(),
    };
    return list;
}

namespace Key {
// The names under which properties are read, set and observed. The last two belong to derived
// values, which setValueForKey refuses.
const QString signalType = QStringLiteral("signalType");
const QString orderType = QStringLiteral("orderType");
const QString expressionString = QStringLiteral("expressionString");
const QString commentString = QStringLiteral("commentString");
const QString priceType = QStringLiteral("priceType");
const QString priceExpressionString = QStringLiteral("priceExpressionString");
const QString priceTypeIsCustom = QStringLiteral("priceTypeIsCustom");
const QString orderTypeHasPrice = QStringLiteral("orderTypeHasPrice");
}  // namespace Key
}  // namespace

SignalRuleDescriptor::SignalRuleDescriptor()
    : signalType_(QStringLiteral("Buy")), orderType_(QStringLiteral("Market Open")),
      expressionString_(QLatin1String("")), commentString_(QLatin1String(""))
{
    // Going through the setter also fills the price expression, here with close(-1).
    setPriceType(QStringLiteral("Previous close price"));
}

// Builds the copy through the setters, with the price type last. A custom type leaves the
// expression copied just before it alone, while a listed type writes its own expression from the
// list.
std::shared_ptr<SignalRuleDescriptor> SignalRuleDescriptor::copy() const
{
    auto c = std::shared_ptr<SignalRuleDescriptor>(new SignalRuleDescriptor(Empty{}));
    c->setSignalType(signalType_);
    c->setOrderType(orderType_);
    c->setExpressionString(expressionString_);
    c->setCommentString(commentString_);
    c->setPriceExpressionString(priceExpressionString_);
    c->setPriceType(priceType_);
    return c;
}

void SignalRuleDescriptor::setSignalType(const QString& text) { changeProperty(Key::signalType, signalType_, text); }
void SignalRuleDescriptor::setOrderType(const QString& text) { changeProperty(Key::orderType, orderType_, text); }
void SignalRuleDescriptor::setExpressionString(const QString& text)
{
    changeProperty(Key::expressionString, expressionString_, text);
}
void SignalRuleDescriptor::setCommentString(const QString& text)
{
    changeProperty(Key::commentString, commentString_, text);
}
void SignalRuleDescriptor::setPriceExpressionString(const QString& text)
{
    changeProperty(Key::priceExpressionString, priceExpressionString_, text);
}

// A listed type overwrites the price expression: "1% less than previous close" is at position 4
// and gives multiply( close(-1), 0.99 ). The custom type returns early so that the expression
// already there stays for the user to edit. A text that is not in the list clears the expression.
void SignalRuleDescriptor::setPriceType(const QString& text)
{
    changeProperty(Key::priceType, priceType_, text);
    if (text == CustomPriceType) return;
    const qsizetype i = priceTypes().indexOf(text);
    setPriceExpressionString(i >= 0 ? priceExpressions()[i] : QString());
}

bool SignalRuleDescriptor::priceTypeIsCustom() const
{
    return priceType_ == CustomPriceType;
}

// Compares with the exact spelling used in orderTypes(); any other text counts as having no price.
bool SignalRuleDescriptor::orderTypeHasPrice() const
{
    return orderType_ == u"Limit Order" || orderType_ == u"Stop Order";
}

// The position is the signal type code, 0 for buy, 1 for hold and 2 for sell, so a new order of
// entries would change what the codes mean.
const QStringList& SignalRuleDescriptor::signalTypes()
{
    static const QStringList list{QStringLiteral("Buy"), QStringLiteral("Hold"), QStringLiteral("Sell")};
    return list;
}

// The conversions below address these entries by number, so a change of order here has to be made
// in each of them as well.
const QStringList& SignalRuleDescriptor::orderTypes()
{
    static const QStringList list{QStringLiteral("Market Open"), QStringLiteral("Market Close"),
                                  QStringLiteral("Limit Order"), QStringLiteral("Stop Order")};
    return list;
}

const QStringList& SignalRuleDescriptor::priceTypes()
{
    static const QStringList list{
        QStringLiteral("Previous close price"),
        QStringLiteral("Previous open price"),
        QStringLiteral("Previous high price"),
        QStringLiteral("Previous low price"),
        QStringLiteral("1% less than previous close"),
        QStringLiteral("1% more than previous close"),
        CustomPriceType,
    };
    return list;
}

QString SignalRuleDescriptor::signalRuleSignalTypeForSignalType(int32_t code)
{
    // The range is tested before the code is used as an index into the list of three.
    if (code < 0 || code > 2) raise(InvalidType, QStringLiteral("Invalid case in signalRuleSignalTypeForSignalType"));
    return signalTypes()[code];
}

int32_t SignalRuleDescriptor::signalTypeForSignalRuleSignalType(const QString& text)
{
    // The match is exact, including upper and lower case. "Sell" gives 2, and an unknown text
    // gives -1, which raises.
    const qsizetype i = signalTypes().indexOf(text);
    if (i < 0) raise(InvalidType, QStringLiteral("Invalid case in signalTypeForSignalRuleSignalType"));
    return static_cast<int32_t>(i);
}

// The time matters for market orders alone; a limit or stop order is named whatever time comes
// with it. A market order at a time other than the open or the close has no text and raises.
QString SignalRuleDescriptor::signalRuleOrderTypeForOrder(int32_t order, int32_t timeOfTrade)
{
    if (order == Order::Market && timeOfTrade == TimeOfTrade::AtOpen) return orderTypes()[0];
    if (order == Order::Market && timeOfTrade == TimeOfTrade::AtClose) return orderTypes()[1];
    if (order == Order::Limit) return orderTypes()[2];
    if (order == Order::Stop) return orderTypes()[3];
    raise(InvalidType, QStringLiteral("Invalid type in signalRuleOrderTypeForOrder..."));
}

// Together with orderForSignalRuleOrderType this splits one text into two codes: "Market Close"
// gives AtClose here and Market there. An unknown text has position -1 and falls through to the
// exception.
int32_t SignalRuleDescriptor::timeOfTradeForSignalRuleOrderType(const QString& text)
{
    switch (orderTypes().indexOf(text)) {
    case 0: return TimeOfTrade::AtOpen;
    case 1: return TimeOfTrade::AtClose;
    case 2:
    case 3: return TimeOfTrade::DuringDay;
    default: break;
    }
    raise(InvalidType, QStringLiteral("Invalid type in timeOfTradeForSignalRuleOrderType..."));
}

int32_t SignalRuleDescriptor::orderForSignalRuleOrderType(const QString& text)
{
    switch (orderTypes().indexOf(text)) {
    case 0:
    case 1: return Order::Market;
    case 2: return Order::Limit;
    case 3: return Order::Stop;
    default: break;
    }
    raise(InvalidType, QStringLiteral("Invalid type in orderForSignalRuleOrderType..."));
}

// Lists the six stored properties. The two derived ones are left out because keysDerivedFromKey
// ties each to the stored property it follows.
const QStringList& SignalRuleDescriptor::observedKeys()
{
    static const QStringList keys{Key::signalType, Key::orderType, Key::expressionString,
                                  Key::commentString, Key::priceType, Key::priceExpressionString};
    return keys;
}

// Reads the derived values as well as the stored ones; an unknown key raises instead of giving an
// empty value.
QVariant SignalRuleDescriptor::valueForKey(const QString& key) const
{
    if (key == Key::signalType) return signalType_;
    if (key == Key::orderType) return orderType_;
    if (key == Key::expressionString) return expressionString_;
    if (key == Key::commentString) return commentString_;
    if (key == Key::priceType) return priceType_;
    if (key == Key::priceExpressionString) return priceExpressionString_;
    if (key == Key::priceTypeIsCustom) return priceTypeIsCustom();
    if (key == Key::orderTypeHasPrice) return orderTypeHasPrice();
    raiseInternalInconsistency(QStringLiteral("Unknown key of a signal rule descriptor: ") + key);
}

// Setting the price type by key can replace the price expression too, so a caller that sets both
// to a custom choice can do so in either order, but a listed type set last decides the expression.
void SignalRuleDescriptor::setValueForKey(const QString& key, const QVariant& value)
{
    const QString text = value.toString();
    if (key == Key::signalType) setSignalType(text);
    else if (key == Key::orderType) setOrderType(text);
    else if (key == Key::expressionString) setExpressionString(text);
    else if (key == Key::commentString) setCommentString(text);
    else if (key == Key::priceType) setPriceType(text);
    else if (key == Key::priceExpressionString) setPriceExpressionString(text);
    else raiseInternalInconsistency(QStringLiteral("Unknown key of a signal rule descriptor: ") + key);
}

// Names the derived value to refresh when a stored one changes: a new order type can change
// whether there is a price, and a new price type whether it is custom.
QStringList SignalRuleDescriptor::keysDerivedFromKey(const QString& key) const
{
    if (key == Key::priceType) return {Key::priceTypeIsCustom};
    if (key == Key::orderType) return {Key::orderTypeHasPrice};
    return {};
}

// Compares the six stored texts; the derived values follow from them and need no test.
bool SignalRuleDescriptor::sameContent(const SignalRuleDescriptor& o) const
{
    return signalType_ == o.signalType_ && orderType_ == o.orderType_ && expressionString_ == o.expressionString_ &&
           commentString_ == o.commentString_ && priceType_ == o.priceType_ &&
           priceExpressionString_ == o.priceExpressionString_;
}

void SignalRuleDescriptor::encodeWithCoder(ArchiveEncoder& coder) const
{
    // The decoder tests only that this key is present and does not read the number.
    coder.encodeInt(ClassVersionKey, 1);
    coder.encodeObject(SignalTypeKey, archivedText(signalType_));
    coder.encodeObject(OrderKey, archivedText(orderType_));
    coder.encodeObject(ExpressionKey, archivedText(expressionString_));
    coder.encodeObject(CommentKey, archivedText(commentString_));
    coder.encodeObject(PriceExpressionKey, archivedText(priceExpressionString_));
    coder.encodeObject(PriceTypeKey, archivedText(priceType_));
}

std::shared_ptr<SignalRuleDescriptor> SignalRuleDescriptor::initWithCoder(ArchiveDecoder& coder)
{
    auto d = std::shared_ptr<SignalRuleDescriptor>(new SignalRuleDescriptor(Empty{}));
    // Without the version key no setter runs, and the descriptor is returned as the Empty
    // constructor made it.
    if (!coder.containsValueForKey(ClassVersionKey)) return d;
    d->setSignalType(coder.decodeText(SignalTypeKey));
    d->setOrderType(coder.decodeText(OrderKey));
    d->setExpressionString(coder.decodeText(ExpressionKey));
    d->setCommentString(coder.decodeText(CommentKey));
    // The expression is restored before the price type, as in copy(): a custom type keeps the
    // archived expression, and a listed one sets the text from the current list.
    d->setPriceExpressionString(coder.decodeText(PriceExpressionKey));
    d->setPriceType(coder.decodeText(PriceTypeKey));
    return d;
}

}  // namespace qv::sim
