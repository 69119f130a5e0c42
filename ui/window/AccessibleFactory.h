#pragma once

#include <QAccessible>

// Makes every widget of class TWidget answer assistive technology through a TAccessible made
// for it, instead of the interface of the Qt class it derives from; done once per process.
template <class TWidget, class TAccessible> void InstallAccessible() {
    static const bool Installed = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                if (key != QLatin1String(TWidget::staticMetaObject.className()))
                    return nullptr;
                auto* widget = qobject_cast<TWidget*>(object);
                return widget ? new TAccessible(widget) : nullptr;
            });
        return true;
    }();
    Q_UNUSED(Installed);
}
