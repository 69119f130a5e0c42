#pragma once

#include "IEdit.h"
#include "QtText.h"

#include <QLineEdit>

// A single-line edit whose text the commands read as typed.
class TEdit : public QLineEdit, public IEdit {
public:
    explicit TEdit(QWidget* parent = nullptr)
        : QLineEdit(parent) {}

    std::u16string_view Text() const override {
        FShown = text();
        return {reinterpret_cast<const char16_t*>(FShown.constData()),
                static_cast<std::size_t>(FShown.size())};
    }

private:
    mutable QString FShown; // what Text last answered, shared with the edit's own
};
