#pragma once

#include <QStyledItemDelegate>

// Draws the yes/no marks of flag cells: a green check for "T", a red cross for "N", 16 by 16
// pixels, horizontally centred at the top of the cell, over the cell's background.
class MarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static void drawYes(QPainter* painter, const QRect& box);
    static void drawNo(QPainter* painter, const QRect& box);
};
