#include "TApplication.h"

#include "ShownMessage.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

TApplication* TApplication::FInstance = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    FInstance = this;
}

// The windows go before Qt's application object, and with them the person list.
TApplication::~TApplication() {
    FForms.clear();
    FInstance = nullptr;
}

// Fusion with its own light palette is the same on every desktop and theme, so the window's
// style sheet lands on a known ground.
void TApplication::Initialize() {
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(style()->standardPalette());
    if (FQtTexts.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
}

int TApplication::Run() {
    for (const auto& formClass : FFormClasses)
        FForms.push_back(formClass());
    FFormClasses.clear();
    if (!MainForm())
        return 0;
    setQuitOnLastWindowClosed(false);
    MainForm()->installEventFilter(this);
    MainForm()->show();
    return exec();
}

void TApplication::Terminate() {
    quit();
}

void TApplication::HandleException(const std::exception& error) {
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    QWidget* owner = activeWindow() ? activeWindow() : MainForm();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"),
                    QString::fromStdU16String(ShownMessage(error)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The one edge where errors stop: Qt's own code does not expect an exception to pass through
// it, so one escaping a handler is caught here, before it reaches the event loop, and the
// event counts as not handled.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

TApplication& TApplication::Instance() {
    return *FInstance;
}

// The main window asks nothing when it closes: closing it ends the application.
bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainForm() && event->type() == QEvent::Close)
        Terminate();
    return QApplication::eventFilter(watched, event);
}

QWidget* TApplication::MainForm() const {
    return FForms.empty() ? nullptr : FForms.front().get();
}
