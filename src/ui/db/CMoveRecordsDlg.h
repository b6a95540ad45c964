#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>

class CMenuEdit;
class QComboBox;

// "Move Records": the target database and category of a move, and for a move of several records
// the greatest number to move ("Max. record count:", empty for all).
class CMoveRecordsDlg : public QDialog {
    Q_OBJECT
public:
    // Preselects `database` and its category `cid` ("All" counts as "Unfiled"); `singleRecord`
    // disables the count.
    CMoveRecordsDlg(const QString& database, quint16 cid, bool singleRecord,
                    QWidget* parent = nullptr);

    int DoModal();

    // After OK: the chosen database, the id of the chosen category in it, and the count (-1 for
    // no limit).
    QString TargetDatabase() const { return m_targetDb; }
    quint16 TargetCategory() const { return m_targetCid; }
    int Count() const { return m_count; }

    QComboBox* DatabaseList() const { return m_databases; }
    QComboBox* CategoryList() const { return m_categories; }
    CMenuEdit* CountEdit() const { return m_countEdit; }

public slots:
    void accept() override;

private:
    // Fills "Category:" for a database, keeping `keep` chosen when it has it, else "Unfiled".
    void FillCategories(const QString& database, const QString& keep);

    QComboBox* m_databases;
    QComboBox* m_categories;
    CMenuEdit* m_countEdit;
    QString m_targetDb;
    quint16 m_targetCid = 0;
    int m_count = -1;
};
