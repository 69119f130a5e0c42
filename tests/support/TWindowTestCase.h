#pragma once

#include "WindowTest.h"

#include <QObject>
#include <memory>

// The base of the main window's Qt test cases: every test function runs on a fresh window,
// shown and active, in a fresh current folder.
class TWindowTestCase : public QObject {
    Q_OBJECT

protected:
    TWindowFixture& Fixture() { return *FFixture; }
    TfPrincipale& Window() { return FFixture->Window(); }

private slots:
    // Run by Qt Test around each test function of the derived class.
    void init();
    void cleanup();

private:
    std::unique_ptr<TWindowFixture> FFixture;
};
