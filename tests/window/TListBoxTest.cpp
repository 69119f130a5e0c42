/*
 * Checks the list display through what a user sees and does: the rows' texts, clicks, keys, the
 * wheel and the scroll range, and how many rows the view reads. Expected() takes its texts from a
 * TMemoryListBox shown the same list, so the display is held to another box. Expected positions
 * come from arithmetic on a single row height. Each test gets a fresh view from init(), often with
 * a list that lives in the test itself, which is why each test calls Forget() before it returns:
 * the view must let the list go before the list is destroyed.
 */
#include "TListBox.h"

#include "ListBoxFixture.h"
#include "QtText.h"
#include "TMemoryListBox.h"
#include "TRowSpy.h"
#include "support/WindowTest.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <memory>
#include <set>
#include <vector>

namespace {

QStringList Rows(const QAbstractItemView& view) {
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << view.model()->index(row, 0).data().toString();
    return rows;
}

// The lines the display must show: one per person the list's enumerator visits.
QStringList Expected(const TPersonList& persons) {
    // The reference box gets the same list, so even for odd counts and slots no expected rows are
    // written by hand.
    TMemoryListBox reference;
    reference.ShowPersons(persons);
    QStringList lines;
    for (const std::u16string& line : reference.Items())
        lines << ToQString(line);
    return lines;
}

TPersonne* Person(TPersonList& list, const char16_t* nom, int age) {
    TPersonne* person = list.NewItem();
    person->SetNom(nom);
    person->SetAge(age);
    return person;
}

// A list as the loader may restore it from a hand-made document: the count and the slot
// array as written, whatever they are.
std::unique_ptr<TPersonList> Restored(std::int32_t count, std::vector<const char16_t*> names) {
    auto list = std::make_unique<TPersonList>(true);
    std::vector<TPersonne*> items;
    // Only filled slots advance the age: {A, null, C} gives A the age 1 and C the age 2, so the
    // persons' lines stay distinct.
    int age = 0;
    for (const char16_t* name : names)
        items.push_back(name ? Person(*list, name, ++age) : nullptr);
    // Slots and count are set separately and not matched here, so a count of 9 can stand over
    // three slots, or -2 over two.
    list->RestoreItems(std::move(items));
    list->RestoreCount(count);
    return list;
}

void Append(TPersonList& list, const char16_t* nom, int age) {
    list.Add(new TPersonne(nom, u"", age));
}

QModelIndex Row(const QAbstractItemView& view, int row) {
    return view.model()->index(row, 0);
}

// Rows share one height, so row 0 stands for all. The view must show at least one row: an empty
// list gives an invalid index and a height of 0, by which PageRows() can't divide.
int RowHeight(const QAbstractItemView& view) {
    return view.visualRect(Row(view, 0)).height();
}

// What the view's delegate asks for a line of the view's font, found without the view.
int DelegateRowHeight(const QAbstractItemView& view) {
    // The option is filled by hand from the view's state and font, so that a wrong height in the
    // view can't hide in the value it is compared with.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.widget = &view;
    return view.itemDelegate()->sizeHint(option, Row(view, 0)).height();
}

int ViewportHeight(const QAbstractItemView& view) {
    return view.viewport()->height();
}

// The rows wholly in sight at once: how far a page key moves.
int PageRows(const QAbstractItemView& view) {
    // Whole division drops a row cut off at the bottom: 205 pixels with rows of 20 give 10.
    return ViewportHeight(view) / RowHeight(view);
}

bool InSight(const QAbstractItemView& view, int row) {
    return view.viewport()->rect().intersects(view.visualRect(Row(view, row)));
}

QList<int> SelectedRows(const QAbstractItemView& view) {
    QList<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

// Qt counts 120 for one notch; positive notches turn away from the user and scroll up. sendEvent()
// delivers at once, so the scroll bar can be read on return.
void Wheel(QWidget* viewport, int notches) {
    const QPointF at(viewport->rect().center());
    QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Each row asked about lies in sight, and no more of them than a viewport holds.
void VerifyOnlyInSight(const QAbstractItemView& view, const std::set<int>& asked) {
    // An empty set would pass the loop below without proving anything, for instance if the spy had
    // seen no reads.
    QVERIFY(!asked.empty());
    // Two more than the whole rows, for one cut at each edge: with 205 pixels, rows of 20 and the
    // first showing only its last pixel, 1 + 10 * 20 + 4 makes 12 rows touched.
    QVERIFY2(static_cast<int>(asked.size()) <= PageRows(view) + 2,
             qPrintable(QStringLiteral("%1 rows asked").arg(asked.size())));
    for (int row : asked)
        QVERIFY2(InSight(view, row), qPrintable(QStringLiteral("row %1 is out of sight").arg(row)));
}

enum class TWhere { Top, Middle, End };

void ScrollTo(QAbstractItemView& view, TWhere where) {
    // For 100 rows last is 99 and the middle 49, the row the click test names.
    const int last = view.model()->rowCount() - 1;
    if (where == TWhere::Middle)
        view.scrollTo(Row(view, last / 2), QAbstractItemView::PositionAtCenter);
    else
        view.scrollTo(Row(view, where == TWhere::Top ? 0 : last));
}

} // namespace

Q_DECLARE_METATYPE(TWhere)

class TListBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TListBox> FView;
    // Shared by the run. The append cases leave their persons in it, so it grows by one for each
    // and no test may count on its first size.
    std::unique_ptr<TPersonList> FMillion;

private slots:
    void initTestCase() { FMillion = Persons(Million); }
    void init() {
        FView = ShownListBox();
        QVERIFY(FView);
    }
    void cleanup() { FView.reset(); }

    void rows_areThePersonsTheEnumeratorVisits_data() {
        QTest::addColumn<std::int32_t>("count");
        QTest::addColumn<std::vector<const char16_t*>>("items");
        QTest::newRow("kept invariant, spare capacity")
            << 3 << std::vector<const char16_t*>{u"A", u"B", u"C", nullptr};
        QTest::newRow("empty slots below the count")
            << 4 << std::vector<const char16_t*>{u"A", nullptr, u"C", nullptr};
        QTest::newRow("count above the capacity")
            << 9 << std::vector<const char16_t*>{u"A", u"B", u"C"};
        QTest::newRow("persons beyond the count")
            << 1 << std::vector<const char16_t*>{u"A", u"B", u"C"};
        QTest::newRow("negative count") << -2 << std::vector<const char16_t*>{u"A", u"B"};
        QTest::newRow("only empty slots") << 2 << std::vector<const char16_t*>{nullptr, nullptr};
        QTest::newRow("no slots, a count") << 5 << std::vector<const char16_t*>{};
    }
    void rows_areThePersonsTheEnumeratorVisits() {
        QFETCH(std::int32_t, count);
        QFETCH(std::vector<const char16_t*>, items);
        auto list = Restored(count, items);
        FView->ShowPersons(*list);
        QCOMPARE(Rows(*FView), Expected(*list));
        FView->grab(); // paints the rows it shows, reading only filled slots
        FView->Forget();
    }

    // A document can give a name that starts with U+FEFF: its row shows it whole, as it shows
    // a surrogate without its other half.
    void rows_keepEveryCodeUnitOfTheNames() {
        TPersonList list(true);
        Append(list, u"\uFEFFDurand", 7);
        // A universal character name can't denote half a surrogate pair, so the unit is written
        // with \x.
        Append(list, u"Zo\xD83D", 8);
        FView->ShowPersons(list);
        QCOMPARE(Rows(*FView),
                 (QStringList{QString(QChar(0xFEFF)) + QStringLiteral("Durand  (7)"),
                              QStringLiteral("Zo") + QChar(0xD83D) + QStringLiteral("  (8)")}));
        FView->Forget();
    }

    // Persons made by the list with their names, as "Créer" and the loader make them: names held
    // one byte a unit beside names held two, each row as a plain UTF-16 model joins it.
    void rows_showNamesOfEitherWidthAsThePlainModelJoinsThem() {
        // The pairs cover both names narrow, each side wide in turn, and the edge itself: U+00FF
        // is the last unit that fits one byte, U+0100 the first that doesn't.
        const struct {
            std::u16string_view Nom, Prenom;
            int Age;
        } persons[] = {
            {u"Martin", u"Lea", 7},
            {u"\u0152uvre", u"Zo\u00E9", 150},
            {u"Lef\u00E8vre", u"\U0001F600", 0},
            {u"\u00FF\u0080", u"\u0100", -4},
        };
        TPersonList list(true);
        QStringList plain;
        for (const auto& person : persons) {
            list.Add(list.NewItem(person.Nom, person.Prenom, person.Age));
            // Joined here in plain UTF-16, apart from the code under test: the first person gives
            // "Martin Lea (7)".
            plain << ToQString(std::u16string(person.Nom) + u" " + std::u16string(person.Prenom) +
                               u" (" + ToU16String(QString::number(person.Age)) + u")");
        }
        FView->ShowPersons(list);
        QCOMPARE(Rows(*FView), plain);
        FView->Forget();
    }

    void append_toTheShownList_insertsRowsWithoutReset() {
        TPersonList list(true);
        Append(list, u"Martin", 7);
        FView->ShowPersons(list);
        // The spies start after the first show, so they count only what the second one causes.
        QSignalSpy resets(FView->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(FView->model(), &QAbstractItemModel::rowsInserted);
        Append(list, u"Roy", 30);
        FView->ShowPersons(list);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 1);
        // Arguments 1 and 2 of rowsInserted() are the first and last new row. One person stood
        // before, so both are 1.
        QCOMPARE(inserts.front().at(1).toInt(), 1);
        QCOMPARE(inserts.front().at(2).toInt(), 1);
        QCOMPARE(Rows(*FView), Expected(list));
        FView->Forget();
    }

    void append_toARestoredListWithHoles_rebuilds() {
        // The count says 2 but one slot is filled, so the list counts more than it has persons to
        // show. The count then no longer tells where a new row belongs, and a full reset is
        // expected instead of an insertion.
        auto list = Restored(2, {u"A", nullptr, nullptr, nullptr});
        FView->ShowPersons(*list);
        QSignalSpy resets(FView->model(), &QAbstractItemModel::modelReset);
        Append(*list, u"D", 4);
        FView->ShowPersons(*list);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(Rows(*FView), Expected(*list));
        FView->Forget();
    }

    void another_orClearedList_rebuilds_data() {
        QTest::addColumn<bool>("cleared");
        QTest::newRow("another list") << false;
        QTest::newRow("the same list, cleared") << true;
    }
    void another_orClearedList_rebuilds() {
        QFETCH(bool, cleared);
        TPersonList first(true);
        Append(first, u"Martin", 7);
        Append(first, u"Roy", 30);
        TPersonList second(true);
        Append(second, u"Petit", 31);
        FView->ShowPersons(first);
        QSignalSpy resets(FView->model(), &QAbstractItemModel::modelReset);
        if (cleared)
            first.Clear();
        // A cleared list is the same object with fewer persons; another list is another object.
        // Each must reset the model once, as neither is an append to what was shown.
        TPersonList& shown = cleared ? first : second;
        FView->ShowPersons(shown);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(Rows(*FView), Expected(shown));
        FView->Forget();
    }

    void show_leavesNothingSelected() {
        TPersonList list(true);
        Append(list, u"Martin", 7);
        FView->ShowPersons(list);
        FView->setCurrentIndex(FView->model()->index(0, 0));
        QVERIFY(FView->selectionModel()->hasSelection());
        Append(list, u"Roy", 30);
        FView->ShowPersons(list);
        // An append only inserts rows, which by itself would leave selection and current row in
        // place, so showing the list must clear both.
        QVERIFY(!FView->selectionModel()->hasSelection());
        QVERIFY(!FView->currentIndex().isValid());
        FView->Forget();
    }

    void forget_letsTheListGoBeforeItIsReleased() {
        auto list = std::make_unique<TPersonList>(true);
        Append(*list, u"Martin", 7);
        FView->ShowPersons(*list);
        FView->Forget();
        // The list is freed while the view lives on; the row count and the painting after it must
        // not reach into it.
        list.reset();
        QCOMPARE(FView->model()->rowCount(), 0);
        FView->grab();
    }

    void click_selectsExactlyTheRowUnderThePointer_data() {
        QTest::addColumn<int>("persons");
        QTest::addColumn<TWhere>("where");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pixel"); // 0 the row's top, 1 its middle, 2 its bottom
        QTest::addColumn<int>("selected");
        QTest::newRow("first row") << 100 << TWhere::Top << 0 << 1 << 0;
        QTest::newRow("top pixel of a row") << 100 << TWhere::Top << 3 << 0 << 3;
        QTest::newRow("bottom pixel of a row") << 100 << TWhere::Top << 3 << 2 << 3;
        QTest::newRow("scrolled to the middle") << 100 << TWhere::Middle << 49 << 1 << 49;
        QTest::newRow("last row, scrolled to the end") << 100 << TWhere::End << 99 << 2 << 99;
        QTest::newRow("below the last row") << 3 << TWhere::Top << 3 << 1 << -1;
    }
    void click_selectsExactlyTheRowUnderThePointer() {
        QFETCH(int, persons);
        QFETCH(TWhere, where);
        QFETCH(int, row);
        QFETCH(int, pixel);
        QFETCH(int, selected);
        auto list = Persons(persons);
        FView->ShowPersons(*list);
        ScrollTo(*FView, where);
        const int height = RowHeight(*FView);
        // With rows of 20 pixels the last term is 0, 9 or 19, since the bottom pixel is height -
        // 1. Row 3 unscrolled and pixel 2 give 60 + 19 = 79, one pixel above row 4.
        const int y = row * height - FView->verticalScrollBar()->value() + pixel * (height - 1) / 2;
        QVERIFY(FView->viewport()->rect().contains(10, y));
        Click(FView->viewport(), {10, y});
        QCOMPARE(SelectedRows(*FView), selected < 0 ? QList<int>() : QList<int>{selected});
        // An invalid index has row -1, so the same column also covers a click that selects
        // nothing.
        QCOMPARE(FView->currentIndex().row(), selected);
        FView->Forget();
    }

    void keys_moveTheCurrentRow_andKeepItInSight_data() {
        QTest::addColumn<int>("start"); // -1: no current row
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("pages"); // the row expected: pages * PageRows + rows
        QTest::addColumn<int>("rows");
        QTest::newRow("Down") << 0 << QList<int>{Qt::Key_Down} << 0 << 1;
        QTest::newRow("Down, Down, Up")
            << 0 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 0 << 1;
        QTest::newRow("Up from the first row") << 0 << QList<int>{Qt::Key_Up} << 0 << 0;
        QTest::newRow("Down from the last row") << 999 << QList<int>{Qt::Key_Down} << 0 << 999;
        QTest::newRow("End") << 0 << QList<int>{Qt::Key_End} << 0 << 999;
        QTest::newRow("Home") << 999 << QList<int>{Qt::Key_Home} << 0 << 0;
        QTest::newRow("PageDown") << 0 << QList<int>{Qt::Key_PageDown} << 1 << 0;
        QTest::newRow("PageDown twice")
            << 0 << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 2 << 0;
        QTest::newRow("PageDown, PageUp")
            << 5 << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << 0 << 5;
        // Pages count back from the end: with 10 rows a page the row expected is -10 + 999 = 989.
        QTest::newRow("PageUp from the end") << 999 << QList<int>{Qt::Key_PageUp} << -1 << 999;
        QTest::newRow("PageDown near the end") << 997 << QList<int>{Qt::Key_PageDown} << 0 << 999;
        QTest::newRow("PageUp near the start") << 2 << QList<int>{Qt::Key_PageUp} << 0 << 0;
        QTest::newRow("Down with no current row") << -1 << QList<int>{Qt::Key_Down} << 0 << 0;
        QTest::newRow("End with no current row") << -1 << QList<int>{Qt::Key_End} << 0 << 999;
    }
    void keys_moveTheCurrentRow_andKeepItInSight() {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(int, pages);
        QFETCH(int, rows);
        auto list = Persons(1000);
        FView->ShowPersons(*list);
        if (start >= 0)
            FView->setCurrentIndex(Row(*FView, start));
        for (int key : keys)
            QTest::keyClick(FView.get(), static_cast<Qt::Key>(key));
        // Worked out at run time, as the page depends on the font and the viewport.
        const int expected = pages * PageRows(*FView) + rows;
        QCOMPARE(FView->currentIndex().row(), expected);
        QCOMPARE(SelectedRows(*FView), QList<int>{expected});
        // The whole row must be in the viewport here, not just a part as for InSight().
        QVERIFY(FView->viewport()->rect().contains(FView->visualRect(FView->currentIndex())));
        FView->Forget();
    }

    // The keyboard enters the list that has no current row: the first key selects from the
    // first row (the last for End), as if none had been passed over.
    void keys_afterEnteringTheList_startFromTheFirstRow_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("pages"); // the row expected: pages * PageRows + rows
        QTest::addColumn<int>("rows");
        auto row = [](const char* what, Qt::FocusReason reason, Qt::Key key, int pages, int rows) {
            QTest::newRow(what) << reason << static_cast<int>(key) << pages << rows;
        };
        row("Tab, Down", Qt::TabFocusReason, Qt::Key_Down, 0, 0);
        row("Tab, Up", Qt::TabFocusReason, Qt::Key_Up, 0, 0);
        row("Tab, Home", Qt::TabFocusReason, Qt::Key_Home, 0, 0);
        row("Tab, End", Qt::TabFocusReason, Qt::Key_End, 0, 999);
        row("Tab, PageDown", Qt::TabFocusReason, Qt::Key_PageDown, 0, 0);
        row("Tab, PageUp", Qt::TabFocusReason, Qt::Key_PageUp, 0, 0);
        row("Shift+Tab, Down", Qt::BacktabFocusReason, Qt::Key_Down, 0, 0);
        row("window activated, Down", Qt::ActiveWindowFocusReason, Qt::Key_Down, 0, 0);
    }
    void keys_afterEnteringTheList_startFromTheFirstRow() {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, key);
        QFETCH(int, pages);
        QFETCH(int, rows);
        auto list = Persons(1000);
        // Focus that is already there wouldn't come in again, so it is taken away first. The list
        // is shown before it returns, so the focus enters a list that has rows but none current.
        FView->clearFocus();
        FView->ShowPersons(*list);
        // On focus by keyboard QAbstractItemView makes the first row current without selecting it,
        // from which a plain Down would go on to row 1; the test expects row 0.
        FView->setFocus(reason);
        QVERIFY(FView->hasFocus());
        QTest::keyClick(FView.get(), static_cast<Qt::Key>(key));
        const int expected = pages * PageRows(*FView) + rows;
        QCOMPARE(FView->currentIndex().row(), expected);
        QCOMPARE(SelectedRows(*FView), QList<int>{expected});
        QVERIFY(InSight(*FView, expected));
        FView->Forget();
    }

    void wheel_scrollsByRows() {
        auto list = Persons(100);
        FView->ShowPersons(*list);
        // Lets the view finish its layout first, as the wheel can only move within the scroll
        // range.
        QCoreApplication::processEvents();
        // One notch towards the user goes down wheelScrollLines() rows: with 3 lines and rows of
        // 20 pixels, to 60, which puts row 3 at the top.
        Wheel(FView->viewport(), -1);
        QCOMPARE(FView->verticalScrollBar()->value(),
                 QApplication::wheelScrollLines() * RowHeight(*FView));
        QCOMPARE(FView->visualRect(Row(*FView, QApplication::wheelScrollLines())).top(), 0);
        Wheel(FView->viewport(), 1);
        QCOMPARE(FView->verticalScrollBar()->value(), 0);
        FView->Forget();
    }

    void scrollRange_isTheRowsHeight_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("appended"); // else another list is shown
        QTest::newRow("append within the viewport") << 2 << 3 << true;
        QTest::newRow("append past the viewport") << 30 << 31 << true;
        QTest::newRow("append to an empty list") << 0 << 1 << true;
        QTest::newRow("another, longer list") << 5 << 1000 << false;
        QTest::newRow("another, shorter list") << 1000 << 5 << false;
        QTest::newRow("another, empty list") << 1000 << 0 << false;
    }
    void scrollRange_isTheRowsHeight() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, appended);
        auto first = Persons(before);
        FView->ShowPersons(*first);
        // Starts from the end, so that changing from 1000 rows to 5 leaves a position the view has
        // to pull back. With no rows the index is invalid.
        FView->scrollTo(Row(*FView, before - 1));
        auto second = Persons(appended ? 0 : after);
        TPersonList& shown = appended ? *first : *second;
        if (appended)
            Append(shown, u"Roy", 30);
        FView->ShowPersons(shown);
        QCoreApplication::processEvents();
        const QScrollBar& bar = *FView->verticalScrollBar();
        const int height = after > 0 ? DelegateRowHeight(*FView) : 0;
        if (after > 0)
            QCOMPARE(RowHeight(*FView), height);
        // 31 rows of 20 pixels in a viewport of 205 leave 620 - 205 = 415 to scroll; 3 rows fit,
        // and the range is 0, not negative.
        QCOMPARE(bar.maximum(), std::max(after * height - ViewportHeight(*FView), 0));
        QCOMPARE(bar.pageStep(), ViewportHeight(*FView));
        if (after > 0)
            QCOMPARE(bar.singleStep(), height);
        QVERIFY(bar.value() <= bar.maximum());
        FView->Forget();
    }

    void rowHeight_followsTheFont() {
        auto list = Persons(100);
        FView->ShowPersons(*list);
        const int before = RowHeight(*FView);
        QFont larger = FView->font();
        // QFont::pixelSize() is -1 for a font set in points, so the size in use is taken from
        // QFontInfo.
        larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
        FView->setFont(larger);
        QCoreApplication::processEvents();
        QVERIFY(RowHeight(*FView) > before);
        QCOMPARE(RowHeight(*FView), DelegateRowHeight(*FView));
        QCOMPARE(FView->verticalScrollBar()->maximum(),
                 100 * RowHeight(*FView) - ViewportHeight(*FView));
        FView->Forget();
    }

    // Painted again or grown by one person, the view asks about no row but those in sight: no
    // layout walks the million rows, and a new row is placed, and the scroll range grown, by
    // arithmetic.
    void million_readsOnlyTheRowsInSight_data() {
        QTest::addColumn<TWhere>("where");
        QTest::addColumn<bool>("append"); // else only painted again
        for (const bool append : {false, true}) {
            const char* change = append ? "append" : "paint";
            QTest::addRow("%s, top in sight", change) << TWhere::Top << append;
            QTest::addRow("%s, middle in sight", change) << TWhere::Middle << append;
            QTest::addRow("%s, end in sight", change) << TWhere::End << append;
        }
    }
    void million_readsOnlyTheRowsInSight() {
        QFETCH(TWhere, where);
        QFETCH(bool, append);
        auto* spy = new TRowSpy(*FView);
        FView->ShowPersons(*FMillion);
        ScrollTo(*FView, where);
        // Layout and a first painting come before the measured step, so that only reads caused by
        // the append or the second painting are counted.
        QCoreApplication::processEvents();
        FView->grab();
        const int shownFrom = FView->verticalScrollBar()->value();
        // Taken from the model, as earlier append cases have made the shared list longer.
        const int rows = FView->model()->rowCount() + (append ? 1 : 0);
        spy->Take();
        if (append) {
            Append(*FMillion, u"Roy", 30);
            FView->ShowPersons(*FMillion);
            QCoreApplication::processEvents();
        }
        FView->grab();
        VerifyOnlyInSight(*FView, spy->Take());
        const int height = RowHeight(*FView);
        QCOMPARE(FView->model()->rowCount(), rows);
        // The position stays as it was even with the end in sight, so an appended row lies below
        // the viewport.
        QCOMPARE(FView->verticalScrollBar()->value(), shownFrom);
        QCOMPARE(FView->verticalScrollBar()->maximum(), rows * height - ViewportHeight(*FView));
        // The last row's place follows from the height alone: with 1,000,001 rows of 20 pixels and
        // no scrolling its top is at 20,000,000.
        QCOMPARE(FView->visualRect(Row(*FView, rows - 1)),
                 QRect(0, (rows - 1) * height - shownFrom, FView->viewport()->width(), height));
        FView->Forget();
    }
};

DEMO_WINDOW_TEST_MAIN(TListBoxTest)
#include "TListBoxTest.moc"
