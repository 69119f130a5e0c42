#pragma once

#include <QAccessible>
#include <QPointer>

class TListBox;

// One row of the list display as assistive technology sees it: a list item named by the row's
// line. It holds only the view and the row number and reads everything else when asked, so it
// is as cheap as the row it stands for. It answers for no object of its own, which keeps the
// view's own interface the one registered for the view.
class TListBoxRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TListBoxRowAccessible(TListBox* listBox, int row);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

private:
    QModelIndex Index() const;

    QPointer<TListBox> FListBox;
    int FRow;
};
