#include "TApplication.h"

#include "QtText.h"
#include "ShownMessage.h"
#include "TStyleBook.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <csignal>

TApplication* TApplication::FInstance = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    FInstance = this;
    Identify();
}

// The windows go before Qt's application object, and with them the person list.
TApplication::~TApplication() {
    FForms.clear();
    FInstance = nullptr;
}

// Fusion with the window's light palette is the same on every desktop and theme, so the
// window's style sheet lands on a known ground.
void TApplication::Initialize() {
    // A file size limit then fails a save like a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(TStyleBook::Palette());
    if (FQtTexts.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
}

// The names under which the desktop knows the program: its desktop entry, and with it the
// icon and the grouping of its windows (on Wayland through the desktop file name, on X11
// through the window class, which is the application name). The icon, in every size drawn,
// is every window's, the error box's included.
void TApplication::Identify() {
    setApplicationName(QStringLiteral("demo-json"));
    setApplicationVersion(QStringLiteral(DEMO_JSON_VERSION));
    setDesktopFileName(QStringLiteral(DEMO_APP_ID));
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    setWindowIcon(icon);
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
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), ToQString(ShownMessage(error)),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // A desktop's theme would put its icons on the buttons, cramped beside their captions.
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
        button->setMinimumSize(TStyleBook::CommandButton);
    }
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
