#pragma once

#include <QString>
#include <QStringList>

class COptionList;

// The working entries of "Edit Option List": kept in the order the dialog shows them
// (alphabetical without regard to letter case), changed by Add, Rename and Remove, and stored
// into the option list only by Commit.
class COptionListEditor {
public:
    explicit COptionListEditor(COptionList& list);

    const QStringList& Entries() const { return m_entries; }

    // Adds `text` unless an entry equals it ignoring letter case; returns the index of the entry
    // to select (the existing one or the new one), or -1 for an empty text.
    int Add(const QString& text);
    // Replaces the entry at `index` by `text`: an unchanged text (exact comparison) does nothing
    // and keeps the index; otherwise the old entry goes and `text` is added as by Add. Returns the
    // index to select, or -1.
    int Rename(int index, const QString& text);
    void Remove(int index);
    // Stores the entries into the list: the list's fallback entry takes the place of an empty
    // list, and the entries are sorted and saved.
    void Commit();

private:
    COptionList& m_list;
    QStringList m_entries;
};
