#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Paints the cells of the dataset grids: the cell's background (the selection's colour when
// selected), its text on one line, cut with "…" when it does not fit, and the focus frame of the
// current cell; flag cells get a mark instead of their text: a green check for "T", a red cross
// for "N", 16 by 16 pixels, horizontally centred at the top of the cell. A subclass changes the
// colours and the font in initStyleOption.
//
// The grids show only plain text, so the cells are painted directly instead of through the
// style's general item painting, whose text layout made painting a screen of a list cost more
// than reading its rows from the database.
class MarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static void drawYes(QPainter* painter, const QRect& box);
    static void drawNo(QPainter* painter, const QRect& box);

protected:
    // Only what the grids' model gives: the text, its alignment, the row's colours.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const QStaticText& LaidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> m_laidOut;
    mutable QFont m_laidOutFonts[2];  // regular, bold
};
