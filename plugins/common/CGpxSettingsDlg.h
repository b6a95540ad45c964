#pragma once

#include "CGpxSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The Configuration window of GPX Import (the default folder) or of GPX Export (the default
// folder, encoded hints, logs per cache). It works on a copy: Settings() holds the edits after OK.
class CGpxSettingsDlg : public QDialog {
public:
    enum class EFor { Import, Export };

    CGpxSettingsDlg(const CGpxSettings& settings, EFor forWhat, QWidget* parent = nullptr);

    CGpxSettings Settings() const;

    // The Configuration role of the plug-in: with a user the window, saving on OK (1) and nothing
    // on Cancel (0); without one the current settings as the summary (1).
    static int Run(const QString& homeFolder, EFor forWhat);

private:
    void Browse();

    CGpxSettings m_settings;
    EFor m_for;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_encodeHints = nullptr;
    QSpinBox* m_logs = nullptr;
};
