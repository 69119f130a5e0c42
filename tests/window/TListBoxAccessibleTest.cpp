/*
 * Checks what a screen reader learns from the list display through Qt's accessibility interfaces:
 * names, states, geometry, selection and events. Before each test init() makes a fresh view and
 * fetches its interface; Show() gives the view a list and keeps that list alive until cleanup(),
 * which releases the view first. Tests of cost empty a spy, act, then compare the rows that were
 * read; tests of events put a TReader behind the filter from ListEvents(). One list of a million
 * persons serves the whole run and grows when a test appends to it, so counts are read from it,
 * not assumed.
 */
#include "TListBoxAccessible.h"

#include "ListBoxFixture.h"
#include "QtText.h"
#include "TReader.h"
#include "TRowSpy.h"
#include "support/WindowTest.h"

#include <QAccessible>
#include <QScrollBar>
#include <QStringListModel>
#include <memory>
#include <set>
#include <utility>

namespace {

void Append(TPersonList& list, const QString& nom, const QString& prenom, int age) {
    list.Add(new TPersonne(ToU16String(nom), ToU16String(prenom), age));
}

QAccessibleInterface* Accessible(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

QModelIndex Row(const QAbstractItemView& view, int row) {
    return view.model()->index(row, 0);
}

// visualRect() answers in viewport coordinates, while an accessible rectangle is in screen
// coordinates. The corner is mapped and the size kept, so a row scrolled out of sight gets a
// rectangle off the viewport rather than an empty one.
QRect OnScreen(const QAbstractItemView& view, int row) {
    const QRect rect = view.visualRect(Row(view, row));
    return QRect(view.viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

bool InSight(const QAbstractItemView& view, int row) {
    return view.viewport()->rect().intersects(view.visualRect(Row(view, row)));
}

// What a reader hears from the list: an event's kind and the row it is about (-1: the list).
struct THeard {
    QAccessible::Event Type;
    int Row;
    bool operator==(const THeard&) const = default;
};

// QCOMPARE finds this by argument-dependent lookup, hence its place in the namespace of THeard,
// and frees the returned array. A failure then reads "Focus row 3" instead of a bare mismatch.
char* toString(const THeard& heard) {
    return QTest::toString(
        QStringLiteral("%1 row %2").arg(qAccessibleEventString(heard.Type)).arg(heard.Row));
}

// The focus and selection events that the list display sends about `watched`.
TReader<THeard>::THearing ListEvents(const QObject* watched) {
    // The lambda keeps the bare pointer, so the watched object must outlive the filter's use.
    // Returning nullopt marks an event as not concerning the list: another kind, or another
    // object.
    return [watched](const QAccessibleEvent& event) -> std::optional<THeard> {
        switch (event.type()) {
        case QAccessible::Focus:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
            if (event.object() == watched)
                return THeard{event.type(), event.child()};
            return std::nullopt;
        default:
            return std::nullopt;
        }
    };
}

// Ways to alter what the view shows, carried out by Change(). The first three start from a list of
// persons, the others from a QStringListModel, which can insert, remove and alter rows in the
// middle.
enum class TChange {
    Append,
    AnotherList,
    AnotherModel,
    RowInsertedAt2,
    RowRemovedAt2,
    LineChanged
};
enum class TAction { ClickRow3, KeyDown, ShowAgain, CurrentWithoutFocus, EnterThenDown };

} // namespace

// addColumn() and QFETCH need these types known to QMetaType. The macro specialises a Qt template,
// so it must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TChange)
Q_DECLARE_METATYPE(TAction)
Q_DECLARE_METATYPE(THeard)

class TListBoxAccessibleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TPersonList> FMillion;
    // Must stay alive while FView shows it, as the view reads its rows from the list. Declared
    // before FView, it is also destroyed after it.
    std::unique_ptr<TPersonList> FPersons;
    std::unique_ptr<TListBox> FView;
    // Not owned: Qt deletes it with the view, so init() fetches it again for each new view.
    QAccessibleInterface* FList = nullptr;

    // The view lets the list it showed go only once it shows the new one.
    void Show(std::unique_ptr<TPersonList> shown) {
        FView->ShowPersons(*shown);
        FPersons = std::move(shown);
    }

    void ClickRow(int row) {
        Click(FView->viewport(), FView->visualRect(Row(*FView, row)).center());
    }

private slots:
    void initTestCase() { FMillion = Persons(Million); }
    void init() {
        FView = ShownListBox();
        QVERIFY(FView);
        FList = Accessible(*FView);
        QVERIFY(FList);
    }
    void cleanup() {
        FView.reset();
        FPersons.reset();
    }

    void list_isAListNamedAsTheView_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("unnamed") << QString() << QString();
        QTest::newRow("named and described")
            << QStringLiteral("Personnes") << QStringLiteral("Les personnes créées");
    }
    void list_isAListNamedAsTheView() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        FView->setAccessibleName(name);
        FView->setAccessibleDescription(description);
        QCOMPARE(FList->role(), QAccessible::List);
        QCOMPARE(FList->object(), FView.get());
        QCOMPARE(FList->text(QAccessible::Name), name);
        QCOMPARE(FList->text(QAccessible::Description), description);
        QVERIFY(FList->tableInterface());
        QCOMPARE(FList->tableInterface()->columnCount(), 1);
    }

