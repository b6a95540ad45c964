/*
 * Paints and sizes the record list's cells. A cell whose model data has an IconRole value is drawn
 * as its row background plus the view's status icon with that number, and every other cell goes to
 * the default delegate. The measured sizes of text cells are cached by text and dropped whenever
 * the style or font they were measured with changes.
 */
#include "ui/list/CRecListDelegate.h"

#include "ui/list/CRecListModel.h"
#include "ui/list/CRecListView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

CRecListDelegate::CRecListDelegate(CRecListView& view) : QStyledItemDelegate(&view), m_view(view) {}

QPoint CRecListDelegate::IconPosition(const QRect& cell, int edge) {
    // For a 16-pixel icon in a cell 20 high, top is cell top + 2. At cell width 20, left is cell
    // left + (20 − 16) / 2 = +2; at width 40, left is +1.
    const int top = cell.top() + (cell.height() - edge) / 2;
    const int left = cell.width() < 21 ? cell.left() + (cell.width() - edge) / 2 : cell.left() + 1;
    return QPoint(left, top);
}

void CRecListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant icon = index.data(CRecListModel::IconRole);
    if (!icon.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background (selection, focus) without any text, then the icon.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text is cleared so that the style draws only the selection and focus for an icon cell.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int number = icon.toInt();
    const auto& icons = m_view.StatusIcons();
    // An icon number outside the view's icon array, or an empty pixmap, leaves just the
    // background.
    if (number < 0 || number >= int(icons.size()) || icons[size_t(number)].isNull())
        return;
    const QPixmap& pixmap = icons[size_t(number)];
    // The edge is in device-independent pixels, so a 32-pixel pixmap at ratio 2 is placed as a
    // 16-pixel icon.
    const int edge = int(pixmap.width() / pixmap.devicePixelRatio());
    painter->save();
    // Clipping keeps an oversized icon inside its own cell.
    painter->setClipRect(option.rect);
    painter->drawPixmap(IconPosition(option.rect, edge), pixmap);
    painter->restore();
}

QSize CRecListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QVariant icon = index.data(CRecListModel::IconRole);
    if (!icon.isValid()) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        // Any change of style or font makes every kept size stale, so all of them are dropped.
        if (style != m_measuredStyle || option.font != m_measuredFont) {
            m_textSizes.clear();
            m_measuredStyle = style;
            m_measuredFont = option.font;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto kept = m_textSizes.constFind(text);
        if (kept != m_textSizes.constEnd())
            return *kept;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Once kMaxKeptSizes is reached, the whole cache is emptied rather than pruned.
        if (m_textSizes.size() >= kMaxKeptSizes)
            m_textSizes.clear();
        m_textSizes.insert(text, size);
        return size;
    }
    const auto& icons = m_view.StatusIcons();
    // Every icon cell is sized from the width of the first icon (8 when that icon is null) plus 2,
    // so a 16-pixel icon gives 18×18.
    const int edge = icons[0].isNull() ? 8 : icons[0].width();
    return QSize(edge + 2, edge + 2);
}
