#pragma once

#include <QString>

// Text typed or pasted into an editor field, made safe to store: the characters U+0001 and
// U+0002, which separate the entries of the multi-entry fields (past logs, images, extra fields,
// bug lists), are removed, so that no typed text can split an entry when the record is read
// again. Every other character, line ends included, is kept.
QString CleanEditorText(const QString& text);
