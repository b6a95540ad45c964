#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuTextEdit;
class CRecEditor;
class QPushButton;

// The "Hints" page of "Edit Record": the hints, growing with the page, and "Encode / Decode",
// which turns them into or out of ROT13.
class CRecHintsPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CRecHintsPage(CRecEditor& editor, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;
    // "Encode / Decode": the hints through ROT13; a change of the record.
    void OnEncodeDecode();

    CMenuTextEdit* HintsEdit() const { return m_hints; }
    QPushButton* EncodeButton() const { return m_encode; }

private:
    CRecEditor& m_editor;
    CMenuTextEdit* m_hints;
    QPushButton* m_encode;
};
