#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QDateEdit;
class QTimeEdit;

// "Edit Start Time" / "Edit End Time": a date (no day before 1970-01-01) and a time of day, in
// local time, above OK and Cancel.
class CLogTimeDlg : public QDialog {
    Q_OBJECT
public:
    // `which` is "Start" or "End"; both pickers start at `local`.
    CLogTimeDlg(const QString& which, const QDateTime& local, QWidget* parent = nullptr);

    int DoModal();
    // The chosen date joined with the chosen time of day, in local time.
    QDateTime Chosen() const;

    QDateEdit* DateEdit() const { return m_date; }
    QTimeEdit* TimeEdit() const { return m_time; }

private:
    QDateEdit* m_date;
    QTimeEdit* m_time;
};
