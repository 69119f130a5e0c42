#pragma once

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Every error box shown while it lives: its caption, text, icon, buttons, owner and window
// icon; each box is closed with its OK button as soon as it shows.
class TErrorBoxWatch {
public:
    struct TShown {
        QString Caption;
        QString Text;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Buttons;
        QWidget* Owner;
        QIcon WindowIcon;
    };

    TErrorBoxWatch() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseBox(); });
        FTimer.start(10);
    }

    const QList<TShown>& AllShown() const { return FShown; }

private:
    void CloseBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        FShown.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                       box->parentWidget(), box->windowIcon()});
        box->button(QMessageBox::Ok)->click();
    }

    QTimer FTimer;
    QList<TShown> FShown;
};
