/*
 * Asks for one log time as a date and a time of day in the user's locale formats. Chosen, read
 * after DoModal, joins them into a local QDateTime, which the caller converts to a stored
 * timestamp.
 */
#include "ui/editors/CLogTimeDlg.h"

#include "ui/framework/CModalRunner.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QTimeEdit>

CLogTimeDlg::CLogTimeDlg(const QString& which, const QDateTime& local, QWidget* parent)
    : QDialog(parent), m_date(new QDateEdit(this)), m_time(new QTimeEdit(this)) {
    setWindowTitle(QStringLiteral("Edit %1 Time").arg(which));
    const QLocale locale;
    m_date->setMinimumDate(QDate(1970, 1, 1));
    m_date->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    m_date->setCalendarPopup(true);
    // The locale's time form, with the seconds the stored time keeps.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // A short format such as "h:mm AP" has no seconds, so "mm" becomes "mm:ss", giving "h:mm:ss
    // AP"; a format that already has seconds is left as it is.
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    m_time->setDisplayFormat(timeFormat);
    m_date->setDate(local.date());
    m_time->setTime(local.time());
    m_date->setAccessibleName(QStringLiteral("Date"));
    m_time->setAccessibleName(QStringLiteral("Time"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Date:"), m_date);
    form->addRow(QStringLiteral("Time:"), m_time);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CLogTimeDlg::DoModal() {
    return CModalRunner::Run(*this);
}

QDateTime CLogTimeDlg::Chosen() const {
    const QTime time = m_time->time();
    // Rebuilt from hours, minutes and seconds, so any milliseconds held by the edit are dropped.
    return QDateTime(m_date->date(), QTime(time.hour(), time.minute(), time.second()));
}
