/*
 * Edits a travel bug's reference number, serial number and name. Edit builds the dialog on the
 * caller's texts, runs it modally and copies the confirmed texts back only when it ends with OK.
 * The accept override trims trailing blanks and stores the results for TbNum, Serial and Name. It
 * keeps the dialog open while any of the three is empty.
 */
#include "ui/travelbugs/CBugDetailsDlg.h"

#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "util/CUserInterface.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

const QString CBugDetailsDlg::kHelpTopic = QStringLiteral("travel_bugs");
const QString CBugDetailsDlg::kMissingDetails =
    QStringLiteral("All travel bug details must be specified to save record.");

namespace {

QString WithoutTrailingBlanks(const QString& text) {
    // Walks back from the end past whitespace: "AB 12  " gives "AB 12". Leading blanks stay, and a
    // text of only blanks gives an empty string.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

void AddRow(QFormLayout& form, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, form.parentWidget());
    label->setBuddy(field);
    // The accessible name is the caption less its last character, so "Name:" gives "Name".
    field->setAccessibleName(caption.left(caption.size() - 1));
    form.addRow(label, field);
}

} // namespace

CBugDetailsDlg::CBugDetailsDlg(const QString& tbNum, const QString& serial, const QString& name,
                               const QString& url, bool taking, QWidget* parent)
    : QDialog(parent), m_tbNum(new CMenuEdit(this)), m_serial(new CMenuEdit(this)),
      m_name(new CMenuEdit(this)),
      m_viewOnline(new QPushButton(QStringLiteral("View Online"), this)), m_url(url) {
    setWindowTitle(QStringLiteral("Travel Bug Details"));
    m_tbNum->setText(tbNum);
    m_serial->setText(serial);
    m_name->setText(name);
    auto* form = new QFormLayout(this);
    AddRow(*form, QStringLiteral("Ref #:"), m_tbNum);
    AddRow(*form, QStringLiteral("Serial #:"), m_serial);
    AddRow(*form, QStringLiteral("Name:"), m_name);
    form->addRow(m_viewOnline);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    form->addRow(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    m_viewOnline->setAutoDefault(false);

    // Texts that came from the bug's web page are kept as they are.
    m_viewOnline->setEnabled(!url.isEmpty());
    // A web link alone is enough to lock the reference number and name; the serial number always
    // stays editable.
    const bool fixed = taking || !url.isEmpty();
    m_tbNum->setReadOnly(fixed);
    m_name->setReadOnly(fixed);
    if (taking)
        QTimer::singleShot(0, m_serial, [this] { m_serial->setFocus(); });

    connect(m_viewOnline, &QPushButton::clicked, this, [this] { ShellOpen(m_url); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CBugDetailsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic(kHelpTopic); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(kHelpTopic); });
}

int CBugDetailsDlg::DoModal() {
    return CModalRunner::Run(*this);
}

bool CBugDetailsDlg::Edit(QString& tbNum, QString& serial, QString& name, const QString& url,
                          bool taking, QWidget* parent) {
    CBugDetailsDlg details(tbNum, serial, name, url, taking, parent);
    // On Cancel the caller's texts are left untouched.
    if (details.DoModal() != QDialog::Accepted)
        return false;
    tbNum = details.TbNum();
    serial = details.Serial();
    name = details.Name();
    return true;
}

void CBugDetailsDlg::accept() {
    m_tbNumText = WithoutTrailingBlanks(m_tbNum->text());
    m_serialText = WithoutTrailingBlanks(m_serial->text());
    m_nameText = WithoutTrailingBlanks(m_name->text());
    // Checked in field order: reference, then serial, then name. With several empty texts the
    // warning and the focus go to the first of them, and the dialog stays open.
    for (const auto& [text, edit] :
         {std::pair{m_tbNumText, m_tbNum}, std::pair{m_serialText, m_serial},
          std::pair{m_nameText, m_name}}) {
        if (text.isEmpty()) {
            ShowWarning(kMissingDetails);
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}
