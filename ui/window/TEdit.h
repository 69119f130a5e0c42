#pragma once

#include "IEdit.h"
#include "QtText.h"

#include <QLineEdit>

// A single-line edit whose text the commands read as typed.
class TEdit : public QLineEdit, public IEdit {
public:
    explicit TEdit(QWidget* parent = nullptr)
        : QLineEdit(parent) {}

    std::u16string Text() const override { return ToU16String(text()); }
};