    void childCount_isTheRowCount_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("appended");
        QTest::newRow("empty list, one appended") << 0 << 1;
        QTest::newRow("three persons, two appended") << 3 << 2;
    }
    void childCount_isTheRowCount() {
        QFETCH(int, shown);
        QFETCH(int, appended);
        Show(Persons(shown));
        QCOMPARE(FList->childCount(), shown);
        // The list is shown again after each addition, so each one is a separate update of the
        // view. With 3 shown and 2 appended the count goes 3, 4, 5, and child(5) and child(-1) lie
        // just outside the rows.
        for (int age = 0; age < appended; ++age) {
            Append(*FPersons, QStringLiteral("Roy"), {}, age);
            FView->ShowPersons(*FPersons);
        }
        QCOMPARE(FList->childCount(), shown + appended);
        QCOMPARE(FList->tableInterface()->rowCount(), shown + appended);
        QVERIFY(!FList->child(shown + appended));
        QVERIFY(!FList->child(-1));
    }

    void row_isAListItemNamedByItsLine_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringLiteral("Martin") << QStringLiteral("Lea") << 7
                               << QStringLiteral("Martin Lea (7)");
        // The line is nom, space, prenom, space, then the age in brackets, so two empty names
        // leave both spaces before "(0)".
        QTest::newRow("empty names")
            << QStringLiteral("") << QStringLiteral("") << 0 << QStringLiteral("  (0)");
        QTest::newRow("spaces kept") << QStringLiteral("Roy") << QStringLiteral("Anne Marie") << 30
                                     << QStringLiteral("Roy Anne Marie (30)");
        QTest::newRow("negative age") << QStringLiteral("Roy") << QStringLiteral("Anne") << -4
                                      << QStringLiteral("Roy Anne (-4)");
        QTest::newRow("accents") << QStringLiteral("Dupré") << QStringLiteral("Zoé") << 150
                                 << QStringLiteral("Dupré Zoé (150)");
        QTest::newRow("two bytes a unit beside one")
            << QStringLiteral("Œuvre") << QStringLiteral("Zoé") << 1
            << QStringLiteral("Œuvre Zoé (1)");
        // The nom is one character but two UTF-16 units; U+00FF is the last code point of Latin-1
        // and U+0080 the first above ASCII.
        QTest::newRow("a pair beside the edges of Latin-1")
            << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\u00FF\u0080") << 2
            << QString::fromUtf16(u"\U0001F600 \u00FF\u0080 (2)");
    }
    void row_isAListItemNamedByItsLine() {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(int, age);
        QFETCH(QString, line);
        auto shown = Persons(3);
        Append(*shown, nom, prenom, age);
        Show(std::move(shown));
        QAccessibleInterface* row = FList->child(3);
        QVERIFY(row && row->isValid());
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->text(QAccessible::Name), line);
        QCOMPARE(row->text(QAccessible::Name), Row(*FView, 3).data().toString());
        QCOMPARE(row->rect(), OnScreen(*FView, 3));
        // Parent, index and cell must lead back to the same interface objects: comparing pointers
        // also proves that cellAt() and child() share one interface per row.
        QCOMPARE(row->parent(), FList);
        QCOMPARE(FList->indexOfChild(row), 3);
        QCOMPARE(row->tableCellInterface()->rowIndex(), 3);
        QCOMPARE(row->tableCellInterface()->columnIndex(), 0);
        QCOMPARE(FList->tableInterface()->cellAt(3, 0), row);
    }

    void click_selectsAndFocusesTheRow_data() {
        QTest::addColumn<int>("clicked"); // -1: no click
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("selected");
        QTest::newRow("the clicked row") << 2 << 2 << true;
        QTest::newRow("another row") << 2 << 0 << false;
        QTest::newRow("no click") << -1 << 2 << false;
    }
    // Only a clicked row is selected and focused: with row 2 clicked, row 2 reports both and row 0
    // neither. Without a click row 2 reports neither, and there is no focus child.
    void click_selectsAndFocusesTheRow() {
        QFETCH(int, clicked);
        QFETCH(int, asked);
        QFETCH(bool, selected);
        Show(Persons(5));
        if (clicked >= 0)
            ClickRow(clicked);
        const QAccessible::State state = FList->child(asked)->state();
        QCOMPARE(bool(state.selected), selected);
        QCOMPARE(bool(state.focused), selected);
        QVERIFY(state.selectable);
        QVERIFY(state.focusable);
        QVERIFY(!state.offscreen);
        QCOMPARE(FList->tableInterface()->isRowSelected(asked), selected);
        QCOMPARE(FList->tableInterface()->selectedRows(),
                 clicked >= 0 ? QList<int>{clicked} : QList<int>{});
        QCOMPARE(FList->focusChild(), clicked >= 0 ? FList->child(clicked) : nullptr);
    }

    void selectRow_asAReaderDoes_selectsOneRow() {
        Show(Persons(5));
        QAccessibleTableInterface* table = FList->tableInterface();
        QVERIFY(table->selectRow(1));
        // The second call replaces the first selection instead of adding to it, so only row 3 is
        // left.
        QVERIFY(table->selectRow(3));
        QCOMPARE(table->selectedRows(), QList<int>{3});
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{FList->child(3)});
        QVERIFY(!table->selectColumn(0)); // one row at a time, and there are five
        QVERIFY(table->unselectRow(3));
        QCOMPARE(table->selectedRowCount(), 0);
        QVERIFY(!table->selectRow(5));
    }

    void childAt_isTheRowUnderThePoint_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row"); // the point is on this row's line, in the viewport
        QTest::addColumn<int>("x");   // in the viewport
        QTest::addColumn<int>("expected");
        QTest::newRow("the first row") << 100 << 0 << 10 << 0;
        QTest::newRow("a row scrolled to the middle") << 100 << 50 << 10 << 50;
        QTest::newRow("the last row, scrolled to the end") << 100 << 99 << 10 << 99;
        QTest::newRow("below the last row") << 3 << 3 << 10 << -1;
        QTest::newRow("left of the rows") << 100 << 0 << -2 << -1;
    }
    void childAt_isTheRowUnderThePoint() {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(int, expected);
        Show(Persons(count));
        if (row < count)
            FView->scrollTo(Row(*FView, row), QAbstractItemView::PositionAtCenter);
        const int height = FView->visualRect(Row(*FView, 0)).height();
        // The place is worked out from row 0's height because the wanted row may not exist. With
        // rows 20 pixels high, three persons and no scrolling, row 3 gives y = 60 + 10 = 70, just
        // under the last row, which ends at 59.
        const int y = row * height - FView->verticalScrollBar()->value() + height / 2;
        QVERIFY(y >= 0 && y < FView->viewport()->height());
        const QPoint at = FView->viewport()->mapToGlobal(QPoint(x, y));
        QCOMPARE(FList->childAt(at.x(), at.y()), expected >= 0 ? FList->child(expected) : nullptr);
    }

    // A reader that asks about one row of a million makes the view read that row and no other,
    // and gets the same interface when it asks again.
    void child_ofAMillion_readsOnlyThatRow() {
        auto* spy = new TRowSpy(*FView);
        FView->ShowPersons(*FMillion);
        // Painting reads the rows in sight now; Take() then empties the spy, so what follows
        // counts only reads made for the accessibility calls.
        FView->grab();
        spy->Take();
        QCOMPARE(FList->childCount(), FMillion->Count());
        QAccessibleInterface* row = FList->child(600'000);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Martin  (600000)"));
        QVERIFY(row->state().offscreen);
        QCOMPARE(row->rect(), OnScreen(*FView, 600'000));
        // Child count, state and rectangle must cause no read of another row. The second Take()
        // must be empty, so finding the row's interface again reads nothing at all.
        QCOMPARE(spy->Take(), std::set<int>{600'000});
        QCOMPARE(FList->child(600'000), row);
        QCOMPARE(FList->indexOfChild(row), 600'000);
        QCOMPARE(spy->Take(), std::set<int>{});
    }

    // With a reader listening, "Créer" still reads no row out of sight: the rows the reader
    // knows keep their interfaces, as appending moves none of them.
    void append_toAMillion_withAReader_readsOnlyTheRowsInSight() {
        TReader<THeard> reader(ListEvents(FView.get()));
        auto* spy = new TRowSpy(*FView);
        FView->ShowPersons(*FMillion);
        const int rows = FList->childCount();
        QAccessibleInterface* known = FList->child(10);
        FView->grab();
        spy->Take();
        Append(*FMillion, QStringLiteral("Roy"), {}, 30);
        FView->ShowPersons(*FMillion);
        QCoreApplication::processEvents();
        FView->grab();
        const std::set<int> asked = spy->Take();
        for (int row : asked)
            QVERIFY2(InSight(*FView, row), qPrintable(QStringLiteral("row %1 asked").arg(row)));
        QCOMPARE(FList->childCount(), rows + 1);
        QCOMPARE(FList->child(10), known);
    }

    void rowInterfaces_lastUntilTheirRowsMove_data() {
        QTest::addColumn<TChange>("change");
        QTest::addColumn<QList<int>>("kept"); // of the rows 0 to 3 asked about before
        QTest::newRow("a person appended") << TChange::Append << QList<int>{0, 1, 2, 3};
        QTest::newRow("another list shown") << TChange::AnotherList << QList<int>{};
        QTest::newRow("another model") << TChange::AnotherModel << QList<int>{};
        QTest::newRow("a row inserted at row 2") << TChange::RowInsertedAt2 << QList<int>{0, 1};
        QTest::newRow("a row removed at row 2") << TChange::RowRemovedAt2 << QList<int>{0, 1};
        QTest::newRow("a line changed") << TChange::LineChanged << QList<int>{0, 1, 2, 3};
    }
    void rowInterfaces_lastUntilTheirRowsMove() {
        QFETCH(TChange, change);
        QFETCH(QList<int>, kept);
        // The view is its parent and deletes it, whether or not it becomes the view's model. Five
        // lines leave four after a removal, so rows 0 to 3 exist before and after each change.
        auto* lines = new QStringListModel(QStringList(5, QStringLiteral("Martin")), FView.get());
        const bool ownModel = change == TChange::Append || change == TChange::AnotherList ||
                              change == TChange::AnotherModel;
        if (ownModel)
            Show(Persons(5));
        else
            FView->setModel(lines);
        // Ids, not pointers: an id can be looked up after its interface has been deleted, while a
        // pointer to it could not be used.
        QList<QAccessible::Id> ids;
        for (int row = 0; row < 4; ++row)
            ids << QAccessible::uniqueId(FList->child(row));
        Change(change, *lines);
        QList<QAccessible::Id> after;
        for (int row = 0; row < 4; ++row)
            after << QAccessible::uniqueId(FList->child(row));
        for (int row = 0; row < 4; ++row) {
            const QString which = QStringLiteral("row %1").arg(row);
            // A kept row answers with its old id and that id still resolves; otherwise the row has
            // a new id and the old one resolves to nothing. With a row removed at 2, rows 0 and 1
            // pass the first way, rows 2 and 3 the second.
            QVERIFY2((after[row] == ids[row]) == kept.contains(row), qPrintable(which));
            QVERIFY2(bool(QAccessible::accessibleInterface(ids[row])) == kept.contains(row),
                     qPrintable(which));
        }
    }

    void events_tellTheReaderTheCurrentAndSelectedRow_data() {
        QTest::addColumn<TAction>("action");
        QTest::addColumn<QList<THeard>>("heard");
        // The lists are compared in order: a click tells the focus before the selection, a key the
        // selection before the focus.
        QTest::newRow("a click on a row")
            << TAction::ClickRow3
            << QList<THeard>{{QAccessible::Focus, 3}, {QAccessible::Selection, 3}};
        QTest::newRow("Down from row 3")
            << TAction::KeyDown
            << QList<THeard>{{QAccessible::Selection, 4}, {QAccessible::Focus, 4}};
        QTest::newRow("the list shown again")
            << TAction::ShowAgain << QList<THeard>{{QAccessible::SelectionRemove, 3}};
        QTest::newRow("a current row while the list has no focus")
            << TAction::CurrentWithoutFocus << QList<THeard>{{QAccessible::Selection, 2}};
        QTest::newRow("Tab into the list shown again, then Down: the first row")
            << TAction::EnterThenDown
            << QList<THeard>{{QAccessible::Selection, 0}, {QAccessible::Focus, 0}};
    }
    void events_tellTheReaderTheCurrentAndSelectedRow() {
        QFETCH(TAction, action);
        QFETCH(QList<THeard>, heard);
        Show(Persons(8));
        FView->setFocus();
        // The click case starts with no current row, so the click changes both focus and
        // selection. The others start from row 3, which each action moves away from or clears.
        if (action != TAction::ClickRow3)
            FView->setCurrentIndex(Row(*FView, 3));
        // Created after the set-up, so the events of focusing the list and selecting row 3 are not
        // in what Take() returns.
        TReader<THeard> reader(ListEvents(FView.get()));
        Act(action);
        QCOMPARE(reader.Take(), heard);
    }

    void window_ListBox1_answersAsAList() {
        TWindowFixture fixture;
        QAccessibleInterface* listBox1 = Accessible(*Control(fixture.Window(), "ListBox1"));
        QCOMPARE(listBox1->role(), QAccessible::List);
        QCOMPARE(listBox1->childCount(), 0);
    }

private:
    // Under plain private, not private slots, because Qt Test would run a private slot as a test.
    void Change(TChange change, QStringListModel& lines) {
        switch (change) {
        case TChange::Append:
            Append(*FPersons, QStringLiteral("Roy"), {}, 30);
            FView->ShowPersons(*FPersons);
            break;
        case TChange::AnotherList:
            // Persons(5) is built while the old list still lives, so the two have different
            // addresses but equal sizes: an equal row count must not pass for the same list.
            Show(Persons(5));
            break;
        case TChange::AnotherModel:
            FView->setModel(&lines);
            break;
        case TChange::RowInsertedAt2:
            lines.insertRows(2, 1);
            break;
        case TChange::RowRemovedAt2:
            lines.removeRows(2, 1);
            break;
        case TChange::LineChanged:
            lines.setData(lines.index(2), QStringLiteral("Roy"));
            break;
        }
    }

    void Act(TAction action) {
        switch (action) {
        case TAction::ClickRow3:
            ClickRow(3);
            break;
        case TAction::KeyDown:
            QTest::keyClick(FView.get(), Qt::Key_Down);
            break;
        case TAction::ShowAgain:
            Append(*FPersons, QStringLiteral("Roy"), {}, 30);
            FView->ShowPersons(*FPersons);
            break;
        case TAction::CurrentWithoutFocus:
            // Without the focus the change of current row is told as a selection only, as no row
            // of the list has the keyboard.
            FView->clearFocus();
            FView->setCurrentIndex(Row(*FView, 2));
            break;
        case TAction::EnterThenDown:
            // The focus has to leave first so that setFocus() brings it in again with the Tab
            // reason. Nothing is appended here, and no SelectionRemove is expected, unlike in
            // ShowAgain.
            FView->clearFocus();
            FView->ShowPersons(*FPersons);
            FView->setFocus(Qt::TabFocusReason);
            QTest::keyClick(FView.get(), Qt::Key_Down);
            break;
        }
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class for
// its code to be compiled.
DEMO_WINDOW_TEST_MAIN(TListBoxAccessibleTest)
#include "TListBoxAccessibleTest.moc"
