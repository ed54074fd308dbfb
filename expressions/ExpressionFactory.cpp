/*
 * Parses expression text by recursive descent and fills the keyword registry in which the parser
 * looks up kinds. The constructor loads the built-in class names from a property list, finds each
 * kind by name and adds its keywords. createExpressionFromString then reads one expression: a
 * keyword selects a kind, a branch kind reads its arguments through the same reader, and a literal
 * kind or bare number ends the recursion. One scanner over the text is passed by reference through
 * these calls, so each step continues where the previous one stopped. A null result passes back up
 * and ends the parse.
 */
#include "ExpressionFactory.h"

#include "BranchExpression.h"
#include "ExpressionKind.h"
#include "ExpressionKindRegistry.h"
#include "Literal.h"
#include "Table.h"
#include "foundation/CharacterSet.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/PlistXml.h"
#include "foundation/Scanner.h"
#include "foundation/StringExtensions.h"

#include <QFile>
#include <QSet>
#include <cstdlib>

// The resource list is compiled into this library; registering it here keeps it when the
// library is linked statically.
static void initExpressionResources()
{
    // Q_INIT_RESOURCE does not work inside a namespace, so this function has to stay outside
    // qv::expr.
    Q_INIT_RESOURCE(expressions);
}

namespace qv::expr {

namespace {

const QString ExpressionClassesResource = QStringLiteral(":/ExpressionClasses.plist");

// Returns the names in file order. A file that cannot be opened or parsed, a wrong root or a
// non-string item raises, so a partial list is not returned.
QStringList readExpressionClassNames()
{
    // Has to come before the file is opened: in a static build the ":/" path may not resolve until
    // the resource is registered.
    initExpressionResources();
    QFile file(ExpressionClassesResource);
    if (!file.open(QIODevice::ReadOnly)) raiseInternalInconsistency(QStringLiteral("ExpressionClasses.plist not found."));
    const QByteArray xml = file.readAll();
    PlistTree tree;
    try {
        tree = parsePlistXml(xml);
    } catch (const Exception&) {
        raiseInternalInconsistency(QStringLiteral("File parse failed."));
    }
    // The array and its items are borrowed from the tree, so the tree must outlive the loop below
    // and the items are not freed here.
    plist_t names = plist_get_node_type(tree.get()) == PLIST_DICT
                        ? plist_dict_get_item(tree.get(), "ExpressionClassNames")
                        : nullptr;
    if (!names || plist_get_node_type(names) != PLIST_ARRAY)
        raiseInternalInconsistency(QStringLiteral("File parse failed."));
    QStringList result;
    const uint32_t count = plist_array_get_size(names);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(names, i);
        if (plist_get_node_type(item) != PLIST_STRING) raiseInternalInconsistency(QStringLiteral("File parse failed."));
        char* text = nullptr;
        // libplist hands out a newly allocated copy of the string; QString::fromUtf8 copies it
        // again, after which the buffer has to be freed here.
        plist_get_string_val(item, &text);
        result.append(QString::fromUtf8(text));
        std::free(text);
    }
    return result;
}

QList<const ExpressionKind*> loadBuiltinExpressionClasses()
{
    QList<const ExpressionKind*> kinds;
    for (const QString& name : readExpressionClassNames()) {
        const ExpressionKind* kind = ExpressionKindRegistry::shared().kindNamed(name);
        if (!kind) {
            Log::write(QStringLiteral("Class not found while loading built in expressions."));
            continue;
        }
        kinds.append(kind);
    }
    return kinds;
}

// Whitespace is not in the set, so a token runs on to the next bracket or comma and a keyword may
// contain spaces.
const CharacterSet& tokenTerminators()
{
    static const CharacterSet set = CharacterSet::fromCharacters(QStringLiteral("(),"));
    return set;
}

void addParserRow(Table& failureTable, const QString& reason, const QString& explanation)
{
    failureTable.addRowWithDictionary({{FailureReasonString, reason}, {FailureExplanationString, explanation}});
}

// Quotes the text up to the scan position, so failure rows show where reading stopped.
QString textSoFar(const Scanner& scanner)
{
    return scanner.string().left(scanner.scanLocation());
}

}  // namespace

ExpressionFactory::ExpressionFactory()
{
    for (const ExpressionKind* kind : builtinExpressionClasses()) {
        for (const QString& keyword : kind->userDescriptionDictionary().keywords) {
            // A refusal does not depend on which kind holds the keyword: one kind giving "Eq" and
            // "EQ", or a class name listed twice in the resource, raises here as well.
            if (!addKeyword(keyword, *kind)) {
                raiseInternalInconsistency(
                    QStringLiteral("Two built in expression classes have the same keyword: %1.").arg(keyword));
            }
        }
    }
}

