#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

class CRecListView;
class QStyle;

// Draws the cells of the record list: text cells as usual, icon cells with their status icon
// (or nothing) over the row's background. In a cell narrower than 21 pixels the icon is centred;
// in a wider one it sits one pixel from the left edge. It is always centred vertically.
//
// Sizing a column to its contents asks for the size of up to 1,000 of its cells, after every
// filter change; measuring a text means laying it out, which took most of that time. The sizes of
// text cells are therefore kept by their text (the text cells of the list differ in nothing else)
// for the font and style they were measured in.
class CRecListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CRecListDelegate(CRecListView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where an icon of `edge` pixels goes in a cell.
    static QPoint IconPosition(const QRect& cell, int edge);

private:
    // Sizes kept at most; past that the kept sizes are dropped and gathered anew.
    static constexpr int kMaxKeptSizes = 20000;

    CRecListView& m_view;
    mutable QHash<QString, QSize> m_textSizes;
    mutable QFont m_measuredFont;
    mutable const QStyle* m_measuredStyle = nullptr;
};
