#include "ui/editors/EditorPageSupport.h"

#include "editors/CRecEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

void AddFormRow(QFormLayout& form, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, form.parentWidget());
    label->setBuddy(field);
    QString name = caption;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    field->setAccessibleName(name);
    form.addRow(label, field);
}

void FillSortedList(QComboBox& list, QStringList items) {
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    list.clear();
    list.addItems(items);
}

void SelectExact(QComboBox& list, const QString& text) {
    list.setCurrentIndex(list.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Only the user's own changes count: the edits' textEdited, the clicks and the picks; filling
// the page when it opens does not.
void TouchOnChange(CRecEditor& editor, QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&editor] { editor.Touch(); });
}

void TouchOnChange(CRecEditor& editor, QPlainTextEdit* edit) {
    // The text is set before the signal is connected (OnInitPage), so every later change is the
    // user's.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [&editor] { editor.Touch(); });
}

void TouchOnChange(CRecEditor& editor, QCheckBox* check) {
    QObject::connect(check, &QCheckBox::clicked, check, [&editor] { editor.Touch(); });
}

void TouchOnChange(CRecEditor& editor, QComboBox* list) {
    QObject::connect(list, &QComboBox::activated, list, [&editor] { editor.Touch(); });
}
