#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The application object: Qt's application with the program's start-up, its one error
// display and its end. Every event the application delivers goes through notify, so that an
// error escaping any handler (a command, the text area, the list, the age box, the drawer,
// the style) is shown in the error box and the event loop goes on. The commands run through
// Guarded too, which stops their errors before they unwind the code of the button clicked.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The French texts of Qt's own controls and the common look under the window's style.
    void Initialize();
    // Registers a window class; Run creates it and stores it in `form`. The first window
    // created is the main window, whose closing ends the application.
    template <class TForm> void CreateForm(TForm*& form);
    // Creates the registered windows, shows the main window and runs the event loop until
    // the application terminates.
    int Run();
    void Terminate();

    void HandleException(const std::exception& error);
    // The modal error box: caption "Erreur", the error icon, one OK button, owned by the
    // active window.
    void ShowException(const std::exception& error);

    static TApplication& Instance();

    template <class THandler> static void Guarded(THandler&& handler);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Identify();
    QWidget* MainForm() const;

    QTranslator FQtTexts;
    std::vector<std::function<std::unique_ptr<QWidget>()>> FFormClasses;
    std::vector<std::unique_ptr<QWidget>> FForms;
    static TApplication* FInstance;
};

template <class TForm> void TApplication::CreateForm(TForm*& form) {
    FFormClasses.push_back([&form]() -> std::unique_ptr<QWidget> {
        auto created = std::make_unique<TForm>();
        form = created.get();
        QObject::connect(created.get(), &QObject::destroyed, [&form] { form = nullptr; });
        return created;
    });
}

template <class THandler> void TApplication::Guarded(THandler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Instance().HandleException(error);
    }
}
