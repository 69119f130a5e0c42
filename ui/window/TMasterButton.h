#pragma once

#include <QPushButton>

// The button that opens and closes a drawer. It says whether the drawer is expanded, and tells
// a screen reader when that changes, so that the drawer's opening and closing are heard.
class TMasterButton : public QPushButton {
    Q_OBJECT

public:
    explicit TMasterButton(const QString& text, QWidget* parent = nullptr);

    bool IsExpanded() const noexcept { return FExpanded; }
    void SetExpanded(bool expanded);

private:
    bool FExpanded = false;
};
