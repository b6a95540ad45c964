/*
 * Shows the editor's start and end of the hunt and edits them through CLogTimeDlg. Each Set and
 * Clear button is bound to one time by a bool captured in its connection: false for start, true
 * for end. This lets OnSet and OnClear serve both rows. After each change, ShowTimes rereads both
 * times from the shared editor; a newly set time also makes the sheet redisplay the log type.
 */
#include "ui/editors/CLogTimePage.h"

#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogTimeDlg.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// A time as the page shows it: the locale's own date and time format (without the user's
// overrides of it), in local time.
QString FormatLogTime(Timestamp time) {
    // A stored value of 0 means no time is set.
    if (time == 0)
        return QStringLiteral("No Time Set");
    const QLocale locale(QLocale::system().name());
    return locale.toString(TimestampToLocal(time), QLocale::ShortFormat);
}

} // namespace

CLogTimePage::CLogTimePage(CLogEditDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Time"), parent), m_sheet(sheet),
      m_startText(new QLabel(this)), m_endText(new QLabel(this)),
      m_setStart(new QPushButton(QStringLiteral("Set"), this)),
      m_clearStart(new QPushButton(QStringLiteral("Clear"), this)),
      m_setEnd(new QPushButton(QStringLiteral("Set"), this)),
      m_clearEnd(new QPushButton(QStringLiteral("Clear"), this)) {
    auto* layout = new QGridLayout(this);
    int row = 0;
    // One pass per row, start (false) then end (true), each taking two grid rows: caption and time
    // text, then its Set and Clear buttons in columns 2 and 3.
    for (const bool end : {false, true}) {
        const QString which = end ? QStringLiteral("End") : QStringLiteral("Start");
        auto* caption = new QLabel(which + QLatin1Char(':'), this);
        QLabel* text = TimeText(end);
        // The caption's shortcut moves the focus to that row's Set button.
        caption->setBuddy(SetButton(end));
        text->setAccessibleName(which + QStringLiteral(" time"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The two pairs of buttons read the same; their names say which time they act on.
        SetButton(end)->setAccessibleName(QStringLiteral("Set ") + which);
        ClearButton(end)->setAccessibleName(QStringLiteral("Clear ") + which);
        // Not auto-default, so a focused Set or Clear button does not take over Enter from the
        // sheet.
        SetButton(end)->setAutoDefault(false);
        ClearButton(end)->setAutoDefault(false);
        layout->addWidget(caption, row, 0);
        layout->addWidget(text, row, 1, 1, 3);
        layout->addWidget(SetButton(end), row + 1, 2);
        layout->addWidget(ClearButton(end), row + 1, 3);
        row += 2;
        connect(SetButton(end), &QPushButton::clicked, this, [this, end] { OnSet(end); });
        connect(ClearButton(end), &QPushButton::clicked, this, [this, end] { OnClear(end); });
    }
    layout->setColumnStretch(1, 1);
    // The stretch goes to the row below the last pair (row 4), which keeps both pairs at the top.
    layout->setRowStretch(row, 1);
}

void CLogTimePage::OnInitPage() {
    ShowTimes();
}

void CLogTimePage::ShowTimes() {
    const CLogEditor& editor = m_sheet.Editor();
    m_startText->setText(FormatLogTime(editor.m_start));
    m_endText->setText(FormatLogTime(editor.m_end));
}

void CLogTimePage::OnSet(bool end) {
    CLogEditor& editor = m_sheet.Editor();
    const Timestamp stored = end ? editor.m_end : editor.m_start;
    // An unset time opens the dialog at the current local time rather than at timestamp 0.
    const QDateTime start = stored != 0 ? TimestampToLocal(stored) : QDateTime::currentDateTime();
    CLogTimeDlg dialog(end ? QStringLiteral("End") : QStringLiteral("Start"), start, this);
    if (dialog.DoModal() == QDialog::Accepted) {
        editor.SetTime(end, LocalToTimestamp(dialog.Chosen()));
        // Setting a time can change the working log type, so the Log page shows it again.
        m_sheet.ShowLogType();
    }
    // Redrawn on Cancel too; the editor is unchanged then.
    ShowTimes();
}

void CLogTimePage::OnClear(bool end) {
    m_sheet.Editor().ClearTime(end);
    ShowTimes();
}
