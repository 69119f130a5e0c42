#pragma once

#include "TTempFolder.h"
#include "TfPrincipale.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

// A main window shown and active, whose current folder is a new empty folder for its life.
class TWindowFixture {
public:
    TWindowFixture() {
        FWindow->show();
        QApplication::setActiveWindow(FWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    }
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    TfPrincipale& Window() { return *FWindow; }
    QString FilePath(const QString& name) const {
        return QDir(QString::fromStdString(FFolder.Path().string())).filePath(name);
    }

private:
    TTempFolder FFolder; // made before the window and removed after it
    std::unique_ptr<TfPrincipale> FWindow = std::make_unique<TfPrincipale>();
};
