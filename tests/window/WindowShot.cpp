// Renders the main window to one PNG: on the left a few persons and their document with the
// drawer closed; on the right the drawer open over them. Run by hand: window_shot docs/window.png
#include "TApplication.h"
#include "TfPrincipale.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

namespace {

// Searches all descendants and gives null when no child has both this name and this type. The
// callers use the result unchecked, so a control renamed in the window must be renamed here too.
template <class TControl = QWidget> TControl* Control(QWidget& window, const char* name) {
    return window.findChild<TControl*>(QLatin1String(name));
}

// Needs the drawer open. The names are set directly, but the age is typed with the old text
// selected, so it passes through the box's key handling and replaces what the previous person
// left.
void Create(QWidget& window, const QString& nom, const QString& prenom, const char* age) {
    Control<QLineEdit>(window, "eNom")->setText(nom);
    Control<QLineEdit>(window, "ePrenom")->setText(prenom);
    auto* eAge = Control<QLineEdit>(window, "eAge");
    eAge->setFocus();
    eAge->selectAll();
    QTest::keyClicks(eAge, QLatin1String(age));
    QTest::mouseClick(Control<QPushButton>(window, "Button2"), Qt::LeftButton);
}

QImage SideBySide(const QImage& left, const QImage& right) {
    constexpr int Gap = 24;
    QImage both(left.width() + Gap + right.width(), std::max(left.height(), right.height()),
                QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; white covers the gap and the room under the shorter
    // picture.
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + Gap, 0, right);
    return both;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: window_shot FILE.png\n";
        return 2;
    }
    TApplication application(argc, argv);
    application.Initialize();
    // Declared before the window, so it is destroyed after it, and the folder goes with its
    // content.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    TfPrincipale window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus and key input need an active window; if it does not become active in time, the exit
    // status is 1.
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    auto* master = Control<QPushButton>(window, "btnMultiView");
    QTest::mouseClick(master, Qt::LeftButton);
    // qWait keeps the event loop running, so the drawer can move and repaint before the next step.
    QTest::qWait(400);
    Create(window, QStringLiteral("Martin"), QStringLiteral("Léa"), "7");
    Create(window, QStringLiteral("Roy"), QStringLiteral("Anne Marie"), "30");
    Create(window, QStringLiteral("Dupont"), QStringLiteral("Jean"), "42");
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(500, 300));
    QTest::qWait(300);
    QTest::mouseClick(Control<QPushButton>(window, "btnSerialiser"), Qt::LeftButton);
    // The picture is a copy, so reopening the drawer afterwards does not alter it.
    const QImage closed = window.grab().toImage();

    QTest::mouseClick(master, Qt::LeftButton);
    Control<QLineEdit>(window, "eNom")->setText(QStringLiteral("Durand"));
    Control<QLineEdit>(window, "ePrenom")->clear(); // shows its prompt
    QTest::qWait(400);
    const QImage open = window.grab().toImage();

    return SideBySide(closed, open).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
