#pragma once

// What the list display's tests share: lists of persons and a display to show them in.

#include "TListBox.h"
#include "TPersonList.h"

#include <QApplication>
#include <QTest>
#include <memory>

constexpr int Million = 1'000'000;

// Persons named Martin, each as old as its row: row n shows "Martin  (n)".
inline std::unique_ptr<TPersonList> Persons(int count) {
    auto list = std::make_unique<TPersonList>(true);
    for (int age = 0; age < count; ++age)
        list->Add(new TPersonne(u"Martin", u"", age));
    return list;
}

// A list display in a window of its own, shown and active; none if it never becomes active.
inline std::unique_ptr<TListBox> ShownListBox() {
    auto view = std::make_unique<TListBox>();
    view->resize(240, 200);
    view->show();
    QApplication::setActiveWindow(view.get());
    if (!QTest::qWaitForWindowActive(view.get()))
        return nullptr;
    return view;
}
