/*
 * Returns a copy of the text with every U+0001 and U+0002 removed.
 */
#include "editors/EditorText.h"

QString CleanEditorText(const QString& text) {
    QString clean = text;
    clean.remove(QChar(0x0001));
    clean.remove(QChar(0x0002));
    return clean;
}
