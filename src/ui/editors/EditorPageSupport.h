#pragma once

#include <QString>
#include <QStringList>

class CRecEditor;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Small pieces the editor pages share.

// Adds a row "caption" + field to a form; the caption is the field's buddy and its accessible
// name, so a screen reader names the field as the page does.
void AddFormRow(QFormLayout& form, const QString& caption, QWidget* field);
// Fills a drop-down list with `items` sorted alphabetically without regard to letter case.
void FillSortedList(QComboBox& list, QStringList items);
// Selects the entry equal to `text` (exact), or none.
void SelectExact(QComboBox& list, const QString& text);
// Any change the user makes in these controls counts as a change of the record.
void TouchOnChange(CRecEditor& editor, QLineEdit* edit);
void TouchOnChange(CRecEditor& editor, QPlainTextEdit* edit);
void TouchOnChange(CRecEditor& editor, QCheckBox* check);
void TouchOnChange(CRecEditor& editor, QComboBox* list);
