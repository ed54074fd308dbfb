/*
 * Follows an edit from a property setter to its observers and on into the undo history. Setting
 * the name reports the old and new values, and an observer turns the old value into an undo step.
 * Undoing calls the setter again, so the same observer registers the opposite step, which becomes
 * the redo. Turns of the event loop, or an explicit group, decide which steps are undone together.
 */
#include "foundation/KeyValueObserving.h"
#include "foundation/UndoManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// A model object with one stored and one derived property, edited through undo as documents do.
class Item : public KeyValueObservable {
public:
    // Read directly by the tests, but changed through setName(), since a direct assignment would
    // tell no observer.
    QString name;
    QVariant valueForKey(const QString& key) const override
    {
        if (key == u"name") return name;
        if (key == u"isNamed") return !name.isEmpty();
        return {};
    }
    void setValueForKey(const QString& key, const QVariant& v) override
    {
        // Other keys are ignored, among them "isNamed", which only follows from the name.
        if (key == u"name") setName(v.toString());
    }
    void setName(const QString& n) { changeProperty(QStringLiteral("name"), name, n); }

protected:
    // Makes a change of the name also report "isNamed", with its value before and after.
    QStringList keysDerivedFromKey(const QString& key) const override
    {
        return key == u"name" ? QStringList{QStringLiteral("isNamed")} : QStringList{};
    }
};
}  // namespace

TEST(KeyValueObserving, ObserversHearOldAndNewValuesAndDerivedKeys)
{
    Item item;
    QList<KeyValueObservable::Change> seen;
    const auto a = item.addObserver("name", [&](KeyValueObservable&, const auto& c) { seen << c; });
    const auto b = item.addObserver("isNamed", [&](KeyValueObservable&, const auto& c) { seen << c; });
    // One call gives two changes, the name first: "" to "A", then isNamed from false to true.
    item.setName("A");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].key, QStringLiteral("name"));
    EXPECT_EQ(seen[0].oldValue.toString(), QString());
    EXPECT_EQ(seen[0].newValue.toString(), QStringLiteral("A"));
    EXPECT_EQ(seen[1].key, QStringLiteral("isNamed"));
    EXPECT_FALSE(seen[1].oldValue.toBool());
    EXPECT_TRUE(seen[1].newValue.toBool());
    item.removeObserver(a);
    item.removeObserver(b);
    item.setName("B");
    EXPECT_EQ(seen.size(), 2);
}

TEST(UndoManager, ObservedEditsUndoAndRedoUnderOneName)
{
    UndoManager undo;
    Item item;
    // The document's pattern: every observed edit registers the inverse edit named "Edit".
    item.addObserver("name", [&](KeyValueObservable& object, const KeyValueObservable::Change& c) {
        const QVariant old = c.oldValue;
        // The step runs long after this callback returns, so it holds its own copy of the old
        // value. The object is held by reference and must still exist when the step runs.
        undo.registerUndo([&object, old] { object.setValueForKey("name", old); });
        undo.setActionName("Edit");
    });
    item.setName("first");
    QCoreApplication::processEvents();  // one user action per turn of the event loop
    item.setName("second");
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit"));
    undo.undo();
    EXPECT_EQ(item.name, QStringLiteral("first"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Edit"));
    undo.undo();
    EXPECT_EQ(item.name, QString());
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    undo.redo();
    EXPECT_EQ(item.name, QStringLiteral("second"));
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    // The name is back at "first" here with "second" waiting to be redone; this edit drops that
    // step.
    item.setName("other");  // a new edit forgets what could be redone
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, StepsOfOneGroupUndoInReverseOrder)
{
    UndoManager undo;
    QStringList list{"a", "b", "c", "d"};
    undo.beginUndoGrouping();
    // The higher row goes first so that taking "d" does not shift "b". Undo runs backwards: "b"
    // returns to row 1, then "d" to row 3. In the other order row 3 would lie past the end of a
    // two-item list.
    for (int row : {3, 1}) {  // remove rows 3 and 1, registering the inverse inserts
        const QString taken = list.takeAt(row);
        undo.registerUndo([&list, row, taken] { list.insert(row, taken); });
        undo.setActionName("Delete Strategies");
    }
    undo.endUndoGrouping();
    EXPECT_EQ(list, QStringList({"a", "c"}));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Strategies"));
    undo.undo();
    EXPECT_EQ(list, QStringList({"a", "b", "c", "d"}));
}
