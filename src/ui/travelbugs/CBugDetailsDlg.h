#pragma once

#include <QDialog>
#include <QString>

class CMenuEdit;
class QPushButton;

// "Travel Bug Details": a bug's reference number, serial number and name, with "View Online" for
// a bug that came with a web link. A bug being taken from a cache, or one with a web link, keeps
// its reference number and name; while taking, the serial number is asked for first. OK needs all
// three texts (trailing blanks removed).
class CBugDetailsDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kHelpTopic;
    static const QString kMissingDetails;

    CBugDetailsDlg(const QString& tbNum, const QString& serial, const QString& name,
                   const QString& url, bool taking, QWidget* parent = nullptr);

    int DoModal();
    // Runs the dialog on a bug's three texts (and its web link); on OK the texts take the
    // confirmed values and true is returned.
    static bool Edit(QString& tbNum, QString& serial, QString& name, const QString& url,
                     bool taking, QWidget* parent);

    // The texts after OK.
    QString TbNum() const { return m_tbNumText; }
    QString Serial() const { return m_serialText; }
    QString Name() const { return m_nameText; }

    CMenuEdit* TbNumEdit() const { return m_tbNum; }
    CMenuEdit* SerialEdit() const { return m_serial; }
    CMenuEdit* NameEdit() const { return m_name; }
    QPushButton* ViewOnlineButton() const { return m_viewOnline; }

public slots:
    void accept() override;

private:
    CMenuEdit* m_tbNum;
    CMenuEdit* m_serial;
    CMenuEdit* m_name;
    QPushButton* m_viewOnline;
    QString m_url;
    QString m_tbNumText;
    QString m_serialText;
    QString m_nameText;
};
