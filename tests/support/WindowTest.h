#pragma once

// What the main window's tests share: the application object they run under, a fresh
// window in a fresh current folder, real clicks and typing, and a watch on the error box.

#include "TApplication.h"
#include "TErrorBoxWatch.h"
#include "TListBox.h"
#include "TWindowFixture.h"
#include "TfPrincipale.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// The tests run under the program's own application object, initialised as at start-up.
#define DEMO_WINDOW_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char* argv[]) {                                                             \
        TApplication application(argc, argv);                                                      \
        application.Initialize();                                                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

template <class TControl = QWidget> TControl* Control(const QWidget& window, const char* name) {
    return window.findChild<TControl*>(QLatin1String(name));
}

inline void Click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// QTest::keyClicks takes ASCII only: other characters go in as single key events.
inline void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
}

// The rows the window's list shows, top to bottom.
inline QStringList Rows(const QWidget& window) {
    QStringList rows;
    const QAbstractItemModel* model = Control<TListBox>(window, "ListBox1")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// A click on the drawer's button, then the wait until the drawer is fully open.
inline bool OpenDrawer(const QWidget& window) {
    QWidget* drawer = Control(window, "MultiView1");
    Click(Control(window, "btnMultiView"));
    return QTest::qWaitFor([drawer] { return drawer->width() == 250; });
}