ExpressionFactory& ExpressionFactory::sharedExpressionFactory()
{
    static ExpressionFactory factory;
    return factory;
}

const QList<const ExpressionKind*>& ExpressionFactory::builtinExpressionClasses()
{
    static const QList<const ExpressionKind*> kinds = loadBuiltinExpressionClasses();
    return kinds;
}

bool ExpressionFactory::addKeyword(const QString& keyword, const ExpressionKind& kind)
{
    // The parser lowers its token in the same way before the lookup; both sides must keep the same
    // folding or registered keywords would not be found.
    const QString key = keyword.toLower();
    if (classForKeywordDictionary_.contains(key)) return false;
    classForKeywordDictionary_.insert(key, &kind);
    return true;
}

QList<const ExpressionKind*> ExpressionFactory::availableExpressionClasses() const
{
    QSet<const ExpressionKind*> seen;
    QList<const ExpressionKind*> kinds;
    for (const ExpressionKind* kind : classForKeywordDictionary_) {
        // A kind sits in the registry once per keyword; EqualsOperator, for example, is met under
        // both "equals" and "eq" but listed once.
        if (!seen.contains(kind)) {
            seen.insert(kind);
            kinds.append(kind);
        }
    }
    return kinds;
}

ExpressionPtr ExpressionFactory::createExpressionFromString(const QString& text, Table& failureTable) const
{
    Scanner scanner(text);
    ExpressionPtr expression = _createNextExpressionFromScanner(scanner, failureTable, 0);
    if (!expression) return nullptr;
    // The reader stops after one complete expression, so in "Eq(1, 2))" the last bracket is still
    // unread here; the finished tree is dropped and a row is written instead.
    if (scanner.isAtEnd()) return expression;
    addParserRow(failureTable, QStringLiteral("Extra characters were found after the first expression."),
                 QStringLiteral("The characters '%1' do not form part of the expression. You may have "
                                "tried to enter two expressions in one spot, or maybe you accidentally "
                                "typed some extra characters. In any case, you may only enter one "
                                "expression at a time, and the extra characters must be removed for "
                                "the expression to be valid.")
                     .arg(scanner.remainingString()));
    return nullptr;
}

ExpressionPtr ExpressionFactory::_createNextExpressionFromScanner(Scanner& scanner, Table& failureTable,
                                                                  int depth) const
{
    // Checked before anything is read, because each level uses call stack. The root has depth 0
    // and its arguments depth 1, so depth 1000 is still accepted and 1001 is refused.
    if (depth > MaximumNestingDepth) {
        addParserRow(failureTable, QStringLiteral("The expression is nested too deeply."),
                     QStringLiteral("An expression may be nested at most 1000 levels deep. Simplify the "
                                    "expression."));
        return nullptr;
    }

    QString token;
    // Fails when no text stands before the next terminator or the end, as for the first argument
    // of "Eq(,2)" or for an empty text.
    if (!scanner.scanUpToCharactersFromSet(tokenTerminators(), &token)) {
        addParserRow(failureTable, QStringLiteral("An expression keyword was expected, but not found."),
                     QStringLiteral("A keyword was expected after this text:\n%1\nA complete expression "
                                    "may not have been entered, or an extra opening bracket may have "
                                    "been entered that does not belong. Try to locate any 'unbalanced' "
                                    "parentheses or places where you may have forgotten to enter an "
                                    "expression.")
                         .arg(textSoFar(scanner)));
        return nullptr;
    }
    // The token reaches right up to the bracket, so "Eq (1, 2)" yields "Eq " and would miss the
    // registry without this trim.
    token = stringByRemovingTrailingWhitespaceAndNewlinesFromString(token);
    const bool openingBracket = scanner.scanString(QStringLiteral("("));
    const ExpressionKind* kind = classForKeywordDictionary_.value(token.toLower(), nullptr);

    ExpressionPtr expression;
    if (kind && openingBracket) {
        if (kind->isBranchKind()) {
            // Depth grows only here; _createBranchExpression hands the value on unchanged, so
            // sibling arguments share one depth.
            expression = _createBranchExpression(scanner, *kind, failureTable, depth + 1);
        } else if (kind->isLiteralKind()) {
            expression = _createLiteral(scanner, *kind, failureTable);
        } else {
            raise(ExceptionName::InvalidType,
                  QStringLiteral("In ExpressionFactory, an expression was neither a Literal nor a "
                                 "BranchExpression"));
        }
    } else if (!kind) {
        // A token that is no keyword may still be a bare number, which is complete by itself and
        // returns before the closing bracket check.
        Scanner numberScanner(token);
        if (const std::optional<Number> number = _mostSpecificNumber(numberScanner))
            return Literal::literalWithObject(number, number->numericType());
        addParserRow(failureTable, QStringLiteral("An invalid expression keyword was found."),
                     QStringLiteral("The keyword '%1' was found, but is not a valid expression keyword. "
                                    "Check the spelling against the keywords listed in the Expression "
                                    "Library.")
                         .arg(token));
    }
    // Reached by a known keyword without a bracket, and also by an unknown one, so the text "Foo"
    // gives two rows: invalid keyword and missing bracket.
    if (!openingBracket) {
        addParserRow(failureTable, QStringLiteral("An opening bracket was expected, but not found."),
                     QStringLiteral("An opening bracket was expected after the keyword '%1'. Perhaps "
                                    "this has been left out by accident, or another character has been "
                                    "entered by mistake.")
                         .arg(token));
        return nullptr;
    }
    // An unknown keyword or a failed argument has already written its row, so none is added here.
    if (!expression) return nullptr;
    // Also catches surplus arguments: a kind with two parameters stops after the second, so in
    // "(1, 2, 3)" a comma stands where the bracket is expected.
    if (!scanner.scanString(QStringLiteral(")"))) {
        addParserRow(failureTable, QStringLiteral("A closing bracket appears to be missing or misplaced."),
                     QStringLiteral("The expression '%1' does not seem to have a closing bracket, or has "
                                    "too many subexpressions. Check that parentheses in the expression "
                                    "are balanced, and that the correct number of subexpressions have "
                                    "been used, by referring to the Expression Library.")
                         .arg(token));
        return nullptr;
    }
    return expression;
}

