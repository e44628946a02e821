#include "lists/MarkDelegate.h"

#include "data/DatasetModel.h"

#include <QPainter>
#include <QPainterPath>

void MarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const int mark = index.data(DatasetModel::MarkRole).toInt();
    if (mark == DatasetModel::NoMark)
        return;
    // The mark replaces the cell's text: fill with the cell's colour, then draw it.
    const bool selected = option.state & QStyle::State_Selected;
    QBrush background = selected ? option.palette.highlight()
                                 : index.data(Qt::BackgroundRole).value<QBrush>();
    if (background.style() == Qt::NoBrush)
        background = option.palette.base();
    painter->save();
    painter->fillRect(option.rect, background);
    const QRect box(option.rect.left() + option.rect.width() / 2 - 8, option.rect.top(), 16, 16);
    if (mark == DatasetModel::YesMark)
        drawYes(painter, box);
    else
        drawNo(painter, box);
    painter->restore();
}

void MarkDelegate::drawYes(QPainter* painter, const QRect& box) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    QPainterPath check;
    check.moveTo(box.left() + 3, box.top() + 8);
    check.lineTo(box.left() + 7, box.top() + 12);
    check.lineTo(box.left() + 13, box.top() + 4);
    painter->drawPath(check);
}

void MarkDelegate::drawNo(QPainter* painter, const QRect& box) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(210, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->drawLine(box.left() + 4, box.top() + 4, box.left() + 12, box.top() + 12);
    painter->drawLine(box.left() + 12, box.top() + 4, box.left() + 4, box.top() + 12);
}
