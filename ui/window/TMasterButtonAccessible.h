#pragma once

#include <QAccessibleWidget>

class TMasterButton;

// A drawer's master button as assistive technology sees it: a button that can be pressed, and
// that is expandable, expanded while its drawer is open and collapsed while it is closed.
class TMasterButtonAccessible : public QAccessibleWidget {
public:
    explicit TMasterButtonAccessible(TMasterButton* button);

    // Makes every TMasterButton answer with this interface; done once per process.
    static void Install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TMasterButton* Button() const;
};