ExpressionPtr ExpressionFactory::_createBranchExpression(Scanner& scanner, const ExpressionKind& kind,
                                                         Table& failureTable, int depth) const
{
    // The first n - 1 arguments must each be followed by a comma and the last is read after the
    // loop. With n = 2 the loop runs once; with n = 0 the bound wraps to 4294967295.
    const uint32_t n = kind.numberOfParameters();
    SubExpressions subExpressions;
    // Unsigned on purpose: a kind without argument descriptions reads until a read fails.
    for (uint32_t i = 0; i < n - 1u; ++i) {
        ExpressionPtr argument = _createNextExpressionFromScanner(scanner, failureTable, depth);
        if (!argument) return nullptr;
        subExpressions.push_back(std::move(argument));
        if (!scanner.scanString(QStringLiteral(","))) {
            addParserRow(failureTable, QStringLiteral("A comma seems to be missing."),
                         QStringLiteral("A comma was not found where one was expected, after this "
                                        "text\n%1\nThis may also be caused by an expression having too "
                                        "few subexpressions.")
                             .arg(textSoFar(scanner)));
            return nullptr;
        }
    }
    ExpressionPtr last = _createNextExpressionFromScanner(scanner, failureTable, depth);
    if (!last) return nullptr;
    subExpressions.push_back(std::move(last));
    return kind.branchExpressionWithSubExpressions(std::move(subExpressions));
}

// Writes no row itself. Without a readable number the literal becomes zero or false, and text left
// before the closing bracket is reported by the caller's bracket check.
ExpressionPtr ExpressionFactory::_createLiteral(Scanner& scanner, const ExpressionKind& kind, Table&) const
{
    return kind.literalWithObject(_mostSpecificNumber(scanner));
}

// Tries the words first, then an integer, then a float, so "12" stays an integer while "12.5"
// becomes a float.
std::optional<Number> ExpressionFactory::_mostSpecificNumber(Scanner& scanner)
{
    const qsizetype start = scanner.scanLocation();
    if (scanner.scanString(QStringLiteral("true"))) return Number::numberWithBool(true);
    if (scanner.scanString(QStringLiteral("false"))) return Number::numberWithBool(false);
    int32_t integer = 0;
    if (scanner.scanInt(&integer)) {
        // Only a decimal point right after the digits makes the number a float.
        if (scanner.isAtEnd() || scanner.string().at(scanner.scanLocation()) != u'.')
            return Number::numberWithInt(integer);
        // For "12.5" the integer scan has already consumed "12"; without going back, the float
        // scan would start at ".5" and give 0.5.
        scanner.setScanLocation(start);
        float value = 0.0f;
        if (!scanner.scanFloat(&value))
            raiseInternalInconsistency(QStringLiteral("Scanning failure in mostSpecificNumberForScanner"));
        return Number::numberWithFloat(value);
    }
    float value = 0.0f;
    if (scanner.scanFloat(&value)) return Number::numberWithFloat(value);
    return std::nullopt;
}

}  // namespace qv::expr
