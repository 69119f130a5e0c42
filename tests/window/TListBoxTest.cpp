#include "TListBox.h"

#include "TMemoryListBox.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "WindowTest.h"

#include <QSignalSpy>
#include <memory>
#include <vector>

namespace {

using TPersonList = TObjectList<TPersonne>;

QStringList Rows(const QListView& view) {
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << view.model()->index(row, 0).data().toString();
    return rows;
}

// The lines the display must show: one per person the list's enumerator visits.
QStringList Expected(const TPersonList& persons) {
    TMemoryListBox reference;
    reference.ShowPersons(persons);
    QStringList lines;
    for (const std::u16string& line : reference.Items())
        lines << QString::fromStdU16String(line);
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
    int age = 0;
    for (const char16_t* name : names)
        items.push_back(name ? Person(*list, name, ++age) : nullptr);
    list->RestoreItems(std::move(items));
    list->RestoreCount(count);
    return list;
}

void Append(TPersonList& list, const char16_t* nom, int age) {
    list.Add(new TPersonne(nom, u"", age));
}

} // namespace

class TListBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TListBox> view;

private slots:
    void init() {
        view = std::make_unique<TListBox>();
        view->show();
    }
    void cleanup() { view.reset(); }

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
        view->ShowPersons(*list);
        QCOMPARE(Rows(*view), Expected(*list));
        view->grab(); // paints the rows it shows, reading only filled slots
        view->Forget();
    }

    void append_toTheShownList_insertsRowsWithoutReset() {
        TPersonList list(true);
        Append(list, u"Martin", 7);
        view->ShowPersons(list);
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(view->model(), &QAbstractItemModel::rowsInserted);
        Append(list, u"Roy", 30);
        view->ShowPersons(list);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts.front().at(1).toInt(), 1);
        QCOMPARE(inserts.front().at(2).toInt(), 1);
        QCOMPARE(Rows(*view), Expected(list));
        view->Forget();
    }

    void append_toARestoredListWithHoles_rebuilds() {
        auto list = Restored(2, {u"A", nullptr, nullptr, nullptr});
        view->ShowPersons(*list);
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        Append(*list, u"D", 4);
        view->ShowPersons(*list);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(Rows(*view), Expected(*list));
        view->Forget();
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
        view->ShowPersons(first);
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        if (cleared)
            first.Clear();
        TPersonList& shown = cleared ? first : second;
        view->ShowPersons(shown);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(Rows(*view), Expected(shown));
        view->Forget();
    }

    void show_leavesNothingSelected() {
        TPersonList list(true);
        Append(list, u"Martin", 7);
        view->ShowPersons(list);
        view->setCurrentIndex(view->model()->index(0, 0));
        QVERIFY(view->selectionModel()->hasSelection());
        Append(list, u"Roy", 30);
        view->ShowPersons(list);
        QVERIFY(!view->selectionModel()->hasSelection());
        QVERIFY(!view->currentIndex().isValid());
        view->Forget();
    }

    void forget_letsTheListGoBeforeItIsReleased() {
        auto list = std::make_unique<TPersonList>(true);
        Append(*list, u"Martin", 7);
        view->ShowPersons(*list);
        view->Forget();
        list.reset();
        QCOMPARE(view->model()->rowCount(), 0);
        view->grab();
    }
};

DEMO_WINDOW_TEST_MAIN(TListBoxTest)
#include "TListBoxTest.moc"
