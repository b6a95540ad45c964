/*
 * Keeps the dialog's working entries sorted so that Add can find each new entry's place by binary
 * search. Add and Rename both go through the same duplicate check. Nothing reaches the option list
 * until Commit.
 */
#include "settings/COptionListEditor.h"

#include "settings/COptionList.h"

#include <algorithm>

namespace {

// Orders case-insensitively first, and by exact comparison only when the folded texts are equal.
// "ABC" therefore comes before "abc" ('A' is 65, 'a' is 97), which gives such pairs a fixed order.
bool Before(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b) < 0;
}

} // namespace

COptionListEditor::COptionListEditor(COptionList& list) : m_list(list) {
    list.GetItems(m_entries);
    // Add's upper_bound needs the entries sorted by this same Before.
    std::stable_sort(m_entries.begin(), m_entries.end(), Before);
}

int COptionListEditor::Add(const QString& text) {
    if (text.isEmpty())
        return -1;
    // This is a linear scan because a case-insensitive match can sit beside exactly equal
    // neighbours. Adding "apple" while "Apple" is at index 2 returns 2 and changes nothing.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (QString::compare(m_entries[i], text, Qt::CaseInsensitive) == 0)
            return i;
    }
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text, Before);
    const int index = int(at - m_entries.begin());
    m_entries.insert(index, text);
    return index;
}

int COptionListEditor::Rename(int index, const QString& text) {
    if (index < 0 || index >= m_entries.size())
        return -1;
    if (m_entries[index] == text)
        return index;
    // The old entry is removed first so that a change of case alone, "apple" to "Apple", is not
    // refused as a duplicate of itself.
    m_entries.removeAt(index);
    return Add(text);
}

void COptionListEditor::Remove(int index) {
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void COptionListEditor::Commit() {
    m_list.SetItems(m_entries);
}
