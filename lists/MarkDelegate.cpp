#include "lists/MarkDelegate.h"

#include "data/DatasetModel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Where a text of this size stands in a rectangle with this alignment.
QPointF Placed(const QRect& rect, const QSizeF& size, Qt::Alignment alignment) {
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() + 1 - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    return {x, rect.top() + (rect.height() - size.height()) / 2};
}

} // namespace

const QStaticText& MarkDelegate::LaidOut(const QString& text, const QFont& font) const {
    // A grid paints the same texts at every scroll and refresh; a text is laid out once. A grid
    // paints in its font and that font made bold, so the text and its weight tell the layouts
    // apart; another font (the grid's font changed) starts anew.
    QFont& laidOutFont = m_laidOutFonts[font.bold() ? 1 : 0];
    if (font != laidOutFont) {
        m_laidOut.clear();
        laidOutFont = font;
    }
    const QString key = font.bold() ? text + QLatin1Char('\1') : text;
    auto found = m_laidOut.constFind(key);
    if (found != m_laidOut.constEnd())
        return *found;
    if (m_laidOut.size() >= 4096)
        m_laidOut.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return *m_laidOut.insert(key, laidOut);
}

void MarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    option->index = index;
    option->text = index.data(Qt::DisplayRole).toString();
    if (!option->text.isEmpty())
        option->features |= QStyleOptionViewItem::HasDisplay;
    option->displayAlignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    option->backgroundBrush = index.data(Qt::BackgroundRole).value<QBrush>();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid())
        option->palette.setBrush(QPalette::Text, foreground.value<QBrush>());
}

void MarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active)  ? QPalette::Normal
                                                                              : QPalette::Inactive;
    QBrush background = selected ? cell.palette.brush(group, QPalette::Highlight) : cell.backgroundBrush;
    if (background.style() == Qt::NoBrush)
        background = cell.palette.brush(group, QPalette::Base);
    painter->fillRect(cell.rect, background);

    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int mark = index.data(DatasetModel::MarkRole).toInt();
    if (mark != DatasetModel::NoMark) {
        painter->save();
        const QRect box(cell.rect.left() + cell.rect.width() / 2 - 8, cell.rect.top(), 16, 16);
        if (mark == DatasetModel::YesMark)
            drawYes(painter, box);
        else
            drawNo(painter, box);
        painter->restore();
    } else if (!cell.text.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText& laidOut = LaidOut(cell.text, cell.font);
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        if (laidOut.size().width() <= textRect.width()) {
            painter->drawStaticText(Placed(textRect, laidOut.size(), cell.displayAlignment), laidOut);
        } else {
            const QString cut = QFontMetrics(cell.font).elidedText(cell.text, Qt::ElideRight, textRect.width());
            painter->drawText(textRect, static_cast<int>(cell.displayAlignment) | Qt::TextSingleLine, cut);
        }
        painter->restore();
    }

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(cell);
        frame.state |= QStyle::State_KeyboardFocusChange;
        frame.backgroundColor = background.color();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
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
